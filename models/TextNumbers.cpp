/*
 * Parses numbers with from_chars, which ignores the locale; both functions first drop one leading
 * plus, require the whole token to be used and leave value unchanged on failure.
 */
#include "TextNumbers.h"

#include <charconv>
#include <cmath>

namespace frangeur {

namespace {
// from_chars takes a minus sign but no plus sign.
std::string_view withoutPlus(std::string_view token) {
    // Only a plus before a digit or point is dropped: "+-1" and "++1" keep it and fail.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    return token;
}
} // namespace

bool parseNumber(std::string_view token, double& value) {
    token = withoutPlus(token);
    double read = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), read,
                                     std::chars_format::general);
    // Besides overflow, the general format parses "inf" and "nan", which isfinite refuses.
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
