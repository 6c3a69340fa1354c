#include "text/script_words.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

namespace orvane::text {
namespace {

struct WordsCase {
    const char* name;
    const char* text;
    std::size_t words;
    std::size_t unreadable;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ScriptWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ScriptWords, CountTheWordsBeyondAsciiThatDoNotRead)
{
    const TWordsReading reading = ReadWordsOfOneScript(GetParam().text);
    EXPECT_EQ(reading.words, GetParam().words);
    EXPECT_EQ(reading.unreadable, GetParam().unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptWords,
    testing::Values(
        // Names as they are written: words of one script each, ASCII words not counted.
        WordsCase{"Russian", "Иван Васильевич /Петров/ Москва, Россия", 5, 0},
        WordsCase{"Polish", "Stanisław /Wójcik/ Łódź, Chrząszczyżewoszyce", 4, 0},
        WordsCase{"Greek", "Γεώργιος /Παπαδόπουλος/ Άννα Θεσσαλονίκη,", 4, 0},
        WordsCase{"Quotes", "O’Brien «Jean-Luc» Zoë–Anne", 3, 0}, WordsCase{"Ascii", "John /Smith/ 1850", 0, 0},
        // The same bytes read in a set they were not written in.
        WordsCase{"CyrillicAsLatin1", "\u00C8\u00E2\u00E0\u00ED /\u00CF\u00E5\u00F2\u00F0\u00EE\u00E2/", 2, 2},
        WordsCase{"PolishAsWindows1252", "Stanis\u00B3aw \u00A3\u00F3d\u0178, Wi\u0153niewska", 3, 2},
        WordsCase{"GreekAsCyrillic", "\u041C\u0431\u0441\u042F\u0431 \u0410\u0438\u042E\u043D\u0431", 2, 2},
        WordsCase{"LettersOfTwoScripts", "Ива\u03B8 Ivа", 2, 2},
        WordsCase{"ReplacementAndControls", "Ren\uFFFD M\u0081ller Gr\u00FCber", 3, 2},
        // Marks: written apart they compose ("u" and a diaeresis); a mark that composes with
        // nothing on a Latin letter was never written there.
        WordsCase{"DecomposedLetters", "Mu\u0308ller Zo\u0065\u0301", 2, 0},
        WordsCase{"MarksOnAnyLetter", "Wj\u0324cik Brzc\u030Azyszczykiewicz", 2, 2}),
    case_names::ByName());

}  // namespace
}  // namespace orvane::text
