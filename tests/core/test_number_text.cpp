/*
 * Tests the conversions between text and numbers as the input fields use them. Whole numbers may
 * be decimal or hexadecimal, after leading blanks only. Decimals are read with the separator the
 * caller passes. Display patterns round to a fixed count of places and drop trailing zeros. A
 * refusal reports the whole text in a French message.
 */
#include "numbers/Errors.h"
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

using namespace frangeur;

namespace {

// One row of the table: the text, whether it is accepted, and the value expected when it is.
struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(WholeNumberConversion, AcceptsAndRefusesAsTheFieldsDo) {
    // Hexadecimal reads 32 bits as two's complement: "$FFFFFFFF" gives -1 and "$80000000" gives
    // INT32_MIN, but a ninth digit is refused. A sign is allowed only before decimal digits, and a
    // trailing blank is refused.
    const IntCase cases[] = {
        {"0", true, 0},
        {"-5", true, -5},
        {"100000", true, 100000},
        {" 12", true, 12},
        {"   +7", true, 7},
        {"007", true, 7},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"0X1F", true, 31},
        {"x1f", true, 31},
        {"X10", true, 16},
        {"  $ff", true, 255},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, INT32_MIN},
        {"12 ", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$100000000", false, 0},
        {"-$1F", false, 0},
        {"+0x1F", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"$1G", false, 0},
        {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        // Starting from 12345 shows whether an accepted text really wrote its value; refused cases
        // may leave it as they like.
        int32_t v = 12345;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        }
    }
}

// The message quotes the text exactly as given, the empty text included.
TEST(WholeNumberConversion, MessageQuotesTheWholeText) {
    try {
        StrToInt("abc");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' n'est pas une valeur entière correcte");
    }
    try {
        StrToInt("");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'' n'est pas une valeur entière correcte");
    }
}

struct FloatCase {
    const char* text;
    // The decimal separator the field uses; the other one is refused, not read as a separator.
    char sep;
    bool ok;
    long double value;
};

TEST(DecimalConversion, AcceptsAndRefusesAsTheFieldsDo) {
    // Unlike whole numbers, trailing blanks are accepted, and a dangling exponent such as "2E" or
    // "2e+" reads as none. "1E5000" is out of long double range and refused, while "1E4000" fits.
    const FloatCase cases[] = {
        {"632.8", '.', true, 632.8L}, {"6.328E2", '.', true, 632.8L},
        {"632,8", ',', true, 632.8L}, {"632,8", '.', false, 0},
        {"632.8", ',', false, 0},     {",5", ',', true, 0.5L},
        {"5.", '.', true, 5.0L},      {"2E", '.', true, 2.0L},
        {"2e+", '.', true, 2.0L},     {"2E-3", '.', true, 0.002L},
        {"12 ", '.', true, 12.0L},    {" -1.5 ", '.', true, -1.5L},
        {"+3", '.', true, 3.0L},      {".", '.', true, 0.0L},
        {"", '.', false, 0},          {" ", '.', false, 0},
        {"E5", '.', false, 0},        {"abc", '.', false, 0},
        {"1.2.3", '.', false, 0},     {"1 2", '.', false, 0},
        {"1E5000", '.', false, 0},    {"1E4000", '.', true, 1E4000L},
        {"--1", '.', false, 0},       {"0x10", '.', false, 0},
    };
    for (const auto& c : cases) {
        long double v = 12345;
        EXPECT_EQ(TryStrToFloat(c.text, c.sep, v), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(DecimalConversion, RoundsToTheNearestExtendedValue) {
    // 0.1 is not exact: the nearest extended, not the nearest double widened.
    EXPECT_EQ(StrToFloat("0.1", '.'), 0.1L);
    // Reading through double and then widening would land on a different value, so the text must
    // be rounded once, directly at extended precision.
    EXPECT_NE(StrToFloat("0.1", '.'), static_cast<long double>(0.1));
    try {
        StrToFloat("632,8", '.');
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'632,8' n'est pas une valeur en virgule flottante correcte");
    }
}

struct FormatCase {
    const char* pattern;
    long double value;
    char sep;
    const char* text;
};

TEST(DisplayPatterns, RoundHalfAwayAndDropTrailingZeros) {
    // Each '#' or '0' after the point is one place kept. With "#0.#", 99.96 carries up to "100",
    // and -0.0004 under "##0.###" prints "0" with no minus sign.
    const FormatCase cases[] = {
        {"##0.###", 1.0L, '.', "1"},     {"##0.###", 1.25L, '.', "1.25"},
        {"##0.###", 1.05L, '.', "1.05"}, {"##0.###", 1.25L, ',', "1,25"},
        {"##0.###", 0.03L, '.', "0.03"}, {"##0.###", 0.0005L, '.', "0.001"},
        {"##0.###", 0.0004L, '.', "0"},  {"##0.###", -0.0004L, '.', "0"},
        {"##0.###", -1.5L, '.', "-1.5"}, {"##0.###", 1234.5678L, '.', "1234.568"},
        {"##0.###", 0.9999L, '.', "1"},  {"##0.###", 1.0005L, '.', "1.001"},
        {"#0.#", 1.25L, ',', "1,3"},     {"#0.#", 12.0L, '.', "12"},
        {"#0.#", 0.04L, '.', "0"},       {"#0.#", 0.05L, '.', "0.1"},
        {"#0.#", 99.96L, '.', "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value, c.sep), c.text)
            << c.pattern << " " << static_cast<double>(c.value);
}

TEST(GeneralConversion, WritesDefaultsWithTheSeparator) {
    // The general form takes the separator too and writes a whole value with no fraction: 1.0
    // gives "1".
    EXPECT_EQ(FloatToStr(0.5L, '.'), "0.5");
    EXPECT_EQ(FloatToStr(632.8L, ','), "632,8");
    EXPECT_EQ(FloatToStr(1.0L, ','), "1");
}

} // namespace
