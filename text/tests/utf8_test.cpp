#include "text/utf8.h"

#include <gtest/gtest.h>

namespace orvane::text {
namespace {

struct DecodeCase {
    std::string_view utf8;
    std::u32string expected;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReadsEveryByteAndReplacesMalformedSequences)
{
    EXPECT_EQ(decodeUtf8(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(DecodeCase{"", U""}, DecodeCase{"Ab", U"Ab"},
                    DecodeCase{"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
                    DecodeCase{"\x80z", U"\uFFFDz"},                     // stray continuation byte
                    DecodeCase{"\xE2\x82", U"\uFFFD\uFFFD"},             // cut short at the end
                    DecodeCase{"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong "/"
                    DecodeCase{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
                    DecodeCase{"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
                    DecodeCase{"\xFFx", U"\uFFFDx"}));

TEST(Utf8Encoding, WritesValidCodePointsAndReplacesTheRest)
{
    EXPECT_EQ(encodeUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvane::text
