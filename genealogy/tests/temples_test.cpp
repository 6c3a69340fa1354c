/*
 * Checks the temple table from TempleTable and lookups by code through LookupTemple. One test
 * checks the table's shape: order, code characters, coordinate ranges, how many codes there are of
 * each length, and how two-letter codes pair with longer ones. The others pin exact rows and the
 * rules that decide which texts match a code.
 */
#include "genealogy/temples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace orvane::genealogy {
namespace {

// Casts to unsigned char first, because std::toupper on a negative char value is undefined.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

TEST(Temples, TableIsSortedAndEachShortCodeEqualsALongerCode)
{
    const auto table = TempleTable();
    ASSERT_EQ(table.size(), 183u);
    std::map<std::size_t, int> byLength;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TTemple& temple = table[i];
        SCOPED_TRACE(std::string(temple.Code));
        ++byLength[temple.Code.size()];
        EXPECT_TRUE(std::all_of(temple.Code.begin(), temple.Code.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }));
        if (i > 0) {
            // Strictly increasing after uppercasing, so the order ignores case and no code appears
            // twice.
            EXPECT_LT(upper(table[i - 1].Code), upper(temple.Code));
        }
        EXPECT_FALSE(temple.Name.empty());
        EXPECT_LE(std::abs(temple.Latitude), 900000000);
        EXPECT_LE(std::abs(temple.Longitude), 1800000000);
        EXPECT_TRUE(temple.Latitude != 0 || temple.Longitude != 0);
        // Lookup must return the address of this very entry, not an equal copy.
        EXPECT_EQ(LookupTemple(temple.Code), &temple);
        // Each two-letter code must share its name and coordinates with exactly one longer code,
        // as SL does with SLAKE.
        if (temple.Code.size() == 2) {
            const auto longer = std::count_if(table.begin(), table.end(), [&](const TTemple& other) {
                return other.Code.size() > 2 && other.Name == temple.Name && other.Latitude == temple.Latitude &&
                       other.Longitude == temple.Longitude;
            });
            EXPECT_EQ(longer, 1) << "a two-letter code stands for exactly one longer code";
        }
    }
    // The counts add up to the 183 rows asserted above: 49 + 1 + 6 + 127.
    EXPECT_EQ(byLength, (std::map<std::size_t, int>{{2, 49}, {3, 1}, {4, 6}, {5, 127}}));
}

TEST(Temples, SampleRowsAreExact)
{
    struct Row {
        const char* code;
        const char* name;
        std::int32_t latitude, longitude;
    };
    const Row rows[] = {
        {"ABA", "Aba Nigeria Temple", 51000000, 73499800},
        {"AL", "Cardston Alberta Temple", 491979100, -1133092700},
        {"ALBER", "Cardston Alberta Temple", 491979100, -1133092700},
        {"HKONG", "Hong Kong China Temple", 223403167, 1141773361},
        {"NAUV2", "Nauvoo Illinois (new) Temple", 405508222, -913842417},
        {"NAUVO", "Nauvoo (original) Temple", 405508222, -913842417},
        {"SL", "Salt Lake Temple", 407704722, -1118920417},
        {"SLAKE", "Salt Lake Temple", 407704722, -1118920417},
        {"TORON", "Toronto Ontario, Canada Temple", 437443333, -797461778},
        {"WINTE", "Winter Quarters Nebraska Temple", 413339056, -959662667},
    };
    for (const auto& row : rows) {
        const TTemple* temple = LookupTemple(row.code);
        ASSERT_NE(temple, nullptr) << row.code;
        EXPECT_EQ(temple->Name, row.name);
        EXPECT_EQ(temple->Latitude, row.latitude) << row.code;
        EXPECT_EQ(temple->Longitude, row.longitude) << row.code;
    }
}

TEST(Temples, LookupComparesTheFirstFiveCharactersIgnoringCase)
{
    // "SLAKEX" and "SlAkE City" reach SLAKE through their first five characters. "sl" is whole, so
    // it matches SL.
    const char* matches[] = {"slake", "SLAKEX", "SlAkE City", "sl", "nauv2"};
    for (const char* text : matches)
        EXPECT_NE(LookupTemple(text), nullptr) << text;
    // "SLA" matches no code, and "sl " misses SL because its trailing blank is compared.
    const char* misses[] = {"SLA", "", "S", "SLX", "ZZZZZ", "sl ", "\xff\xff"};
    for (const char* text : misses)
        EXPECT_EQ(LookupTemple(text), nullptr) << text;
}

}  // namespace
}  // namespace orvane::genealogy
