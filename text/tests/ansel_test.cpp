/*
 * Tests anselToUtf8 against hand-written pairs of ANSEL input and expected UTF-8, and sweeps every
 * byte value around a letter to check that the output is always well-formed UTF-8.
 */
#include "text/ansel.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <string>

namespace orvane::text {
namespace {

struct AnselCase {
    const char* name;
    std::string ansel;
    std::string utf8;
};

// Makes gtest print a case by its name alone rather than dumping its raw bytes.
void PrintTo(const AnselCase& c, std::ostream* os) { *os << c.name; }

class AnselToUtf8Test : public ::testing::TestWithParam<AnselCase> {};

TEST_P(AnselToUtf8Test, ConvertsToComposedUtf8)
{
    EXPECT_EQ(anselToUtf8(GetParam().ansel), GetParam().utf8);
}

// Expected texts are spelt as UTF-8 bytes so that the test does not depend on the editor.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnselToUtf8Test,
    ::testing::Values(
        AnselCase{"AsciiUnchanged", "John /Smith/ 1 JAN 1700", "John /Smith/ 1 JAN 1700"},
        AnselCase{"AcuteBeforeLetterComposes", "Ren\xE2" "e", "Ren\xC3\xA9"},
        AnselCase{"UmlautComposes", "M\xE8uller", "M\xC3\xBCller"},
        AnselCase{"MarkAtStart", "\xE1" "a la", "\xC3\xA0 la"},
        AnselCase{"SpacingLettersAndMarks", "\xA1\xE2od\xE2z", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        AnselCase{"CedillaAndCaron", "Fran\xF0" "cois \xE9" "Cech", "Fran\xC3\xA7ois \xC4\x8C" "ech"},
        // Two marks keep their order behind the letter: circumflex then acute is U+1EA5.
        AnselCase{"TwoMarksCompose", "\xE3\xE2" "a", "\xE1\xBA\xA5"},
        AnselCase{"MarkWithoutComposedFormStaysCombining", "\xF2" "x", "x\xCC\xA3"},
        AnselCase{"TrailingMarkGoesOnASpace", "a\xE2", "a \xCC\x81"},
        AnselCase{"GenealogyAdditions", "Stra\xCF" "e \xBE\xBF", "Stra\xC3\x9F" "e \xE2\x96\xA1\xE2\x96\xA0"},
        AnselCase{"Symbols", "\xB9" "5 \xC3 \xC0", "\xC2\xA3" "5 \xC2\xA9 \xC2\xB0"},
        AnselCase{"UndefinedBytesBecomeReplacement", "a\xAF" "b\x80" "c\xFF", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD"},
        AnselCase{"Empty", "", ""}),
    case_names::ByName());

// Checks structure only: the lead byte gives the length (0xC3 >> 5 is 0x6, so two bytes), and each
// following byte must be 10xxxxxx. A stray continuation byte or a lead of 0xF8 and above gives
// length 0 and fails.
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(AnselToUtf8, EveryByteBeforeAndAfterALetterGivesValidUtf8)
{
    for (int byte = 0; byte < 256; ++byte) {
        // The byte stands before 'o' and again at the end, so a combining byte is tried both as a
        // mark moved behind its letter and as a trailing mark written on a space. Undefined bytes
        // exercise the U+FFFD path.
        const std::string ansel{static_cast<char>(byte), 'o', static_cast<char>(byte)};
        EXPECT_TRUE(IsValidUtf8(anselToUtf8(ansel))) << "byte " << byte;
    }
}

}  // namespace
}  // namespace orvane::text
