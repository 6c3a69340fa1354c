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
        // Letters outside Latin-1, signs and control characters are dropped, not turned into blanks.
        NormalizeCase{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "OD"}, NormalizeCase{"\xC4\x8D" "akovec", "AKOVEC"},
        NormalizeCase{"45\xC2\xB0 N\xC2\xB4", "NORTH"}, NormalizeCase{"a\tb", "AB"},
        NormalizeCase{"Ab\xFF" "c", "ABC"}, NormalizeCase{"3 \xC3\x97 4", ""}),
    case_names::Numbered([](const NormalizeCase& c) { return c.text; }));

}  // namespace
}  // namespace orvane::places
