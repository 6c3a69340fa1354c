/*
 * Tests the character-set handling of GEDCOM reading in three steps: turning a CHAR declaration
 * into a GedcomCharset, detecting a stream's encoding from its byte-order mark, byte pattern and
 * header, and decoding single lines to UTF-8. DetectGedcomEncoding returns a TGedcomEncoding
 * holding the chosen charset, the mark length, the declaration as found and a fallback set. A
 * TGedcomLineDecoder is built from a charset or from such an encoding, and it keeps counts across
 * decode calls that Decoding() reports.
 */
#include "genealogy/gedcom/gedcom_charset.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <sstream>
#include <string>

namespace orvane::genealogy {
namespace {

struct DeclarationCase {
    const char* declared;
    // Empty when the name is not recognised; the cases below expect this for an unknown name and
    // for the empty string.
    std::optional<GedcomCharset> charset;
};

void PrintTo(const DeclarationCase& c, std::ostream* os) { *os << testing::PrintToString(c.declared); }

class CharsetFromDeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(CharsetFromDeclarationTest, NamesTheCharset)
{
    EXPECT_EQ(CharsetFromDeclaration(GetParam().declared), GetParam().charset) << GetParam().declared;
}

// The cases show that matching ignores case ("utf-8") and that several names share one set: ANSI,
// IBM WINDOWS, WINDOWS-1252 and ISO-8859-1 all give Windows1252.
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
    // Length in bytes of the byte-order mark that was skipped: 3 for UTF-8, 2 for UTF-16, 0 when
    // there is none.
    std::size_t markLength;
    // The CHAR value as the detector kept it. It is empty when a mark decides the set, when the
    // declaration is unknown, or when it is not a level-1 line of the header.
    std::string declared;
    std::string fallback = "windows-1252";  // the set stray bytes of UTF-8 text are read in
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
    EXPECT_EQ(encoding.declared, expected.declared);
    // The fallback is wrapped in an encoding of its own so that CharsetName can name it. The code
    // page must be copied as well, since a LANG line can pick a page such as windows-1250.
    TGedcomEncoding fallback;
    fallback.charset = encoding.fallback;
    fallback.codePage = encoding.fallbackCodePage;
    EXPECT_EQ(CharsetName(fallback), expected.fallback);
}

const std::string AnselHeader = "0 HEAD\n1 SOUR X\n1 CHAR ANSEL\n0 TRLR\n";

// A mark decides the set, but a declaration still names the fallback (Utf8Mark gives ANSEL).
// Without a mark, zero bytes around "0 H" reveal UTF-16 and their position gives the byte order.
// CHAR counts only at level 1 under HEAD. Unknown, missing or empty input falls back to Utf8, and
// LANG alone sets the fallback (Russian gives windows-1251).
INSTANTIATE_TEST_SUITE_P(
    Files, DetectGedcomEncodingTest,
    ::testing::Values(
        // A mark wins over the declaration, which names the set for bytes that are not UTF-8.
        DetectionCase{"Utf8Mark", "\xEF\xBB\xBF" + AnselHeader, GedcomCharset::Utf8, 3, "", "ANSEL"},
        DetectionCase{"Utf8MarkWithoutDeclaration", "\xEF\xBB\xBF" "0 HEAD\n", GedcomCharset::Utf8, 3, ""},
        DetectionCase{"Utf16LittleEndianMark", std::string("\xFF\xFE" "0\0", 4), GedcomCharset::Utf16LittleEndian, 2, ""},
        DetectionCase{"Utf16BigEndianMark", std::string("\xFE\xFF\0" "0", 4), GedcomCharset::Utf16BigEndian, 2, ""},
        DetectionCase{"Utf16LittleEndianWithoutMark", std::string("0\0 \0H\0", 6), GedcomCharset::Utf16LittleEndian, 0, ""},
        DetectionCase{"Utf16BigEndianWithoutMark", std::string("\0" "0\0 \0H", 6), GedcomCharset::Utf16BigEndian, 0, ""},
        DetectionCase{"DeclaredAnsel", AnselHeader, GedcomCharset::Ansel, 0, "ANSEL"},
        DetectionCase{"DeclaredAnsi", "0 HEAD\r\n1 CHAR ANSI\r\n", GedcomCharset::Windows1252, 0, "ANSI"},
        DetectionCase{"DeclaredIbmPc", "0 HEAD\r1 CHAR IBMPC\r", GedcomCharset::Cp437, 0, "IBMPC"},
        DetectionCase{"DeclaredMacintosh", "0 HEAD\n1 CHAR MACINTOSH\n", GedcomCharset::MacRoman, 0, "MACINTOSH"},
        DetectionCase{"DeclaredUtf8", "0 HEAD\n1 CHAR UTF-8\n", GedcomCharset::Utf8, 0, "UTF-8"},
        DetectionCase{"DeclaredUtf8WithLanguage", "0 HEAD\n1 CHAR UTF-8\n1 LANG Polish\n", GedcomCharset::Utf8, 0,
                      "UTF-8", "windows-1250"},
        DetectionCase{"EightBitFileDeclaredUnicode", "0 HEAD\n1 CHAR UNICODE\n", GedcomCharset::Utf8, 0, "UNICODE"},
        DetectionCase{"DeclarationAfterLongHeaderLines", "0 HEAD\n1 SOUR X\n2 NAME Y\n2 VERS 1\n1 CHAR ANSEL\n",
                      GedcomCharset::Ansel, 0, "ANSEL"},
        DetectionCase{"CharOutsideTheHeaderDoesNotCount", "0 HEAD\n0 @N1@ NOTE\n1 CHAR ANSEL\n", GedcomCharset::Utf8, 0, ""},
        DetectionCase{"CharBelowALevelOneLineDoesNotCount", "0 HEAD\n1 SOUR X\n2 CHAR ANSEL\n", GedcomCharset::Utf8, 0, ""},
        DetectionCase{"UnknownDeclaration", "0 HEAD\n1 CHAR EBCDIC\n", GedcomCharset::Utf8, 0, ""},
        DetectionCase{"NoDeclaration", "0 HEAD\n0 TRLR\n", GedcomCharset::Utf8, 0, ""},
        DetectionCase{"NoDeclarationButALanguage", "0 HEAD\n1 LANG Russian\n", GedcomCharset::Utf8, 0, "", "windows-1251"},
        DetectionCase{"Empty", "", GedcomCharset::Utf8, 0, ""}),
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
        // The numeric charset in the message identifies which entry failed.
        EXPECT_EQ(decoder.decode(entry.line), "M\xC3\xBCller") << static_cast<int>(entry.charset);
    }
}

TEST(GedcomLineDecoder, ReadsOnlyTheBytesOfUtf8TextThatAreNotUtf8InTheFallbackSet)
{
    TGedcomLineDecoder decoder(GedcomCharset::Utf8);
    // One Latin-1 byte among UTF-8 letters: the letters stay, the byte is read as windows-1252.
    EXPECT_EQ(decoder.decode("Krak\xC3\xB3w Ren\xE9"), "Krak\xC3\xB3w Ren\xC3\xA9");
    EXPECT_EQ(decoder.decode("\xC5\x81ukasz \xC3"), "\xC5\x81ukasz \xC3\x83");  // a sequence cut short
    EXPECT_EQ(decoder.decode("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");  // an encoded surrogate
    EXPECT_EQ(decoder.decode("\xEF\xBF\xBD"), "\xEF\xBF\xBD");
    // The five strays are 0xE9 in "Ren", the lone 0xC3, and the three bytes of the encoded
    // surrogate, each read alone as í, no-break space and €. The well-formed U+FFFD is kept and
    // not counted. Unreadable stays 0 because windows-1252 maps every one of these bytes.
    EXPECT_EQ(decoder.Decoding().strays, 5u);
    EXPECT_EQ(decoder.Decoding().unreadable, 0u);

    TGedcomEncoding polish;
    polish.fallback = GedcomCharset::CodePage;
    polish.fallbackCodePage = "windows-1250";
    TGedcomLineDecoder inPolish(polish);
    // The valid UTF-8 Ł and ó pass through unchanged; only the lone 0x9F goes through the code
    // page.
    EXPECT_EQ(inPolish.decode("\xC5\x81\xC3\xB3" "d\x9F"), "\xC5\x81\xC3\xB3" "d\xC5\xBA");  // "Łódź", its ź in windows-1250
}

TEST(GedcomLineDecoder, TellsWhetherEightBitTextIsUtf8)
{
    TGedcomLineDecoder utf8(GedcomCharset::Windows1252);
    utf8.decode("Gr\xC3\xBC" "ber");
    utf8.decode("H\xC3\xA6germann");
    // With an 8-bit charset, the decoder still counts well-formed multi-byte UTF-8 sequences: one
    // per line here, giving 2.
    EXPECT_EQ(utf8.Decoding().utf8Sequences, 2u);
    EXPECT_FALSE(utf8.Decoding().notUtf8);

    TGedcomLineDecoder latin(GedcomCharset::Windows1252);
    latin.decode("Gr\xFC" "ber");
    latin.decode("H\xC3\xA6germann");
    // A single line that is not UTF-8 sets the flag, and the later valid UTF-8 line does not clear
    // it.
    EXPECT_TRUE(latin.Decoding().notUtf8);
}

}  // namespace
}  // namespace orvane::genealogy
