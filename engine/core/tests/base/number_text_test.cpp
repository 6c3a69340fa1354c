/*
 * Tests the locale-independent conversions between numbers and text. FloatToStrPoint writes a
 * double with at most 15 significant digits, a point and an upper-case E exponent. StrToFloatPoint
 * reads that form back, and returns the given fallback for any text it cannot take whole.
 * StrToInt32 gives an empty optional instead of a fallback. The round-trip and locale tests run
 * the writer and reader through each other.
 */
#include "engine/core/base/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace orvane::engine {
namespace {

TEST(NumberText, FloatToStrPointWritesTheGeneralFormat)
{
    struct Case {
        double value;
        const char* expected;
    };
    // The exponent form starts below 1E-5 and at 1E15 and above, with no plus sign or leading
    // zeros in the exponent; negative zero loses its sign.
    const Case cases[] = {
        {0.5, "0.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {1e-6, "1E-6"},
        {0.00001, "0.00001"},          // the smallest magnitude still written without an exponent
        {0.0000099, "9.9E-6"},
        {0.0001234, "0.0001234"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {-3e-7, "-3E-7"},
        {999'999'999'999'999.0, "999999999999999"},  // 15 integer digits: still fixed
        {1e15, "1E15"},                                // 16 integer digits
        {0.1 + 0.2, "0.3"},                            // 15 significant digits hide the binary error
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456.789, "123456.789"},
        {5400000.0, "5400000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrPoint(c.value), c.expected) << c.expected;
    EXPECT_EQ(FloatToStrPoint(INFINITY), "INF");
    EXPECT_EQ(FloatToStrPoint(-INFINITY), "-INF");
    EXPECT_EQ(FloatToStrPoint(NAN), "NAN");
}

TEST(NumberText, StrToFloatPointAcceptsOnlyWholeNumbersWithAPoint)
{
    struct Case {
        const char* text;
        double expected;
    };
    // 7.0 is the fallback, so every case expecting 7 is a rejection. Leading blanks, a sign and a
    // bare leading point pass; trailing blanks, a comma, inf, nan, hex, a lone exponent and the
    // overflowing 1e999 fail.
    const Case cases[] = {
        {"0.5", 0.5},  {"  -1.5", -1.5}, {"+2", 2.0},   {"1E-6", 1e-6}, {"1e3", 1000.0}, {".25", 0.25},
        {"0,5", 7.0},  {"", 7.0},        {"  ", 7.0},   {"abc", 7.0},   {"1.5x", 7.0},   {"1.5 ", 7.0},
        {"inf", 7.0},  {"nan", 7.0},     {"--1", 7.0},  {"1e999", 7.0}, {"0x10", 7.0},   {"E5", 7.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloatPoint(c.text, 7.0), c.expected) << "'" << c.text << "'";
}

TEST(NumberText, TextFormsIgnoreTheProcessLocale)
{
    // Where a comma-decimal locale is installed, switch to it; the forms must not change.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The previous locale name was copied into a string because setlocale may overwrite the text
    // it returned when it is called again, as this loop does.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    const std::string written = FloatToStrPoint(0.5);
    const double read = StrToFloatPoint("0,5", 7.0);
    const double readPoint = StrToFloatPoint("0.5", 7.0);
    // The locale is restored before the checks, so the tests that follow run in the locale the
    // process started with, whatever these results are.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(written, "0.5");
    EXPECT_EQ(read, 7.0);
    EXPECT_EQ(readPoint, 0.5);
}

TEST(NumberText, RoundTripOfFifteenDigits)
{
    for (double value : {0.1, 123.456, -98765.4321, 1e-5, 3.14159265358979, 1e100, 2.5e-300})
        EXPECT_EQ(FloatToStrPoint(StrToFloatPoint(FloatToStrPoint(value), 0)), FloatToStrPoint(value));
}

TEST(NumberText, StrToInt32)
{
    EXPECT_EQ(StrToInt32("42"), 42);
    EXPECT_EQ(StrToInt32(" -7"), -7);
    EXPECT_EQ(StrToInt32("+7"), 7);
    EXPECT_EQ(StrToInt32("2147483647"), 2147483647);
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int, so the literal
    // -2147483648 would not have type int.
    EXPECT_EQ(StrToInt32("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StrToInt32("2147483648"), std::nullopt);
    EXPECT_EQ(StrToInt32("1.0"), std::nullopt);
    EXPECT_EQ(StrToInt32(""), std::nullopt);
    EXPECT_EQ(StrToInt32("-"), std::nullopt);
    EXPECT_EQ(StrToInt32("12 "), std::nullopt);
}

}  // namespace
}  // namespace orvane::engine
