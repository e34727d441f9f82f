/*
 * Converts field texts to numbers, and numbers to display text, with an explicit decimal separator
 * and without the process locale. Integers are parsed by hand; a float text is rewritten into a
 * canonical C form and rounded by strtold_l in a private C locale; FormatFloat rounds in decimal
 * on an 18-digit scientific string. Each Str function wraps its Try function and turns a refusal
 * into ConversionError.
 */
#include "numbers/NumberText.h"

#include "numbers/Errors.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace frangeur {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string quoted(std::string_view text, const char* rest) {
    std::string message = "'";
    message += text;
    message += "' ";
    message += rest;
    return message;
}

// strtold of glibc rounds correctly to nearest, but reads the C locale's
// separator: give it a locale of its own so that Qt's setlocale() cannot
// change what a field means.
locale_t cLocale() {
    // Created once, on first use, and shared by every float conversion after that.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

} // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Empty or all-space text is refused; spaces after the number are never skipped, so "12 "
    // fails.
    if (i == text.size()) return false;

    // Hexadecimal after one of the prefixes, never after a sign.
    size_t hexStart = std::string_view::npos;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
        hexStart = i + 1;
    else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;
    if (hexStart != std::string_view::npos) {
        if (hexStart == text.size()) return false;
        uint64_t v = 0;
        for (size_t k = hexStart; k < text.size(); ++k) {
            int h = hexValue(text[k]);
            if (h < 0) return false;
            v = v * 16 + static_cast<uint64_t>(h);
            // Stops as soon as the value exceeds 32 unsigned bits; the result is then
            // reinterpreted as signed, so "$FFFFFFFF" gives -1.
            if (v > 0xFFFFFFFFull) return false;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
        v = v * 10 + (text[i] - '0');
        // The magnitude may reach 2147483648 so that "-2147483648" is accepted; without a minus
        // sign the check after negation refuses it.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw ConversionError(quoted(text, "n'est pas une valeur entière correcte"));
    return value;
}

bool TryStrToFloat(std::string_view text, char separator, long double& value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    // The text is rebuilt with '.' and without spaces, so strtold_l only sees a form it reads the
    // same way in the C locale.
    std::string canonical;
    if (i < n && (text[i] == '+' || text[i] == '-')) canonical += text[i++];
    bool mantissa = false; // a digit or the separator was seen
    std::string digits;
    while (i < n && isDigit(text[i])) {
        digits += text[i++];
        mantissa = true;
    }
    std::string decimals;
    if (i < n && text[i] == separator) {
        ++i;
        mantissa = true;
        while (i < n && isDigit(text[i]))
            decimals += text[i++];
    }
    // Digits or the separator must appear: ",5" becomes "0.5" and "5," becomes "5", while "e3" is
    // refused.
    if (!mantissa) return false;
    canonical += digits.empty() ? "0" : digits;
    if (!decimals.empty()) canonical += "." + decimals;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent = "e";
        if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
        std::string expDigits;
        while (i < n && isDigit(text[i]))
            expDigits += text[i++];
        // An exponent without digits counts as zero, so "1e" and "1e+" both give 1.
        canonical += exponent + (expDigits.empty() ? "0" : expDigits);
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n) return false;

    long double v = strtold_l(canonical.c_str(), nullptr, cLocale());
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

long double StrToFloat(std::string_view text, char separator) {
    long double value = 0;
    if (!TryStrToFloat(text, separator, value))
        throw ConversionError(quoted(text, "n'est pas une valeur en virgule flottante correcte"));
    return value;
}

std::string FormatFloat(std::string_view pattern, long double value, char separator) {
    size_t dot = pattern.find('.');
    // For "##0.###" the dot is at index 3, so decimals is 3, and the single '0' before it makes
    // minIntDigits 1.
    int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
    std::string_view integerPart = pattern.substr(0, dot);
    int minIntDigits = 0;
    for (char c : integerPart)
        if (c == '0') ++minIntDigits;

    if (!std::isfinite(value)) return value != value ? "NAN" : (value < 0 ? "-INF" : "INF");

    // 18 significant digits, as far as the extended format is exact, then the
    // decimal rounding of the pattern on those digits.
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    // Rounding works on the magnitude, so halves go away from zero for either sign.
    std::string sci(buf, res.ptr);
    size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (size_t k = 0; k < e; ++k)
        if (isDigit(sci[k])) digits += sci[k];
    // digits[0] has weight 10^exponent. Keep those down to 10^-decimals.
    int keep = exponent + 1 + decimals; // number of digits kept
    std::string kept;
    bool roundUp = false;
    if (keep < 0) {
        kept = "";
    } else {
        kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
        while (static_cast<int>(kept.size()) < keep)
            kept += '0';
        roundUp = static_cast<size_t>(keep) < digits.size() && digits[keep] >= '5';
    }
    // kept holds the value times 10^decimals as a digit string (maybe empty).
    if (roundUp) {
        int k = static_cast<int>(kept.size()) - 1;
        // A carry past the first digit adds a leading 1: with three decimals, 0.9996 keeps "999",
        // rounds to "1000" and prints as "1".
        while (k >= 0 && kept[k] == '9') {
            kept[k] = '0';
            --k;
        }
        if (k >= 0)
            ++kept[k];
        else
            kept.insert(kept.begin(), '1');
    }
    // Ensures at least one integer digit before the decimals: "500" becomes "0500", split into "0"
    // and "500".
    while (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(kept.begin(), '0');
    std::string intDigits = kept.substr(0, kept.size() - decimals);
    std::string fracDigits = kept.substr(kept.size() - decimals);
    while (!fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();
    size_t firstNonZero = intDigits.find_first_not_of('0');
    // Leading zeros are dropped and then the pattern's minimum is restored, so 0.5 prints "0,5"
    // with a comma separator.
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
    while (static_cast<int>(intDigits.size()) < minIntDigits)
        intDigits.insert(intDigits.begin(), '0');

    // A value that rounds to zero prints without a minus sign: -0.0001 with three decimals gives
    // "0".
    bool zero = intDigits.find_first_not_of('0') == std::string::npos && fracDigits.empty();
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += intDigits;
    if (!fracDigits.empty()) {
        out += separator;
        out += fracDigits;
    }
    return out;
}

std::string FloatToStr(long double value, char separator) {
    char buf[64];
    // The general format drops trailing zeros, so 632.8 with ',' gives "632,8"; only the point is
    // replaced, and an exponent stays as it is.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string out(buf, res.ptr);
    for (char& c : out)
        if (c == '.') c = separator;
    return out;
}

} // namespace frangeur
