// The character set of a GEDCOM file read from where the file names it, and from its bytes when
// the declared set plainly does not fit them; each case a file written in a known set.
#include "fixtures/genealogy/code_page_gedcom.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"
#include "testing/case_names.h"
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using fixtures::TCodePageGedcom;
using People = std::vector<std::pair<std::string, std::string>>;

const People Russians{{"Иван Васильевич /Петров/", "Москва, Россия"},
                      {"Мария Ивановна /Петрова/", "Санкт-Петербург, Россия"},
                      {"Алексей Николаевич /Смирнов/", "Тверь, Тверская губерния"},
                      {"Екатерина Сергеевна /Смирнова/", "Новгород, Россия"},
                      {"Анна Павловна /Кузнецова/", "Москва, Россия"}};
const People Poles{{"Stanisław /Wójcik/", "Łódź, Polska"},
                   {"Zofia /Wiśniewska/", "Kraków, Polska"},
                   {"Grzegorz /Brzęczyszczykiewicz/", "Chrząszczyżewoszyce, Polska"}};
const People Germans{{"René /Müller/", "Zürich, Schweiz"}, {"Jürgen /Köhler/", "Köln, Deutschland"}};

struct CodePageCase {
    const char* name;
    TCodePageGedcom file;
    People expected;            // the names and places as read
    std::string warning;        // a part of the one warning expected; empty: no warning
    std::string secondWarning;  // another part of it
};

void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.name; }

class GedcomCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(GedcomCodePages, AreReadAsTheFileNamesThemOrAsItsBytesShow)
{
    const CodePageCase& c = GetParam();
    std::istringstream input(fixtures::CodePageGedcom(c.file));
    TGenDatabase database;
    TGedcomReader reader(database);
    ASSERT_TRUE(reader.ReadStream(input)) << reader.ErrorMessage();
    People read;
    for (std::size_t i = 0; i < database.Individuals.GetCount(); ++i) {
        const TGenIndiv* person = database.Individuals.GetItem(i);
        const TGenEvent* birth = person->Events.GetItem(0);
        read.emplace_back(person->GetGivenNames() + " /" + person->GetSurnameText() + "/", birth->Place->GetFullName());
    }
    EXPECT_EQ(read, c.expected);
    if (c.warning.empty()) {
        EXPECT_TRUE(reader.Warnings().empty()) << reader.Warnings().front();
    } else {
        ASSERT_EQ(reader.Warnings().size(), 1u);
        EXPECT_NE(reader.Warnings()[0].find(c.warning), std::string::npos) << reader.Warnings()[0];
        EXPECT_NE(reader.Warnings()[0].find(c.secondWarning), std::string::npos) << reader.Warnings()[0];
    }
}

// What the windows-1252 reading of names written in another set gives: garbled, as a file that
// declares windows-1252 and holds other bytes is never second-guessed.
People AsWindows1252(const People& people, const char* writtenIn)
{
    const auto reread = [writtenIn](const std::string& text) {
        return text::windows1252ToUtf8(fixtures::CodePageText(text, writtenIn));
    };
    People garbled;
    for (const auto& [name, place] : people)
        garbled.emplace_back(reread(name), reread(place));
    return garbled;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GedcomCodePages,
    ::testing::Values(
        // The file names the code page.
        CodePageCase{"VersUnderCharAnsi", {"ANSI", "1250", "", "windows-1250", Poles}, Poles, "", ""},
        CodePageCase{"LangOfTheHeader", {"ANSI", "", "Russian", "windows-1251", Russians}, Russians, "", ""},
        CodePageCase{"CharWindows1251", {"WINDOWS-1251", "", "", "windows-1251", Russians}, Russians, "", ""},
        CodePageCase{"CharCp1251", {"CP1251", "", "", "windows-1251", Russians}, Russians, "", ""},
        CodePageCase{"CharIso8859Part2", {"ISO-8859-2", "", "", "ISO-8859-2", Poles}, Poles, "", ""},
        CodePageCase{"VersBeforeLang", {"ANSI", "1251", "Polish", "windows-1251", Russians}, Russians, "", ""},
        // The declared set does not fit the bytes: the detector names the set.
        CodePageCase{"AnselHoldingWindows1251", {"ANSEL", "", "", "windows-1251", Russians}, Russians,
                     "The file says its text is ANSEL, but ", "its text was read as windows-1251"},
        CodePageCase{"Utf8HoldingWindows1251", {"UTF-8", "", "", "windows-1251", Russians}, Russians,
                     "The file says its text is UTF-8, but ", "its text was read as windows-1251"},
        CodePageCase{"NoDeclarationHoldingWindows1251", {"", "", "", "windows-1251", Russians}, Russians,
                     "The file does not say which character set its text is in", "read as windows-1251"},
        CodePageCase{"AnselHoldingUtf8", {"ANSEL", "", "", "UTF-8", Poles}, Poles, "says its text is ANSEL",
                     "read as UTF-8"},
        // A file whose bytes fit its declaration is never second-guessed.
        CodePageCase{"AnselThatFits", {"ANSEL", "", "", "ANSEL", Germans}, Germans, "", ""},
        CodePageCase{"AnsiHoldingCyrillic", {"ANSI", "", "", "windows-1251", Russians},
                     AsWindows1252(Russians, "windows-1251"), "", ""},
        // Too little text for the detector to be sure: the declared set stays, and the loss is
        // counted.
        CodePageCase{"AnselWithUndefinedBytes",
                     {"ANSEL", "", "", "windows-1251", {{"КРУТ /ЛУЧ/", "Kyiv"}}},
                     {{"\uFFFD\uFFFD\uFFFD\uFFFD /\uFFFD\uFFFD\uFFFD/", "Kyiv"}},
                     "7 characters of the file do not read in its character set (ANSEL)",
                     "the first on line 8"}),
    case_names::ByName());

}  // namespace
}  // namespace orvane::genealogy
