/*
 * Tests the fixed code page tables. Chosen bytes of each page must decode to a known character and
 * encode back to the same byte, and every byte of every page must round-trip. The Windows-1252
 * writer must handle characters it lacks as the Unmappable choice asks.
 */
#include "text/code_page.h"

#include "text/utf8.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <sstream>

namespace orvane::text {
namespace {

// Names pages for test output; the fallback covers an enum value outside the four listed.
const char* PageName(CodePage page)
{
    switch (page) {
    case CodePage::Windows1252: return "Windows1252";
    case CodePage::Cp437: return "Cp437";
    case CodePage::Cp850: return "Cp850";
    case CodePage::MacRoman: return "MacRoman";
    }
    return "Unknown";
}

struct TableCase {
    CodePage page;
    unsigned char byte;
    char32_t character;
};

// "Cp437 byte 0x9E".
std::string Describe(const TableCase& c)
{
    std::ostringstream text;
    text << PageName(c.page) << " byte 0x" << std::hex << std::uppercase << int{c.byte};
    return text.str();
}

void PrintTo(const TableCase& c, std::ostream* os) { *os << Describe(c); }

class CodePageTables : public testing::TestWithParam<TableCase> {};

TEST_P(CodePageTables, MapTheByteToItsCharacterAndBack)
{
    const auto& [page, byte, character] = GetParam();
    const std::string single(1, static_cast<char>(byte));
    // One byte must become exactly one code point, and that code point alone must write back to
    // the byte. The cases include 0x81 and 0x9D, which Windows-1252 keeps as the C1 controls of
    // the same value.
    EXPECT_EQ(decodeUtf8(codePageToUtf8(single, page)), std::u32string(1, character));
    EXPECT_EQ(utf8ToCodePage(encodeUtf8(std::u32string(1, character)), page), single);
}

// Each test name comes from Describe's text passed through case_names::Identifier, so a failure
// shows the page and byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageTables,
    testing::Values(TableCase{CodePage::Windows1252, 0x80, U'\u20AC'}, TableCase{CodePage::Windows1252, 0x8A, U'\u0160'},
                    TableCase{CodePage::Windows1252, 0x9F, U'\u0178'}, TableCase{CodePage::Windows1252, 0x81, U'\u0081'},
                    TableCase{CodePage::Windows1252, 0x9D, U'\u009D'}, TableCase{CodePage::Windows1252, 0xB0, U'\u00B0'},
                    TableCase{CodePage::Windows1252, 0xE9, U'\u00E9'}, TableCase{CodePage::Cp437, 0x80, U'\u00C7'},
                    TableCase{CodePage::Cp437, 0x9E, U'\u20A7'}, TableCase{CodePage::Cp437, 0xB0, U'\u2591'},
                    TableCase{CodePage::Cp437, 0xE1, U'\u00DF'}, TableCase{CodePage::Cp437, 0xFF, U'\u00A0'},
                    TableCase{CodePage::Cp850, 0x9B, U'\u00F8'}, TableCase{CodePage::Cp850, 0x9E, U'\u00D7'},
                    TableCase{CodePage::Cp850, 0xD5, U'\u0131'}, TableCase{CodePage::Cp850, 0xE1, U'\u00DF'},
                    TableCase{CodePage::MacRoman, 0x80, U'\u00C4'}, TableCase{CodePage::MacRoman, 0xA5, U'\u2022'},
                    TableCase{CodePage::MacRoman, 0xBD, U'\u03A9'}, TableCase{CodePage::MacRoman, 0xDB, U'\u20AC'},
                    TableCase{CodePage::MacRoman, 0xFF, U'\u02C7'}),
    [](const auto& info) { return case_names::Identifier(Describe(info.param)); });

TEST(CodePage, EveryByteOfEveryPageSurvivesARoundTrip)
{
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    for (const CodePage page : {CodePage::Windows1252, CodePage::Cp437, CodePage::Cp850, CodePage::MacRoman}) {
        const std::string utf8 = codePageToUtf8(allBytes, page);
        // Getting 256 code points out means no byte was dropped or turned into several characters;
        // getting identical bytes back means no two bytes share a character. The page's enum value
        // labels a failure.
        EXPECT_EQ(decodeUtf8(utf8).size(), 256u) << "page " << static_cast<int>(page);
        EXPECT_EQ(utf8ToCodePage(utf8, page), allBytes) << "page " << static_cast<int>(page);
    }
}

struct UnmappableCase {
    const char* name;
    std::string_view utf8;
    Unmappable unmappable;
    std::string_view windows1252;
};

// Describes a case by its input text, escaped by gtest.
void PrintTo(const UnmappableCase& c, std::ostream* os) { *os << testing::PrintToString(c.utf8); }

class Windows1252Writing : public testing::TestWithParam<UnmappableCase> {};

TEST_P(Windows1252Writing, WritesCharactersItLacksAsAskedAndNeverDropsThem)
{
    EXPECT_EQ(utf8ToWindows1252(GetParam().utf8, GetParam().unmappable), GetParam().windows1252);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1252Writing,
    testing::Values(UnmappableCase{"LettersAsQuestionMarks", "\xC5\x81\xC3\xB3" "d\xC5\xBA", Unmappable::QuestionMark, "?\xF3" "d?"},
                    UnmappableCase{"LettersAsReferences", "\xC5\x81\xC3\xB3" "d\xC5\xBA", Unmappable::CharacterReference, "&#321;\xF3" "d&#378;"},
                    UnmappableCase{"FourByteCharacterAsReference", "\xF0\x9F\x98\x80!", Unmappable::CharacterReference, "&#128512;!"},
                    UnmappableCase{"MalformedByteAsQuestionMark", "a\xFF" "b", Unmappable::QuestionMark, "a?b"},
                    UnmappableCase{"MalformedByteAsReplacement", "a\xFF" "b", Unmappable::CharacterReference, "a&#65533;b"},
                    UnmappableCase{"MappedCharactersAndMarkupStay", "\xE2\x82\xAC 5 & <", Unmappable::CharacterReference, "\x80 5 & <"}),
    case_names::ByName());

TEST(CodePage, Windows1252ReadsTheApplicationsXmlText)
{
    // 0x96 and 0x80 must become the en dash and the euro, from the 0x80..0x9F range where
    // Windows-1252 differs from Latin-1.
    EXPECT_EQ(windows1252ToUtf8("M\xFCller \x96 \x80" "5"), "M\xC3\xBCller \xE2\x80\x93 \xE2\x82\xAC" "5");
}

}  // namespace
}  // namespace orvane::text
