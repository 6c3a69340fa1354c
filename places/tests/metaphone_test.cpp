#include "places/metaphone.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

namespace orvane::places {
namespace {

struct KeyCase {
    std::string_view word;
    std::string_view key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << testing::PrintToString(c.word); }

class MetaphoneKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(MetaphoneKeys, MatchTheKeysStoredInTheGazetteer)
{
    EXPECT_EQ(MetaphoneKey(GetParam().word, 6), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Words, MetaphoneKeys,
    testing::Values(KeyCase{"Smith", "SM0"}, KeyCase{"Thomas", "0MS"}, KeyCase{"Aaron", "ARN"},
                    KeyCase{"O'Brien", "OBRN"}, KeyCase{"Walter", "LTR"}, KeyCase{"Phillips", "FLS"},
                    KeyCase{"Dick", "TKK"}, KeyCase{"Night", "NKT"}, KeyCase{"Garrett", "KRT"},
                    KeyCase{"Knight", "NKNKT"}, KeyCase{"Pneumonia", "NPNMN"}, KeyCase{"Chicago", "XK"},
                    // Nothing but ASCII letters counts: digits, marks and accented letters drop.
                    KeyCase{"", ""}, KeyCase{"1234 ,.-", ""}, KeyCase{"\xC3\x89\xC3\xA9", ""},
                    KeyCase{"M\xC3\xBCller", "MLR"}, KeyCase{"new york", "NYRK"},
                    // Worked by hand through the rule table, one condition or quirk each:
                    KeyCase{"Sign", "SN"},        // G silent before a final N
                    KeyCase{"Schmidt", "SXMTT"},  // H silent after S two places back; hits re-ordered
                    KeyCase{"Science", "SSN"},    // the first C wins the group, the second adds nothing
                    KeyCase{"Dumb", "TMB"},       // B after M is kept only before the end
                    KeyCase{"Gnat", "NKNT"},      // GN at the start and G on its own both hit
                    KeyCase{"Xavier", "SFR"},     // X at the start
                    KeyCase{"White", "WT"},       // WH at the start, W silent, empty hits
                    KeyCase{"Edge", "EJ"},        // DGE; G between D and E; first letter put in front
                    KeyCase{"Hugh", "K"},         // silent H at both ends still counts as a hit at 1
                    KeyCase{"Kathy", "K0"},       // TH, and the H after it is not silent by its rule
                    KeyCase{"Egg", "EG"}),
    case_names::Numbered([](const KeyCase& c) { return c.word; }));       // doubled G kept, but only the first G hits

TEST(MetaphoneKey, TheLengthArgumentNeverShortensTheKey)
{
    const std::string_view word = "Constantinopolitanische Mitteilungen";
    const std::string key = MetaphoneKey(word, 20);
    EXPECT_GT(key.size(), 6u);
    for (const int maxLength : {0, 1, 6, 100})
        EXPECT_EQ(MetaphoneKey(word, maxLength), key);
}

}  // namespace
}  // namespace orvane::places
