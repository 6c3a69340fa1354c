/*
 * Checks the UTF-16 conversions in both directions. Reading takes units or raw bytes in either
 * byte order, pairs surrogates, and turns each unpaired surrogate or odd trailing byte into
 * U+FFFD. Writing turns UTF-8 into units or bytes, and a round trip must give back the original
 * text.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

namespace orvane::text {
namespace {

using namespace std::string_literals;

struct BytesCase {
    const char* name;
    std::string bytes;
    ByteOrder order;
    std::string utf8;
};

// Prints the input bytes rather than the case name, so a failure shows exactly what was fed in.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class Utf16Reading : public testing::TestWithParam<BytesCase> {};

TEST_P(Utf16Reading, PairsSurrogatesAndReplacesWhatCannotBeRead)
{
    // Each case pairs raw bytes and their order with the exact UTF-8 expected, replacements
    // included.
    EXPECT_EQ(utf16BytesToUtf8(GetParam().bytes, GetParam().order), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Reading,
    testing::Values(BytesCase{"Empty", "", ByteOrder::LittleEndian, ""},
                    BytesCase{"LittleEndian", "A\0\xE9\0\xAC\x20"s, ByteOrder::LittleEndian, "A\xC3\xA9\xE2\x82\xAC"},
                    BytesCase{"BigEndian", "\0A\0\xE9\x20\xAC"s, ByteOrder::BigEndian, "A\xC3\xA9\xE2\x82\xAC"},
                    BytesCase{"PairLittleEndian", "\x3D\xD8\x00\xDE"s, ByteOrder::LittleEndian, "\xF0\x9F\x98\x80"},
                    BytesCase{"PairBigEndian", "\xD8\x3D\xDE\x00"s, ByteOrder::BigEndian, "\xF0\x9F\x98\x80"},
                    BytesCase{"HighAloneAtTheEnd", "\x3D\xD8"s, ByteOrder::LittleEndian, "\xEF\xBF\xBD"},
                    BytesCase{"HighBeforeALetter", "\x3D\xD8" "A\0"s, ByteOrder::LittleEndian, "\xEF\xBF\xBD" "A"},
                    BytesCase{"ReversedPair", "\x00\xDE\x3D\xD8"s, ByteOrder::LittleEndian, "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    BytesCase{"MarkStaysACharacter", "\xFF\xFE"s, ByteOrder::LittleEndian, "\xEF\xBB\xBF"},
                    BytesCase{"OddTrailingByte", "A\0B"s, ByteOrder::LittleEndian, "A\xEF\xBF\xBD"}),
    case_names::ByName());

TEST(Utf16Writing, WritesBothByteOrdersAndReadsBackWhatItWrote)
{
    const std::string text = "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(utf8ToUtf16(text), u"Z\u00FCrich \u20AC \U0001F600");
    // U+00E9 fits one unit; the four-byte character needs a surrogate pair, so four more bytes
    // follow, each unit low byte first.
    EXPECT_EQ(utf8ToUtf16Bytes("\xC3\xA9\xF0\x9F\x98\x80", ByteOrder::LittleEndian), "\xE9\0\x3D\xD8\x00\xDE"s);
    // The same units as above, each written high byte first.
    EXPECT_EQ(utf8ToUtf16Bytes("\xC3\xA9\xF0\x9F\x98\x80", ByteOrder::BigEndian), "\0\xE9\xD8\x3D\xDE\x00"s);
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian})
        EXPECT_EQ(utf16BytesToUtf8(utf8ToUtf16Bytes(text, order), order), text);
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
}

TEST(Utf16Writing, MalformedUtf8BecomesTheReplacementCharacter)
{
    // A byte that starts no UTF-8 sequence becomes one U+FFFD unit, and conversion goes on after
    // it.
    EXPECT_EQ(utf8ToUtf16("a\xFF"), u"a\uFFFD");
}

}  // namespace
}  // namespace orvane::text
