#include "places/letter_fold.h"
#include "places/place_text.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

namespace orvane::places {
namespace {

struct SplitCase {
    std::string_view text;
    char separator;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " split at '" << c.separator << "'";
}

class SplittingText : public testing::TestWithParam<SplitCase> {};

TEST_P(SplittingText, KeepsInnerEmptyPiecesAndNothingAfterATrailingSeparator)
{
    EXPECT_EQ(SplitText(GetParam().text, GetParam().separator), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplittingText,
    testing::Values(SplitCase{"", ',', {}}, SplitCase{"Paris", ',', {"Paris"}},
                    SplitCase{" Springfield , Illinois\t", ',', {"Springfield", "Illinois"}},
                    SplitCase{",Paris", ',', {"", "Paris"}}, SplitCase{"a,,b", ',', {"a", "", "b"}},
                    SplitCase{"a,", ',', {"a"}}, SplitCase{",", ',', {""}}, SplitCase{"a ,\t", ',', {"a", ""}},
                    SplitCase{"Salt  Lake", ' ', {"Salt", "", "Lake"}}),
    case_names::Numbered([](const SplitCase& c) { return c.text; }));

struct NormalizeCase {
    std::string_view text;
    std::string_view normalized;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class NormalizingPlaceText : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizingPlaceText, GivesTheFormTheWordIndexHolds)
{
    EXPECT_EQ(NormalizePlaceText(GetParam().text), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizingPlaceText,
    testing::Values(
        NormalizeCase{"", ""}, NormalizeCase{"the", ""}, NormalizeCase{"St. Louis", "SAINT LOUIS"},
        NormalizeCase{"Ft Wayne", "FORT WAYNE"}, NormalizeCase{"N Platte", "NORTH PLATTE"},
        NormalizeCase{"Mt  Vernon", "MOUNT VERNON"}, NormalizeCase{"Black & White Twp", "BLACK AND WHITE TOWNSHIP"},
        NormalizeCase{"Salt Lake City", "SALT LAKE"}, NormalizeCase{"City", "CITY"}, NormalizeCase{"Ban Co", "BAN CO"},
        NormalizeCase{"Washington Co.", "WASHINGTON"}, NormalizeCase{"Cook County", "COOK"},
        NormalizeCase{"East Parish", "EAST PARISH"}, NormalizeCase{"Orleans Parish", "ORLEANS"},
        NormalizeCase{"Probably near the Springfield", "SPRINGFIELD"},
        NormalizeCase{"Springfield of the Hills", "SPRINGFIELD OF HILLS"}, NormalizeCase{"1st Avenue", "SAINT AVENUE"},
        NormalizeCase{"M\xC3\xBCller-Thurgau", "MULLER THURGAU"}, NormalizeCase{"\xC3\x86r\xC3\xB8", "AERO"},
        NormalizeCase{"\xC3\x9Eingvellir", "THINGVELLIR"}, NormalizeCase{"Stra\xC3\x9F" "e", "STRABE"},
        NormalizeCase{"Ni\xC3\xB1o/\xC3\x87" "a\xC3\xA7" "a", "NINO CACA"},
        // Parentheses remove what they hold; a word an unclosed "(" interrupts is kept.
        NormalizeCase{"Springfield (old)", "SPRINGFIELD"}, NormalizeCase{"London(England", "LONDON"},
        NormalizeCase{"Salt Lake City(Utah", "SALT LAKE"}, NormalizeCase{"(England", ""},
        NormalizeCase{"Bath (Somerset) Abbey", "BATH ABBEY"},
        // Letters beyond Latin-1 lose their accents, hooks and strokes; ligatures come apart.
        NormalizeCase{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "LODZ"}, NormalizeCase{"\xC4\x8D" "akovec", "CAKOVEC"},
        NormalizeCase{"\xC4\x90\xC3\xA0 N\xE1\xBA\xB5ng", "DA NANG"},
        NormalizeCase{"H\xE1\xBA\xA3i Ph\xC3\xB2ng", "HAI PHONG"},
        NormalizeCase{"Ia\xC8\x99i", "IASI"}, NormalizeCase{"\xC5\x9E" "anl\xC4\xB1urfa", "SANLIURFA"},
        NormalizeCase{"\xC5\x92uvre", "OEUVRE"}, NormalizeCase{"\xEF\xAC\x81ve", "FIVE"},
        NormalizeCase{"\xC6\x8A" "amaturu", "DAMATURU"}, NormalizeCase{"G\xC9\x99nc\xC9\x99", "GANCA"},
        // Dashes and spaces of any kind separate words.
        NormalizeCase{"Baden\xE2\x80\x91" "Baden", "BADEN BADEN"}, NormalizeCase{"Le\xE2\x80\x83Havre", "LE HAVRE"},
        // Letters of other scripts, signs and control characters are dropped, not turned into blanks.
        NormalizeCase{"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", ""}, NormalizeCase{"Ky\xD1\x97v", "KYV"},
        NormalizeCase{"45\xC2\xB0 N\xC2\xB4", "NORTH"}, NormalizeCase{"a\tb", "AB"},
        NormalizeCase{"Ab\xFF" "c", "ABC"}, NormalizeCase{"3 \xC3\x97 4", ""},
        NormalizeCase{"\xE2\x84\x96 5", "NO"}, NormalizeCase{"a\xCC\x81" "b", "AB"}),
    case_names::Numbered([](const NormalizeCase& c) { return c.text; }));

// A text names a place letter for letter, only once letters are folded, or otherwise (by another
// of its names, or with words left out), whatever the case and the signs between the words.
TEST(LetterForLetter, TellsANameMetOnlyOnceLettersAreFolded)
{
    struct Case {
        const char* written;
        const char* name;
        bool onlyFolded;
    };
    const Case cases[] = {
        {"Canada", "Cañada", true},
        {"Canada", "La Cañada", true},  // a word of the name left out, as the index holds its words
        {"Canada", "Cañada de Calatrava", true},
        {"Canada", "Canada", false},
        {"CANADA", "Canada", false},
        {"Quebec", "Québec", true},
        {"Québec", "Quebec", true},
        {"Lodz", "Łódź", true},
        {"Malmo", "Malmö", true},
        {"MALMÖ", "Malmö", false},
        {"Zu\xCC\x88rich", "Zürich", false},  // the same letter, its mark apart
        {"Mexico", "Mexico City", false},
        {"Deutschland", "Germany", false},
        {"Saint Louis", "St. Louis", false},  // another word, not other letters
        {"Straße", "Strasse", false},  // folding the case already makes them one
        {"England (United Kingdom)", "England", false},
        {"Cañada (Spain)", "Canada", true},
        {"", "Canada", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetsOnlyFolded(c.written, c.name), c.onlyFolded) << c.written << " / " << c.name;
    EXPECT_EQ(WrittenWords("Skåne LÄN"), (std::vector<std::u32string>{U"skåne", U"län"}));
    EXPECT_EQ(WrittenWords("woj. śląskie"), (std::vector<std::u32string>{U"woj", U"śląskie"}));
    EXPECT_EQ(WrittenWords(" - ? - "), std::vector<std::u32string>{});
}

}  // namespace
}  // namespace orvane::places
