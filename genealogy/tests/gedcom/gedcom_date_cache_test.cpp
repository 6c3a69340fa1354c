#include "genealogy/gedcom/gedcom_date_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

// Texts that differ only at their ends, or only in their length, and texts on both sides of
// the length kept in the table's slots; then enough dates to make the table grow many times.
std::vector<std::string> DateTexts()
{
    std::vector<std::string> texts{"", "1850", "185", "1850 ", " 1850", "ABT 1850", "ABT 1851",
                                   "5/1/1900", "1 JAN 1700 (text)", "FOO 1900", std::string("1850\0x", 6)};
    const std::string longest = "INT 1850 (" + std::string(TGedcomDateCache::InlineText - 11, 'x') + ")";
    EXPECT_EQ(longest.size(), TGedcomDateCache::InlineText);
    texts.push_back(longest);
    texts.push_back(longest.substr(0, longest.size() - 1) + "y)");
    texts.push_back(longest + " ");
    texts.push_back(longest + "  ");
    texts.push_back("INT ABT 5 MAR 1850 (" + std::string(200, 'z') + ")");
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int year = 1700; year < 1710; ++year)
        for (const char* month : months)
            for (int day = 1; day <= 28; ++day)
                texts.push_back(std::to_string(day) + " " + month + " " + std::to_string(year));
    return texts;
}

void ExpectSameDate(const TGedcomDate& found, const TGedcomDate& read, const std::string& text)
{
    EXPECT_EQ(found.Date, read.Date) << '"' << text << '"';
    EXPECT_EQ(found.FullyRead, read.FullyRead) << '"' << text << '"';
}

TEST(GedcomDateCache, GivesEveryTextTheDateItsReadingGives)
{
    for (const DateOrder order : {DateOrder::DayMonth, DateOrder::MonthDay}) {
        TGedcomDateCache cache(order);
        std::vector<std::string> texts = DateTexts();
        for (const std::string& text : texts)
            ExpectSameDate(cache.Find(text), ReadGedcomDate(text, order), text);
        // Asked again in another order, after the table grew past where most were put.
        std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
        for (const std::string& text : texts)
            ExpectSameDate(cache.Find(text), ReadGedcomDate(text, order), text);
    }
}

// Plain dates are read without the table; texts in other forms fill it, through many growths.
TEST(GedcomDateCache, KeepsDatesOfEveryOtherFormThroughItsGrowth)
{
    std::vector<std::string> texts;
    for (int year = 1700; year < 1720; ++year)
        for (const char* form : {"abt %d", "%d-%d", "BET %d AND 1800", "1 Jan %d", "Abt. %d", "%d/01"}) {
            char text[64];
            std::snprintf(text, sizeof text, form, year, year + 3);
            texts.emplace_back(text);
        }
    for (int day = 1; day <= 31; ++day)
        for (const char* month : {"jan", "Mar", "JUNE", "September"})
            texts.push_back(std::to_string(day) + " " + month + " 1900");
    for (const std::string& text : texts)
        EXPECT_FALSE(ReadPlainGedcomDate(text).has_value()) << text;
    TGedcomDateCache cache(DateOrder::DayMonth);
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts)
            ExpectSameDate(cache.Find(text), ReadGedcomDate(text, DateOrder::DayMonth), text);
        std::shuffle(texts.begin(), texts.end(), std::mt19937(11));
    }
}

}  // namespace
}  // namespace orvane::genealogy
