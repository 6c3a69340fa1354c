/*
 * Tests how locale formats are found and used. It covers the date order read from a strftime
 * format, the formats of a named locale, and the program-wide setting with nested scopes. It also
 * covers dates formatted as day, short month name and year. The test that changes LC_ALL restores
 * it before its remaining checks.
 */
#include "atlas/core/program/program_info.h"
#include "atlas/core/util/date_time.h"
#include "atlas/core/util/locale_formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace orvane::atlas {
namespace {

using genealogy::DateOrder;

// The order comes from whichever of the day or month conversions appears first, past flags and
// modifiers such as -, O and E; %D counts as month first, and a format with neither gives
// DayMonth.
TEST(LocaleFormats, DateOrderOfStrftimeFormats)
{
    struct Case {
        const char* format;
        DateOrder expected;
    };
    const Case cases[] = {
        {"%m/%d/%y", DateOrder::MonthDay},   // C, en_US
        {"%d/%m/%y", DateOrder::DayMonth},   // en_GB
        {"%d.%m.%Y", DateOrder::DayMonth},   // de_DE
        {"%Y-%m-%d", DateOrder::MonthDay},   // ISO: the month comes before the day
        {"%F", DateOrder::DayMonth},         // names neither: day first
        {"%D", DateOrder::MonthDay},         // %m/%d/%y
        {"%e %B %Y", DateOrder::DayMonth},
        {"%b %-d, %Y", DateOrder::MonthDay},
        {"%Od.%Om.%EY", DateOrder::DayMonth},
        {"%%m %d", DateOrder::DayMonth},     // "%%" is a literal percent sign
        {"", DateOrder::DayMonth},
        {"%", DateOrder::DayMonth},
        {"dd/mm", DateOrder::DayMonth},      // letters outside conversions do not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateOrderOfFormat(c.format), c.expected) << c.format;
}

TEST(LocaleFormats, TheCLocaleAndUnknownLocales)
{
    const auto c = LocaleFormatsOf("C");
    ASSERT_TRUE(c.has_value());
    // The C locale has '.' and month-first dates; an unknown locale gives no value rather than a
    // guess.
    EXPECT_EQ(*c, (LocaleFormats{'.', DateOrder::MonthDay}));
    EXPECT_FALSE(LocaleFormatsOf("xx_NOWHERE.UTF-8").has_value());
}

TEST(LocaleFormats, SetAnswersUntilResetAndScopesNest)
{
    const LocaleFormats system = SystemLocaleFormats();
    // Reset first, so the program's formats start out as the system's.
    ResetLocaleFormats();
    EXPECT_EQ(ProgramLocaleFormats(), system);
    {
        // Each scope sets the formats, and its end restores the ones in force before it, innermost
        // first.
        const ScopedLocaleFormats german({',', DateOrder::DayMonth});
        EXPECT_EQ(ProgramDecimalSeparator(), ',');
        EXPECT_EQ(ProgramDateOrder(), DateOrder::DayMonth);
        {
            const ScopedLocaleFormats american({'.', DateOrder::MonthDay});
            EXPECT_EQ(ProgramLocaleFormats(), (LocaleFormats{'.', DateOrder::MonthDay}));
        }
        EXPECT_EQ(ProgramLocaleFormats(), (LocaleFormats{',', DateOrder::DayMonth}));
    }
    EXPECT_EQ(ProgramLocaleFormats(), system);

    SetLocaleFormats({';', DateOrder::DayMonth});  // only "." and "," are separators
    EXPECT_EQ(ProgramDecimalSeparator(), '.');
    // Reset so later tests start from the system formats.
    ResetLocaleFormats();
}

}  // namespace
}  // namespace orvane::atlas

namespace orvane::atlas {
namespace {

TEST(LocaleFormats, BuildDatesReadDayShortMonthYear)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(ShortMonthName(3), "Mar");
    // A month of 13 gives an empty name.
    EXPECT_EQ(ShortMonthName(13), "");
    // The time of day is dropped, and the day has no leading zero.
    EXPECT_EQ(FormatDayMonthYear(EncodeDateTime(2026, 3, 7, 23, 59)), "7 Mar 2026");
    EXPECT_EQ(FormatDayMonthYear(EncodeDateTime(1899, 12, 29, 6)), "29 Dec 1899");
    if (saved != nullptr)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");

    // NaN and an out-of-range value both decode as day 0, which lies in 1899.
    EXPECT_EQ(DecodeDate(std::numeric_limits<double>::quiet_NaN()).Year, 1899) << "no number: day 0";
    EXPECT_EQ(DecodeDate(1e300).Year, 1899);
    // Compares the build year this program reports with the one read from /bin/sh.
    EXPECT_EQ(DecodeDate(ProgramInfo().BuildDate).Year, DecodeDate(GetProgramInfo("/bin/sh").BuildDate).Year);
}

}  // namespace
}  // namespace orvane::atlas
