/*
 * Splits model-file lines into words and reads words as decimal numbers or 64-bit integers, and
 * checks that raw bytes are plain text. Both number readers first strip a lone leading plus sign,
 * then require std::from_chars to use up the whole word, so a word with anything after the number
 * is refused.
 */
#include "models/TextTokens.h"

#include <charconv>
#include <cmath>

namespace frangeur {

namespace {
// from_chars takes a minus sign but no plus sign.
std::string_view withoutPlus(std::string_view token) {
    // Only a single plus followed by something other than a sign is dropped: "+5" becomes "5",
    // while "+-5" and "++5" stay whole and then fail to parse.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    return token;
}
} // namespace

void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !space(line[i]))
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

bool isPlainText(std::string_view bytes) {
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so multibyte text is accepted; only C0 controls other than the
        // five white-space ones, and DEL, are refused.
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') ||
            u == 0x7F)
            return false;
    }
    return true;
}

bool parseNumber(std::string_view token, double& value) {
    token = withoutPlus(token);
    double read = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), read,
                                     std::chars_format::general);
    // An out-of-range value fails through the error code, while "inf" and "nan" parse and are then
    // refused by isfinite.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool parseInteger(std::string_view token, int64_t& value) {
    token = withoutPlus(token);
    int64_t read = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), read);
    if (ec != std::errc() || end != token.data() + token.size()) return false;
    value = read;
    return true;
}

} // namespace frangeur
