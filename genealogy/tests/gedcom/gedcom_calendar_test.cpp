#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>

#include "genealogy/gedcom/day_numbers.h"
#include "genealogy/gedcom/french_republican_calendar.h"
#include "genealogy/gedcom/hebrew_calendar.h"
#include "testing/case_names.h"

namespace orvane::genealogy {
namespace {

enum class Calendar { Hebrew, FrenchRepublican };

struct ConversionCase {
    Calendar calendar;
    int year;
    const char* month;
    int day;
    std::optional<TGregorianDate> gregorian;  // nothing: the date does not exist
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.day << ' ' << c.month << ' ' << c.year; }

class CalendarConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CalendarConversions, GiveTheGregorianDay)
{
    const ConversionCase& c = GetParam();
    const auto span = c.calendar == Calendar::Hebrew
                          ? HebrewDateSpan(c.year, HebrewMonthOfCode(c.month), c.day)
                          : FrenchRepublicanDateSpan(c.year, FrenchRepublicanMonthOfCode(c.month), c.day);
    ASSERT_EQ(span.has_value(), c.gregorian.has_value());
    if (!span)
        return;
    EXPECT_EQ(span->First, span->Last);
    EXPECT_EQ(GregorianDateOfDayNumber(span->First), *c.gregorian);
}

using enum Calendar;
INSTANTIATE_TEST_SUITE_P(
    KnownDays, CalendarConversions,
    ::testing::Values(
        // New year, the Day of Atonement, Hanukkah and Passover of 5784, a leap year of 383 days.
        ConversionCase{Hebrew, 5784, "TSH", 1, TGregorianDate{2023, 9, 16}},
        ConversionCase{Hebrew, 5784, "TSH", 10, TGregorianDate{2023, 9, 25}},
        ConversionCase{Hebrew, 5784, "KSL", 25, TGregorianDate{2023, 12, 8}},
        ConversionCase{Hebrew, 5784, "NSN", 15, TGregorianDate{2024, 4, 23}},
        ConversionCase{Hebrew, 5785, "TSH", 1, TGregorianDate{2024, 10, 3}},
        // The leap month: ADR is Adar I in a leap year and Adar in a common one; ADS, Adar II,
        // comes only in a leap year. Purim is the 14th of the last Adar.
        ConversionCase{Hebrew, 5784, "ADS", 14, TGregorianDate{2024, 3, 24}},
        ConversionCase{Hebrew, 5784, "ADR", 14, TGregorianDate{2024, 2, 23}},
        ConversionCase{Hebrew, 5784, "ADR", 30, TGregorianDate{2024, 3, 10}},
        ConversionCase{Hebrew, 5783, "ADR", 14, TGregorianDate{2023, 3, 7}},
        ConversionCase{Hebrew, 5783, "ADS", 14, std::nullopt}, ConversionCase{Hebrew, 5783, "ADR", 30, std::nullopt},
        // A short Kislev and Heshvan in 5784; days that no month has.
        ConversionCase{Hebrew, 5784, "KSL", 30, std::nullopt}, ConversionCase{Hebrew, 5784, "CSH", 30, std::nullopt},
        ConversionCase{Hebrew, 5784, "TVT", 30, std::nullopt}, ConversionCase{Hebrew, 5784, "TSH", 31, std::nullopt},
        ConversionCase{Hebrew, 5784, "XYZ", 1, std::nullopt}, ConversionCase{Hebrew, 0, "TSH", 1, std::nullopt},
        // The first day of the Republic, the coup of 18 Brumaire VIII, 9 Thermidor II, the
        // sixth complementary day of the sextile year III and the calendar's last day.
        ConversionCase{FrenchRepublican, 1, "VEND", 1, TGregorianDate{1792, 9, 22}},
        ConversionCase{FrenchRepublican, 8, "BRUM", 18, TGregorianDate{1799, 11, 9}},
        ConversionCase{FrenchRepublican, 2, "THER", 9, TGregorianDate{1794, 7, 27}},
        ConversionCase{FrenchRepublican, 3, "COMP", 6, TGregorianDate{1795, 9, 22}},
        ConversionCase{FrenchRepublican, 4, "VEND", 1, TGregorianDate{1795, 9, 23}},
        ConversionCase{FrenchRepublican, 14, "NIVO", 10, TGregorianDate{1805, 12, 31}},
        ConversionCase{FrenchRepublican, 4, "COMP", 6, std::nullopt},
        ConversionCase{FrenchRepublican, 8, "BRUM", 31, std::nullopt},
        ConversionCase{FrenchRepublican, 0, "VEND", 1, std::nullopt}),
    case_names::Numbered([](const ConversionCase& c) {
        return std::to_string(c.day) + ' ' + c.month + ' ' + std::to_string(c.year);
    }));

TEST(CalendarSpans, CoverTheWholeMonthOrYear)
{
    // 5784 has 383 days; its Nisan runs from 9 April to 8 May 2024.
    const auto year = HebrewDateSpan(5784, 0, 0);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->Last - year->First + 1, 383);
    const auto nisan = HebrewDateSpan(5784, HebrewMonthOfCode("NSN"), 0);
    ASSERT_TRUE(nisan);
    EXPECT_EQ(GregorianDateOfDayNumber(nisan->First), (TGregorianDate{2024, 4, 9}));
    EXPECT_EQ(GregorianDateOfDayNumber(nisan->Last), (TGregorianDate{2024, 5, 8}));
    // A sextile year has 366 days, the others 365.
    const auto sextile = FrenchRepublicanDateSpan(3, 0, 0);
    const auto common = FrenchRepublicanDateSpan(4, 0, 0);
    ASSERT_TRUE(sextile && common);
    EXPECT_EQ(sextile->Last - sextile->First + 1, 366);
    EXPECT_EQ(common->Last - common->First + 1, 365);
    EXPECT_EQ(common->First, sextile->Last + 1);
    // Every Hebrew year runs into the next without a gap.
    for (int y = 5000; y < 5800; ++y)
        ASSERT_EQ(HebrewDateSpan(y, 0, 0)->Last + 1, HebrewDateSpan(y + 1, 0, 0)->First) << y;
}

TEST(GregorianDayNumbers, CountWithoutAYearZero)
{
    EXPECT_EQ(DayNumberOfGregorianDate({1, 1, 1}), 1);
    EXPECT_EQ(GregorianDateOfDayNumber(0), (TGregorianDate{-1, 12, 31}));
    EXPECT_EQ(GregorianDateOfDayNumber(1), (TGregorianDate{1, 1, 1}));
    // 1 BC was a leap year of the calendar taken back.
    EXPECT_EQ(DayNumberOfGregorianDate({1, 1, 1}) - DayNumberOfGregorianDate({-1, 1, 1}), 366);
    std::mt19937 random(44);
    std::uniform_int_distribution<std::int64_t> days(-4'000'000, 1'200'000);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t day = days(random);
        const TGregorianDate date = GregorianDateOfDayNumber(day);
        ASSERT_NE(date.Year, 0);
        ASSERT_EQ(DayNumberOfGregorianDate(date), day) << date.Year << '-' << date.Month << '-' << date.Day;
        const TGregorianDate next = GregorianDateOfDayNumber(day + 1);
        if (next.Day == 1)
            ASSERT_GE(date.Day, 28) << day;
        else
            ASSERT_EQ(next.Day, date.Day + 1) << day;
    }
}

}  // namespace
}  // namespace orvane::genealogy
