/*
 * Reads a text point cloud into a vector of ModelPoint, one point per line with at least three
 * numeric fields, keeping the first three. Each line is cut at #, split into fields and parsed.
 * The first non-blank line may be a header, and it is skipped unless all of its fields are
 * numbers. The first point line fixes the column count that every later line must match, and the
 * total is capped at kMaxModelPoints.
 */
#include "models/PointCloudText.h"

#include "models/TextTokens.h"

#include <string_view>

namespace frangeur {

namespace {

// A longer line is no point line: refusing it bounds the memory a file
// without line breaks can take.
constexpr size_t kMaxLine = 65536;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Control characters other than white space: the file is no text.
bool hasControl(std::string_view line) {
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && !isSpace(c)) || u == 0x7F) return true;
    }
    return false;
}

// The fields of a line; false when a separator is followed by no field.
bool splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    // A semicolon anywhere makes it the only separator, so commas may be decimal marks:
    // "1,5;2,5;3" gives 1,5 / 2,5 / 3, while "1, 2,3" gives 1 / 2 / 3, and "1,,2" or "1,2," return
    // false.
    fields.clear();
    const bool semicolons = line.find(';') != std::string_view::npos;
    auto isSeparator = [semicolons](char c) { return c == ';' || (c == ',' && !semicolons); };
    size_t i = 0;
    bool fieldExpected = false;
    for (;;) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        if (i == line.size()) return !fieldExpected;
        const size_t start = i;
        while (i < line.size() && !isSpace(line[i]) && !isSeparator(line[i]))
            ++i;
        if (i == start) return false; // a separator where a field should be
        fields.push_back(line.substr(start, i - start));
        while (i < line.size() && isSpace(line[i]))
            ++i;
        fieldExpected = i < line.size() && isSeparator(line[i]);
        if (fieldExpected) ++i;
    }
}

std::string shown(std::string_view field) {
    constexpr size_t kShown = 24;
    if (field.size() <= kShown) return std::string(field);
    return std::string(field.substr(0, kShown)) + "…";
}

std::string countText(size_t n) {
    return std::to_string(n) + (n > 1 ? " nombres" : " nombre");
}

} // namespace

std::vector<ModelPoint> readPointCloudText(ModelSource& source, MemoryBudget& budget) {
    if (source.size() == 0) throw source.error("est vide");
    const std::string& name = source.name();
    std::vector<ModelPoint> points;
    std::vector<std::string_view> fields;
    size_t columns = 0; // fixed by the first point line
    bool headerAllowed = true;
    std::string_view line;
    while (source.nextLine(line, kMaxLine)) {
        const uint64_t n = source.lineNumber();
        // A UTF-8 byte order mark is dropped from the first line only.
        if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3); // UTF-8 mark
        if (hasControl(line)) throw lineError(name, n, "ce n'est pas du texte");
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const bool split = splitFields(line, fields);
        if (split && fields.empty()) continue; // blank or comment only

        double xyz[3] = {0, 0, 0};
        size_t bad = fields.size();
        for (size_t i = 0; i < fields.size(); ++i) {
            double value = 0;
            if (!parseNumber(fields[i], value)) {
                bad = i;
                break;
            }
            if (i < 3) xyz[i] = value;
        }
        const bool allNumbers = split && bad == fields.size();
        // Only the first non-blank line can be a header; it is skipped whenever it is not all
        // numbers, even when empty fields made split false.
        if (headerAllowed) {
            headerAllowed = false;
            if (!allNumbers) continue;
        }
        if (!split) throw lineError(name, n, "champ vide");
        if (bad < fields.size()) {
            std::string what = "« " + shown(fields[bad]) + " » n'est pas un nombre";
            if (fields[bad].find(',') != std::string_view::npos)
                what += " (les nombres s'écrivent avec un point décimal)";
            throw lineError(name, n, what);
        }
        if (fields.size() < 3) throw lineError(name, n, countText(fields.size()) + " au lieu de 3");
        // Columns past three are allowed but must stay constant: a first line of 6 numbers makes a
        // later line of 3 an error.
        if (columns == 0) columns = fields.size();
        if (fields.size() != columns)
            throw lineError(name, n,
                            countText(fields.size()) + " au lieu de " + std::to_string(columns));
        if (points.size() == kMaxModelPoints)
            throw fileError(name,
                            "contient plus de " + std::to_string(kMaxModelPoints) + " points");
        // Capacity grows through the budget before each push.
        budget.reserveMore(points);
        points.push_back({xyz[0], xyz[1], xyz[2]});
    }
    if (points.empty()) throw fileError(name, "ne contient aucun point");
    return points;
}

} // namespace frangeur
