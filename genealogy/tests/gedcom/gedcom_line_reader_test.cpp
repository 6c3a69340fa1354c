#include "genealogy/gedcom/gedcom_line_reader.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

// The reader fills its buffer in chunks of this size; breaks and characters that straddle a
// chunk boundary are the cases worth checking.
constexpr std::size_t ReaderChunk = 1 << 18;

std::vector<std::string> ReadLines(const std::string& bytes, GedcomCodeUnits units = GedcomCodeUnits::Bytes,
                                   std::size_t skip = 0)
{
    std::istringstream input(bytes);
    TGedcomLineReader reader(input, units, skip);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

struct BreakCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, SplitsLines)
{
    EXPECT_EQ(ReadLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, LineBreakTest,
    ::testing::Values(BreakCase{"Lf", "a\nb\n", {"a", "b"}},
                      BreakCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      BreakCase{"CrAlone", "a\rb\rc", {"a", "b", "c"}},
                      BreakCase{"LfCr", "a\n\rb\n\r", {"a", "b"}},
                      BreakCase{"TwoPairsAreTwoBreaks", "a\r\n\r\nb", {"a", "", "b"}},
                      BreakCase{"RepeatedCrAreSeparateBreaks", "a\r\rb", {"a", "", "b"}},
                      BreakCase{"MixedInOneFile", "a\rb\nc\r\nd\n\re", {"a", "b", "c", "d", "e"}},
                      BreakCase{"NoFinalBreak", "a\nb", {"a", "b"}},
                      BreakCase{"ZerosEndNoLine", std::string("a\0\0b\n\0\nc", 8),
                                {std::string("a\0\0b", 4), std::string(1, '\0'), "c"}},
                      BreakCase{"Empty", "", {}}),
    case_names::ByName());

TEST(GedcomLineReader, TellsWhetherTheLastLineEndedWithABreak)
{
    std::istringstream input("0 HEAD\n0 TR");
    TGedcomLineReader reader(input, GedcomCodeUnits::Bytes);
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_TRUE(reader.lastLineTerminated());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "0 TR");
    EXPECT_FALSE(reader.lastLineTerminated());
    EXPECT_FALSE(reader.next(line));
}

TEST(GedcomLineReader, KeepsABreakPairAndALineWholeAcrossChunks)
{
    // The CR is the chunk's last byte and its LF the next chunk's first.
    const std::string first(ReaderChunk - 1, 'x');
    const std::string second(ReaderChunk + 10, 'y');
    EXPECT_EQ(ReadLines(first + "\r\n" + second + "\nz"), (Lines{first, second, "z"}));
}

// Lines of every length from 0 to 40 with their one upper or zero byte (or none) at every
// position, each ended by one of the four breaks, make a text that puts breaks, upper bytes and
// zero bytes at every offset within the words the reader tests at once. Repeated until it crosses
// a chunk boundary, the lines, their ASCII flags and their zero bytes must come out as a
// byte-by-byte split gives them.
TEST(GedcomLineReader, FindsEveryBreakUpperAndZeroByteWhereverTheyFallInAWordOrChunk)
{
    const std::array<std::string_view, 4> breaks = {"\n", "\r\n", "\r", "\n\r"};
    std::string text;
    Lines expected;
    std::vector<bool> expectedAscii;
    std::vector<std::size_t> expectedZeros;
    std::size_t breakIndex = 0;
    std::size_t lineIndex = 0;
    while (text.size() < ReaderChunk + 5000) {
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t marked = 0; marked <= length; ++marked) {
                std::string line(length, 'a');
                const bool zero = lineIndex++ % 2 == 1;
                if (marked < length)
                    line[marked] = zero ? '\0' : '\xE9';
                text += line;
                // An empty line after a lone CR or LF would make one break with its own.
                text += line.empty() ? std::string_view("\r\n") : breaks[breakIndex++ % breaks.size()];
                expected.push_back(line);
                expectedAscii.push_back(marked == length);
                expectedZeros.push_back(marked < length && zero ? 1 : 0);
            }
        }
    }
    std::istringstream input(text);
    TGedcomLineReader reader(input, GedcomCodeUnits::Bytes);
    std::string_view line;
    std::size_t index = 0;
    while (reader.next(line)) {
        ASSERT_LT(index, expected.size());
        ASSERT_EQ(line, expected[index]) << "line " << index;
        ASSERT_EQ(reader.lastLineAscii(), expectedAscii[index]) << "line " << index;
        ASSERT_EQ(reader.zeroBytesIn(line), expectedZeros[index]) << "line " << index;
        ++index;
    }
    EXPECT_EQ(index, expected.size());
}

TEST(GedcomLineReader, SkipsAByteOrderMark)
{
    EXPECT_EQ(ReadLines("\xEF\xBB\xBF" "0 HEAD\n", GedcomCodeUnits::Bytes, 3), (Lines{"0 HEAD"}));
}

std::string Utf16(const std::u16string& text, bool littleEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

TEST(GedcomLineReader, ConvertsUtf16InBothByteOrders)
{
    const std::u16string text = u"0 HEAD\r\n1 NAME Ren\u00E9 /M\u00FCller/ \U0001F333\r\n";
    const Lines expected{"0 HEAD", "1 NAME Ren\xC3\xA9 /M\xC3\xBCller/ \xF0\x9F\x8C\xB3"};
    EXPECT_EQ(ReadLines(Utf16(text, true), GedcomCodeUnits::Utf16LittleEndian), expected);
    EXPECT_EQ(ReadLines(Utf16(text, false), GedcomCodeUnits::Utf16BigEndian), expected);
    EXPECT_EQ(ReadLines("\xFF\xFE" + Utf16(text, true), GedcomCodeUnits::Utf16LittleEndian, 2), expected);
}

TEST(GedcomLineReader, KeepsASurrogatePairWholeAcrossChunks)
{
    // The lead surrogate ends the first chunk of bytes, its trail begins the second.
    const std::u16string text = std::u16string(ReaderChunk / 2 - 1, u'a') + u"\U0001F333\n";
    const auto lines = ReadLines(Utf16(text, true), GedcomCodeUnits::Utf16LittleEndian);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], std::string(ReaderChunk / 2 - 1, 'a') + "\xF0\x9F\x8C\xB3");
}

// A region of zeros in a UTF-16 file is a run of zero characters, two bytes each.
TEST(GedcomLineReader, CountsTheZeroBytesOfUtf16Lines)
{
    std::istringstream input(Utf16(std::u16string(u"0 HE") + std::u16string(3, u'\0') + u"AD\n1 SEX M\n", true));
    TGedcomLineReader reader(input, GedcomCodeUnits::Utf16LittleEndian);
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, std::string("0 HE\0\0\0AD", 9));
    EXPECT_EQ(reader.zeroBytesIn(line), 6U);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(reader.zeroBytesIn(line), 0U);
    EXPECT_TRUE(reader.lastLineAscii());
}

TEST(GedcomLineReader, DamagedUtf16BecomesReplacementCharacters)
{
    // A lone trail surrogate, then an odd byte at the end.
    const std::string bytes = Utf16(u"a\xDC00" u"b", true) + "c";
    EXPECT_EQ(ReadLines(bytes, GedcomCodeUnits::Utf16LittleEndian), (Lines{"a\xEF\xBF\xBD" "b\xEF\xBF\xBD"}));
}

}  // namespace
}  // namespace orvane::genealogy
