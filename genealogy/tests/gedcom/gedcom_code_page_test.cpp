// The character set of a GEDCOM file read from where the file names it, and from its bytes when
// the declared set plainly does not fit them; each case a file written in a known set and
// imported as the import wizard and `orvtool import` import it.
#include "fixtures/genealogy/code_page_gedcom.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"
#include "genealogy/tests/import_test_support.h"
#include "testing/case_names.h"
#include "text/ansel.h"
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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
const People Greeks{{"Γεώργιος /Παπαδόπουλος/", "Αθήνα, Ελλάδα"},
                    {"Μαρία /Παπαδοπούλου/", "Θεσσαλονίκη, Ελλάδα"},
                    {"Νικόλαος /Γεωργίου/", "Πάτρα, Ελλάδα"},
                    {"Άννα /Ιωάννου/", "Ηράκλειο, Κρήτη"},
                    {"Ελένη /Κωνσταντίνου/", "Λάρισα, Ελλάδα"}};
// Letters that windows-1252 holds, and letters only UTF-8 of these sets holds.
const People Europeans{{"Łukasz /Grüber/", "Kraków, Polska"},
                       {"Søren /Hægermann/", "Århus, Danmark"},
                       {"François /Lefèvre/", "Besançon, France"},
                       {"Dvořák /Antonín/", "Nelahozeves, Česko"}};

// The French people whose names a file writes in windows-1252 among UTF-8 text: one letter
// beyond ASCII each.
People French(std::size_t count)
{
    People people;
    for (std::size_t i = 0; i < count; ++i)
        people.emplace_back(i % 2 == 0 ? "René /Dubois/" : "Zoé /Martin/", "Paris, France");
    return people;
}

// Names the ANSEL writer of the fixtures can write.
const People Swedes{{"Ölund /Über/", "Öland, Sverige"}};
const People AnselPeople{{"Søren /Møller/", "Løkken, Danmark"}, {"Zoé /Lefébure/", "Rouen, France"}};

People operator+(People first, const People& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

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
    testing_support::ScratchFolder folder;
    const std::string path = folder / "people.ged";
    std::ofstream(path, std::ios::binary) << fixtures::CodePageGedcom(c.file);
    const testing_support::Imported imported(path, GenReaderClass<TGedcomReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    People read;
    for (std::size_t i = 0; i < imported.database.Individuals.GetCount(); ++i) {
        const TGenIndiv* person = imported.database.Individuals.GetItem(i);
        const TGenEvent* birth = person->Events.GetItem(0);
        read.emplace_back(person->GetGivenNames() + " /" + person->GetSurnameText() + "/", birth->Place->GetFullName());
    }
    EXPECT_EQ(read, c.expected);
    const std::vector<std::string>& warnings = imported.warnings();
    if (c.warning.empty()) {
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
        ASSERT_EQ(warnings.size(), 1u) << testing_support::WarningLines(imported);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.secondWarning), std::string::npos) << warnings[0];
    }
}

// What reading names written in one set as another gives: garbled.
template <typename Reading>
People Misread(const People& people, const char* writtenIn, Reading read)
{
    People garbled;
    for (const auto& [name, place] : people)
        garbled.emplace_back(read(fixtures::CodePageText(name, writtenIn)), read(fixtures::CodePageText(place, writtenIn)));
    return garbled;
}

People AsAnsel(const People& people, const char* writtenIn)
{
    return Misread(people, writtenIn, [](const std::string& bytes) { return text::anselToUtf8(bytes); });
}

// A file that declares windows-1252 and holds other bytes is never second-guessed.
People AsWindows1252(const People& people, const char* writtenIn)
{
    return Misread(people, writtenIn, [](const std::string& bytes) { return text::windows1252ToUtf8(bytes); });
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
        CodePageCase{"AnselHoldingUtf8", {"ANSEL", "", "", "UTF-8", Poles}, Poles,
                     "The file says its text is ANSEL, but its text is UTF-8", "it was read as UTF-8."},
        // UTF-8 with stray bytes of windows-1252: every UTF-8 character stays, only the stray
        // bytes are read in windows-1252, and their count and first line are told.
        CodePageCase{"Utf8DeclaredWithoutStrays", {"UTF-8", "", "", "UTF-8", Europeans}, Europeans, "", ""},
        CodePageCase{"Utf8DeclaredWithOneStray", {"UTF-8", "", "", "UTF-8", French(1) + Europeans, false, 1},
                     French(1) + Europeans, "The file says its text is UTF-8, but 1 byte of it is not UTF-8 (on line 8)",
                     ": it was read as windows-1252, the rest of the text as UTF-8."},
        CodePageCase{"Utf8DeclaredWithFiftyStrays", {"UTF-8", "", "", "UTF-8", French(50) + Europeans, false, 50},
                     French(50) + Europeans,
                     "The file says its text is UTF-8, but 50 bytes of it are not UTF-8 (the first on line 8)",
                     ": they were read as windows-1252, the rest of the text as UTF-8."},
        CodePageCase{"Utf8MarkWithoutStrays", {"", "", "", "UTF-8", Europeans, true}, Europeans, "", ""},
        CodePageCase{"Utf8MarkWithOneStrayFirst", {"", "", "", "UTF-8", French(1) + Europeans, true, 1},
                     French(1) + Europeans,
                     "The file's byte-order mark says its text is UTF-8, but 1 byte of it is not UTF-8 (on line 7)",
                     "it was read as windows-1252, the rest of the text as UTF-8."},
        CodePageCase{"Utf8MarkWithFiftyStrays", {"ANSI", "", "", "UTF-8", French(50) + Europeans, true, 50},
                     French(50) + Europeans,
                     "The file's byte-order mark says its text is UTF-8, but 50 bytes of it are not UTF-8 (the first "
                     "on line 8)",
                     "they were read as windows-1252, the rest of the text as UTF-8."},
        CodePageCase{"Utf8UndeclaredWithoutStrays", {"", "", "", "UTF-8", Europeans}, Europeans, "", ""},
        CodePageCase{"Utf8UndeclaredWithOneStray", {"", "", "", "UTF-8", French(1) + Europeans, false, 1},
                     French(1) + Europeans,
                     "The file does not say which character set its text is in; its text is UTF-8 but for 1 byte "
                     "(on line 7)",
                     "which was read as windows-1252."},
        CodePageCase{"Utf8UndeclaredWithFiftyStrays", {"", "", "", "UTF-8", French(50) + Europeans, false, 50},
                     French(50) + Europeans,
                     "its text is UTF-8 but for 50 bytes (the first on line 7)", "which were read as windows-1252."},
        // The stray bytes are read in the set the header names beside UTF-8.
        CodePageCase{"Utf8WithPolishStraysAndLang",
                     {"UTF-8", "", "Polish", "UTF-8", Poles + Europeans, false, 1, "windows-1250"}, Poles + Europeans,
                     "The file says its text is UTF-8, but 5 bytes of it are not UTF-8 (the first on line 9)",
                     "they were read as windows-1250, the rest of the text as UTF-8."},
        // A false 8-bit declaration over UTF-8 text: UTF-8, with a warning naming the declaration.
        CodePageCase{"AnsiOverUtf8", {"ANSI", "", "", "UTF-8", Europeans}, Europeans,
                     "The file says its text is ANSI, but its text is UTF-8", "it was read as UTF-8."},
        CodePageCase{"IbmPcOverUtf8", {"IBMPC", "", "", "UTF-8", Europeans}, Europeans,
                     "The file says its text is IBMPC, but its text is UTF-8", "it was read as UTF-8."},
        CodePageCase{"MacintoshOverUtf8", {"MACINTOSH", "", "", "UTF-8", Greeks}, Greeks,
                     "The file says its text is MACINTOSH, but its text is UTF-8", "it was read as UTF-8."},
        CodePageCase{"NoCharOverUtf8", {"", "", "", "UTF-8", Europeans}, Europeans, "", ""},
        // ANSEL over a Windows code page of another script: the set under which the names read as
        // words of one script, among those the detector and the LANG lines name.
        CodePageCase{"AnselHoldingWindows1250", {"ANSEL", "", "", "windows-1250", Poles}, Poles,
                     "The file says its text is ANSEL, but ",
                     "its text was read as windows-1250, under which its names read as words of one script."},
        CodePageCase{"AnselHoldingWindows1253", {"ANSEL", "", "", "windows-1253", Greeks}, Greeks,
                     "The file says its text is ANSEL, but ",
                     "its text was read as windows-1253, under which its names read as words of one script."},
        CodePageCase{"AnselWithLangHoldingWindows1253", {"ANSEL", "", "Greek", "windows-1253", Greeks}, Greeks,
                     "The file says its text is ANSEL, but ", "its text was read as windows-1253"},
        // A file whose bytes fit its declaration is never second-guessed.
        CodePageCase{"AnselThatFits", {"ANSEL", "", "", "ANSEL", Germans}, Germans, "", ""},
        // ... and one with a few bytes of another set keeps its set, and counts what it lost.
        CodePageCase{"AnselWithStrayWindowsBytes",
                     {"ANSEL", "", "", "ANSEL", Swedes + Germans + AnselPeople, false, 1},
                     AsAnsel(Swedes, "windows-1252") + Germans + AnselPeople,
                     "3 characters of the file do not read in its character set (ANSEL)", "the first on line 8."},
        CodePageCase{"AnsiHoldingCyrillic", {"ANSI", "", "", "windows-1251", Russians},
                     AsWindows1252(Russians, "windows-1251"), "", ""},
        // ... even when two of its bytes happen to form a UTF-8 character ("Пё" is U+03F8).
        CodePageCase{"AnsiHoldingCyrillicWithAUtf8Pair", {"ANSI", "", "", "windows-1251", People{{"Пётр /Орлов/", "Омск"}}},
                     AsWindows1252(People{{"Пётр /Орлов/", "Омск"}}, "windows-1251"), "", ""},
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
