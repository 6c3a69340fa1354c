#include "places/division_words.h"

#include <gtest/gtest.h>

namespace orvane::places {
namespace {

TEST(DivisionWords, ComeOffEitherEndOfADivisionsName)
{
    struct Case {
        const char* name;
        const char* without;
    };
    const Case cases[] = {
        {"Kodiak Island Borough", "Kodiak Island"}, {"Juneau City and Borough", "Juneau"},
        {"County Tipperary", "Tipperary"},          {"Taiyuan Shi", "Taiyuan"},
        {"Kawasaki-shi", "Kawasaki"},               {"Powiat krakowski", "krakowski"},
        {"Département de la Somme", "Somme"},       {"Politischer Bezirk Zell am See", "Zell am See"},
        {"Stockholms län", "Stockholms"},           {"województwo śląskie", "śląskie"},
        {"Jihomoravský kraj", "Jihomoravský"},      {"Kraj Vysočina", "Vysočina"},
        // Nothing to take off, or nothing left after it.
        {"Cook", ""},                               {"County", ""},
        {"Borough", ""},                            {"Countyline", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutDivisionWord(c.name), c.without) << c.name;
}

// Other countries put their own word to a division's name, before or after it; the name left
// is the division's in its own language.
TEST(DivisionWords, ComeOffAPartWrittenWithItsCountrysWord)
{
    struct Case {
        const char* part;
        const char* name;  // empty when the part has no such word
    };
    const Case cases[] = {
        {"Skåne län", "Skåne"},
        {"Stockholms LÄN", "Stockholms"},
        {" Västra Götalands län ", "Västra Götalands"},
        {"woj. śląskie", "śląskie"},
        {"Woj śląskie", "śląskie"},
        {"województwo małopolskie", "małopolskie"},
        {"powiat rybnicki", "rybnicki"},
        {"Landkreis Offenbach", "Offenbach"},
        {"Kanton Bern", "Bern"},
        {"Jihomoravský kraj", "Jihomoravský"},
        {"Akershus fylke", "Akershus"},
        {"Ribe Amt", "Ribe"},
        {"Pest megye", "Pest"},
        {"Uppsala kommun", "Uppsala"},
        // A word alone is a name; so is one written otherwise, or where its country does not put it.
        {"län", ""},
        {"Powiat", ""},
        {"Skåne lan", ""},
        {"Amt Neuhaus", ""},
        {"Kreisfreie Stadt", ""},
        {"Story County", ""},
        {"Rybnik", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutOwnDivisionWord(c.part), c.name) << c.part;
}

TEST(DivisionWords, TellAPartWrittenAsADivision)
{
    for (const char* text : {"Story County", "Story Co.", "story co", "Orleans Parish", "Kodiak Island Borough ",
                             "Story  County\t"})
        EXPECT_TRUE(EndsWithDivisionWord(text)) << text;
    for (const char* text : {"Story", "Story City", "County", "Co.", "Countryside", "Ban Co Town", ""})
        EXPECT_FALSE(EndsWithDivisionWord(text)) << text;
}

}  // namespace
}  // namespace orvane::places

namespace orvane::places {
namespace {

TEST(BuildingWords, TellAPartThatNamesABuildingOrSite)
{
    struct Case {
        const char* written;
        const char* normalised;
        bool namesBuilding;
        bool onlyBuilding;
    };
    const Case cases[] = {
        {"St. Marys Hosp.", "SAINT MARYS HOSP", true, false},
        {"3 Belgrave", "BELGRAVE", true, false},            // a leading house number
        {"12 High St.", "HIGH SAINT", true, false},         // a trailing St. is a street
        {"Barnwell Church", "BARNWELL CHURCH", true, false},
        {"Palace", "PALACE", true, true},
        {"Église", "EGLISE", true, true},
        {"Parish Church", "PARISH CHURCH", true, false},
        {"St. Louis", "SAINT LOUIS", false, false},
        {"Paris 16", "PARIS", false, false},                // a district's number follows the name
        {"Castleford", "CASTLEFORD", false, false},
        {"Saint", "SAINT", false, false},
    };
    for (const auto& c : cases) {
        const TPlacePartBuilding kind = ClassifyPlacePart(c.written, c.normalised);
        EXPECT_EQ(kind.NamesBuilding, c.namesBuilding) << c.written;
        EXPECT_EQ(kind.OnlyBuilding, c.onlyBuilding) << c.written;
    }
    EXPECT_EQ(WithoutDivisionWord("City and County of San Francisco"), "San Francisco");
}

}  // namespace
}  // namespace orvane::places
