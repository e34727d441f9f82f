/*
 * Checks counts given from outside against an inclusive range, and reports any refusal with one
 * message built from the name and the two bounds.
 */
#include "numbers/GivenNumbers.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"

#include <string>

namespace frangeur {

namespace {

[[noreturn]] void refuse(int64_t lowest, int64_t highest, std::string_view name) {
    throw InvalidValue(std::string(name) + " attend un nombre de " + std::to_string(lowest) +
                       " à " + std::to_string(highest));
}

} // namespace

int64_t checkedCount(int64_t value, int64_t lowest, int64_t highest, std::string_view name) {
    if (value < lowest || value > highest) refuse(lowest, highest, name);
    return value;
}

int64_t checkedCountText(std::string_view text, int64_t lowest, int64_t highest,
                         std::string_view name) {
    int32_t value = 0;
    // Read as StrToInt reads it, so leading spaces and hexadecimal pass, but a text beyond 32 bits
    // gets the range message even when the range is wider.
    if (!TryStrToInt(text, value)) refuse(lowest, highest, name);
    return checkedCount(value, lowest, highest, name);
}

} // namespace frangeur
