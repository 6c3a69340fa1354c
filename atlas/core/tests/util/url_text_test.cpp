/*
 * Tests hex parsing and URL escaping. HexToInt64 reads hex digits, with an optional h suffix, into
 * a 64-bit value. URLEncode escapes every byte except letters and digits as %XX, and can write a
 * space as +. URLDecode reverses this, and a round trip over all 256 byte values must give back
 * the input.
 */
#include "atlas/core/util/hex_number.h"
#include "atlas/core/util/url_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvane::atlas {
namespace {

using namespace std::string_literals;

TEST(HexToInt64, ReadsDigitsAndTheSuffix)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Any character other than a hex digit or a single trailing h gives 0, and digits past the
    // sixteenth shift the high bits out.
    const Case cases[] = {
        {"1fh", 31},
        {"1F", 31},
        {"FFFFFFFFFFFFFFFF", -1},
        {"1FFFFFFFFFFFFFFFF", -1},  // a seventeenth digit wraps
        {"7FFFFFFFFFFFFFFF", INT64_MAX},
        {"12G", 0},
        {"", 0},
        {"h", 0},
        {"hh", 0},
        {" 1", 0},
        {"-1", 0},
        {"0x10", 0},
        {"\xC3\xA9", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToInt64(c.text), c.expected) << c.text;
}

TEST(URLEncode, KeepsOnlyLettersAndDigits)
{
    EXPECT_EQ(URLEncode("a b.c", false), "a%20b%2Ec");
    EXPECT_EQ(URLEncode("a b.c", true), "a+b%2Ec");
    EXPECT_EQ(URLEncode("-_~+%", false), "%2D%5F%7E%2B%25");
    EXPECT_EQ(URLEncode("Z9\xC3\xA9", false), "Z9%C3%A9");
    EXPECT_EQ(URLEncode(""s, true), "");
    EXPECT_EQ(URLEncode("\0"s, true), "%00");
}

TEST(URLDecode, DecodesEscapesAndPlus)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // A % not followed by two hex digits decodes to a zero byte, %4h reads 4h as a hex number with
    // its suffix, and %414 takes only two digits.
    const Case cases[] = {
        {"a+b%41", "a bA"},
        {"a%20b%2Ec", "a b.c"},
        {"%zz", "\0"s},
        {"%4", "\0"s},
        {"x%4", "x\0"s},
        {"x%", "x\0"s},
        {"%4h", "\x04"},   // the second character read as the number's suffix
        {"%414", "A4"},
        {"%C3%A9", "\xC3\xA9"},
        {"100%", "100\0"s},
        {"%%41", "\0" "1"s},  // "%4" is not a number; "1" stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLDecode(c.text), c.expected) << c.text;
}

TEST(URLDecode, ReadsBackWhatURLEncodeWrote)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.push_back(static_cast<char>(byte));
    EXPECT_EQ(URLDecode(URLEncode(everyByte, false)), everyByte);
    EXPECT_EQ(URLDecode(URLEncode(everyByte, true)), everyByte);
}

}  // namespace
}  // namespace orvane::atlas
