/*
 * Checks the UTF-8 helpers. decodeUtf8 must yield one code point per well-formed sequence and one
 * U+FFFD per byte of a malformed one. encodeUtf8 must replace surrogates and values past U+10FFFF.
 * IsValidUtf8's eight-byte fast path must still catch a bad byte at any offset of a long ASCII
 * run.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

namespace orvane::text {
namespace {

struct DecodeCase {
    const char* name;
    std::string_view utf8;
    std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.utf8); }

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReadsEveryByteAndReplacesMalformedSequences)
{
    EXPECT_EQ(decodeUtf8(GetParam().utf8), GetParam().expected);
}

// Each malformed case yields one U+FFFD per byte it spans, because decoding advances one byte on
// failure: a cut three-byte sequence gives two, an encoded surrogate three, a value past U+10FFFF
// four.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(DecodeCase{"Empty", "", U""}, DecodeCase{"Ascii", "Ab", U"Ab"},
                    DecodeCase{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
                    DecodeCase{"StrayContinuationByte", "\x80z", U"\uFFFDz"},
                    DecodeCase{"CutShortAtTheEnd", "\xE2\x82", U"\uFFFD\uFFFD"},
                    DecodeCase{"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"AboveLastCodePoint", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"ByteNeverInUtf8", "\xFFx", U"\uFFFDx"}),
    case_names::ByName());

TEST(Utf8Encoding, WritesValidCodePointsAndReplacesTheRest)
{
    EXPECT_EQ(encodeUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone surrogate and 0x110000 are both not characters, so each is written as the three-byte
    // U+FFFD.
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Long plain runs are checked several bytes at a time: a fault or a character anywhere in them,
// also across the steps, is still found.
TEST(Utf8Checking, FindsAMalformedByteAnywhereInALongPlainText)
{
    const std::string plain(40, 'a');
    EXPECT_TRUE(IsValidUtf8(plain));
    // The 40-byte run is five full eight-byte words, and inserting at every offset puts the fault
    // inside a word and across each word boundary.
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const std::string_view inserted : {std::string_view("\x80"), std::string_view("\xE2\x82"), std::string_view("\xC0\xAF")}) {
            std::string text = plain;
            text.insert(at, inserted);
            EXPECT_FALSE(IsValidUtf8(text)) << "at " << at << " " << testing::PrintToString(inserted);
        }
        std::string text = plain;
        // A valid four-byte character at the same offsets must not be taken for a fault.
        text.insert(at, "\xF0\x9F\x98\x80");
        EXPECT_TRUE(IsValidUtf8(text)) << "at " << at;
    }
}

}  // namespace
}  // namespace orvane::text
