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
        // Nothing to take off, or nothing left after it.
        {"Cook", ""},                               {"County", ""},
        {"Borough", ""},                            {"Countyline", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutDivisionWord(c.name), c.without) << c.name;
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
