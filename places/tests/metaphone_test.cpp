#include "places/metaphone.h"

#include <gtest/gtest.h>

namespace orvane::places {
namespace {

struct KeyCase {
    std::string_view word;
    std::string_view key;
};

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
                    KeyCase{"M\xC3\xBCller", "MLR"}, KeyCase{"new york", "NYRK"}));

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
