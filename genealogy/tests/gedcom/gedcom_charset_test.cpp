#include "genealogy/gedcom/gedcom_charset.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <sstream>
#include <string>

namespace orvane::genealogy {
namespace {

struct DeclarationCase {
    const char* declared;
    std::optional<GedcomCharset> charset;
};

void PrintTo(const DeclarationCase& c, std::ostream* os) { *os << testing::PrintToString(c.declared); }

class CharsetFromDeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(CharsetFromDeclarationTest, NamesTheCharset)
{
    EXPECT_EQ(CharsetFromDeclaration(GetParam().declared), GetParam().charset) << GetParam().declared;
}

INSTANTIATE_TEST_SUITE_P(Names, CharsetFromDeclarationTest,
                         ::testing::Values(DeclarationCase{"UTF-8", GedcomCharset::Utf8},
                                           DeclarationCase{"UTF8", GedcomCharset::Utf8},
                                           DeclarationCase{"utf-8", GedcomCharset::Utf8},
                                           DeclarationCase{"UNICODE", GedcomCharset::Utf16LittleEndian},
                                           DeclarationCase{"ANSEL", GedcomCharset::Ansel},
                                           DeclarationCase{"ASCII", GedcomCharset::Ascii},
                                           DeclarationCase{"ANSI", GedcomCharset::Windows1252},
                                           DeclarationCase{"IBM WINDOWS", GedcomCharset::Windows1252},
                                           DeclarationCase{"WINDOWS-1252", GedcomCharset::Windows1252},
                                           DeclarationCase{"ISO-8859-1", GedcomCharset::Windows1252},
                                           DeclarationCase{"IBMPC", GedcomCharset::Cp437},
                                           DeclarationCase{"MACINTOSH", GedcomCharset::MacRoman},
                                           DeclarationCase{"EBCDIC", std::nullopt},
                                           DeclarationCase{"", std::nullopt}),
                         case_names::Numbered([](const DeclarationCase& c) { return c.declared; }));

struct DetectionCase {
    const char* name;
    std::string bytes;
    GedcomCharset charset;
    std::size_t markLength;
    bool mayFallBack;
    bool claimed;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.name; }

class DetectGedcomEncodingTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectGedcomEncodingTest, FindsTheCharset)
{
    const DetectionCase& expected = GetParam();
    std::istringstream input(expected.bytes);
    const TGedcomEncoding encoding = DetectGedcomEncoding(input);
    EXPECT_EQ(encoding.charset, expected.charset);
    EXPECT_EQ(encoding.byteOrderMarkLength, expected.markLength);
    EXPECT_EQ(encoding.utf8MayFallBack, expected.mayFallBack);
    EXPECT_EQ(encoding.utf8Claimed, expected.claimed);
}

const std::string AnselHeader = "0 HEAD\n1 SOUR X\n1 CHAR ANSEL\n0 TRLR\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DetectGedcomEncodingTest,
    ::testing::Values(
        // A mark wins over the declaration.
        DetectionCase{"Utf8Mark", "\xEF\xBB\xBF" + AnselHeader, GedcomCharset::Utf8, 3, true, true},
        DetectionCase{"Utf16LittleEndianMark", std::string("\xFF\xFE" "0\0", 4), GedcomCharset::Utf16LittleEndian, 2, false, true},
        DetectionCase{"Utf16BigEndianMark", std::string("\xFE\xFF\0" "0", 4), GedcomCharset::Utf16BigEndian, 2, false, true},
        DetectionCase{"Utf16LittleEndianWithoutMark", std::string("0\0 \0H\0", 6), GedcomCharset::Utf16LittleEndian, 0, false, false},
        DetectionCase{"Utf16BigEndianWithoutMark", std::string("\0" "0\0 \0H", 6), GedcomCharset::Utf16BigEndian, 0, false, false},
        DetectionCase{"DeclaredAnsel", AnselHeader, GedcomCharset::Ansel, 0, false, false},
        DetectionCase{"DeclaredAnsi", "0 HEAD\r\n1 CHAR ANSI\r\n", GedcomCharset::Windows1252, 0, false, false},
        DetectionCase{"DeclaredIbmPc", "0 HEAD\r1 CHAR IBMPC\r", GedcomCharset::Cp437, 0, false, false},
        DetectionCase{"DeclaredMacintosh", "0 HEAD\n1 CHAR MACINTOSH\n", GedcomCharset::MacRoman, 0, false, false},
        DetectionCase{"DeclaredUtf8", "0 HEAD\n1 CHAR UTF-8\n", GedcomCharset::Utf8, 0, true, true},
        DetectionCase{"EightBitFileDeclaredUnicode", "0 HEAD\n1 CHAR UNICODE\n", GedcomCharset::Utf8, 0, true, true},
        DetectionCase{"DeclarationAfterLongHeaderLines", "0 HEAD\n1 SOUR X\n2 NAME Y\n2 VERS 1\n1 CHAR ANSEL\n", GedcomCharset::Ansel, 0, false, false},
        DetectionCase{"CharOutsideTheHeaderDoesNotCount", "0 HEAD\n0 @N1@ NOTE\n1 CHAR ANSEL\n", GedcomCharset::Utf8, 0, true, false},
        DetectionCase{"CharBelowALevelOneLineDoesNotCount", "0 HEAD\n1 SOUR X\n2 CHAR ANSEL\n", GedcomCharset::Utf8, 0, true, false},
        DetectionCase{"UnknownDeclaration", "0 HEAD\n1 CHAR EBCDIC\n", GedcomCharset::Utf8, 0, true, false},
        DetectionCase{"NoDeclaration", "0 HEAD\n0 TRLR\n", GedcomCharset::Utf8, 0, true, false},
        DetectionCase{"Empty", "", GedcomCharset::Utf8, 0, true, false}),
    case_names::ByName());

TEST(GedcomLineDecoder, TurnsEachCharsetIntoUtf8)
{
    struct Case {
        GedcomCharset charset;
        std::string line;
    };
    // "Müller" in each set; UTF-16 lines reach the decoder already in UTF-8.
    const Case cases[] = {{GedcomCharset::Utf8, "M\xC3\xBCller"},          {GedcomCharset::Utf16LittleEndian, "M\xC3\xBCller"},
                          {GedcomCharset::Ansel, "M\xE8uller"},            {GedcomCharset::Windows1252, "M\xFCller"},
                          {GedcomCharset::Ascii, "M\xFCller"},             {GedcomCharset::Cp437, "M\x81ller"},
                          {GedcomCharset::MacRoman, "M\x9Fller"}};
    for (const Case& entry : cases) {
        TGedcomLineDecoder decoder(entry.charset);
        const auto decoded = decoder.decode(entry.line);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, "M\xC3\xBCller") << static_cast<int>(entry.charset);
    }
}

TEST(GedcomLineDecoder, RefusesInvalidUtf8)
{
    TGedcomLineDecoder decoder(GedcomCharset::Utf8);
    EXPECT_FALSE(decoder.decode("M\xFCller").has_value());
    EXPECT_FALSE(decoder.decode("\xC3").has_value());
    EXPECT_FALSE(decoder.decode("\xED\xA0\x80").has_value());  // an encoded surrogate
    EXPECT_EQ(decoder.decode("\xEF\xBF\xBD").value_or(""), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvane::genealogy
