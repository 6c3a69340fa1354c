/*
 * Turns the fixed 24-character date codes of version 4 family files into decoded fields, into
 * English text and into flexible dates. DecodeVelquistDate reads the kind, modifier and two date
 * parts by fixed offsets; VelquistDateToStr and VelquistDateToFlexDate both work from the decoded
 * fields. The modifier and qualifier tables are indexed by the enum values that decoding produces.
 * VelquistDateToFlexDate calls VelquistDateToStr first, so a date that shows no text also yields
 * an empty flexible date.
 */
#include "genealogy/velquist/velquist_dates.h"

#include "genealogy/gen_text.h"
#include "genealogy/import_text.h"

#include <array>
#include <cstdlib>

namespace orvane::genealogy {
namespace {

// A character's position in each string is the enum value it decodes to, so these must stay in the
// enums' order.
constexpr std::string_view kModifierChars = ".ABYORSFTIU-";
constexpr std::string_view kQualifierChars = ".ACELS?123456";

struct ModifierWords {
    std::string_view leading;
    std::string_view joining;  // empty: the second date is not shown
};

// Indexed by TVelquistModifier: `leading` goes before the first date, `joining` between the two
// dates.
constexpr std::array<ModifierWords, 12> kModifierWords = {{
    {"", ""},
    {"after", ""},
    {"before", ""},
    {"by", ""},
    {"", " or "},
    {"between", " and "},
    {"from", " to "},
    {"from", ""},
    {"to", ""},
    {"since", ""},
    {"until", ""},
    {"", "\u2013"},  // an en dash
}};

// Indexed by TVelquistQualifier; "certainly" is still shown here even though the flexible date
// drops it.
constexpr std::array<std::string_view, 13> kQualifierWords = {
    "", "about", "circa", "estimated", "calculated", "say", "maybe", "perhaps", "apparently", "likely", "possibly",
    "probably", "certainly"};

constexpr std::array<std::string_view, 4> kQuarterNames = {"March Quarter", "June Quarter", "September Quarter",
                                                           "December Quarter"};

// Positions 0 to 23: the second part starts at 13 and its qualifier at 23 is the last character
// read.
constexpr std::size_t kCodedLength = 24;

// A character not in the list maps to 0, the None value, the same as '.'.
template <typename Index>
Index indexOf(std::string_view characters, char c)
{
    const auto found = characters.find(c);
    return static_cast<Index>(found == std::string_view::npos ? 0 : found);
}

// One date of a code, its sign at `at` (0-based): sign, year, month, day, dual mark, qualifier.
void decodePart(std::string_view code, std::size_t at, std::int16_t& year, std::uint8_t& month, std::uint8_t& day,
                bool& doubleDated, TVelquistQualifier& qualifier)
{
    // With `at` 2, the sign is at 2, year 3-6, month 7-8, day 9-10, the dual mark at 11 and the
    // qualifier at 12; with `at` 13 the fields run 13 to 23. The caller has already checked that
    // the code is 24 characters long.
    const int absolute = DecimalField(code, at + 1, 4);
    year = static_cast<std::int16_t>(code[at] == '-' ? -absolute : absolute);
    month = static_cast<std::uint8_t>(DecimalField(code, at + 5, 2));
    day = static_cast<std::uint8_t>(DecimalField(code, at + 7, 2));
    doubleDated = code[at + 9] == '/';
    qualifier = indexOf<TVelquistQualifier>(kQualifierChars, code[at + 10]);
}

// Year 0 gives empty text, so its dual mark is dropped; -1750 with a dual mark gives "1750/1 BC".
std::string yearText(int year, bool doubleDated)
{
    if (year == 0)
        return {};
    const int absolute = std::abs(year);
    std::string text = std::to_string(absolute);
    if (doubleDated) {
        const int next = absolute + 1;
        // The next year is shortened to its last digit, or else its last two, or else kept whole:
        // 1750 → "1750/1", 1759 → "1759/60", 1799 → "1799/1800".
        const int shortened = next % 10 != 0 ? next % 10 : (next % 100 != 0 ? next % 100 : next);
        text += "/" + std::to_string(shortened);
    }
    if (year < 0)
        text += " BC";
    return text;
}

std::string ordinal(int number)
{
    const char* suffix = "th";
    // 11, 12 and 13 (and every number from 4 to 20) take "th"; 21 gives "21st" and 22 gives
    // "22nd".
    if (number < 4 || number > 20) {
        switch (number % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(number) + suffix;
}

// Either side may be empty; trimming keeps the joining space from being left at an end.
std::string joinTrimmed(const std::string& first, const std::string& second)
{
    return std::string(TrimBlanks(first + " " + second));
}

std::string withYear(const std::string& text, const std::string& year)
{
    if (text.empty())
        return year;
    return year.empty() ? text : text + " " + year;
}

// Kinds None and Text fall to the default case and give empty text.
std::string partText(TVelquistDateKind kind, int year, int month, int day, bool doubleDated)
{
    const std::string years = yearText(year, doubleDated);
    const bool validMonth = month >= 1 && month <= 12;
    switch (kind) {
    case TVelquistDateKind::Calendar: {
        const std::string dayText = day > 0 ? std::to_string(day) : "";
        const std::string monthText = validMonth ? std::string(LongMonthName(month)) : (day > 0 ? "???" : "");
        return withYear(joinTrimmed(dayText, monthText), years);
    }
    case TVelquistDateKind::Quarter:
        // The month field holds the quarter here: month 2, year 1850 gives "June Quarter 1850".
        return withYear(month >= 1 && month <= 4 ? std::string(kQuarterNames[month - 1]) : "", years);
    case TVelquistDateKind::Quaker: {
        const std::string dayText = day > 0 ? ordinal(day) + " da" : "";
        const std::string monthText = validMonth ? ordinal(month) + " mo" : (day > 0 ? "???" : "");
        return withYear(joinTrimmed(dayText, monthText), years);
    }
    default:
        return {};
    }
}

std::string qualified(TVelquistQualifier qualifier, const std::string& text)
{
    const std::string_view word = kQualifierWords[static_cast<std::size_t>(qualifier)];
    return word.empty() ? text : std::string(word) + " " + text;
}

// Every qualifier not listed, from circa to probably, becomes About; certainly becomes None.
TDateQualifier flexQualifier(TVelquistQualifier qualifier)
{
    switch (qualifier) {
    case TVelquistQualifier::None:
    case TVelquistQualifier::Certainly: return TDateQualifier::None;
    case TVelquistQualifier::Estimated: return TDateQualifier::Estimated;
    case TVelquistQualifier::Calculated: return TDateQualifier::Calculated;
    default: return TDateQualifier::About;
    }
}

// One date of kinds 1 to 3 as a date part; an empty part when the date shows no text.
TFlexDatePart flexPart(TVelquistDateKind kind, int year, int month, int day, TVelquistQualifier qualifier)
{
    TFlexDatePart part;
    part.Year = static_cast<std::int16_t>(year);
    switch (kind) {
    case TVelquistDateKind::Quarter:
        // Each quarter maps to its last month, the one it is named after: quarter 1 → 3, quarter 4
        // → 12.
        part.Month = static_cast<std::uint8_t>(month >= 1 && month <= 4 ? month * 3 : 0);
        break;
    default:
        // A day without a valid month says nothing a date can hold.
        if (month >= 1 && month <= 12) {
            part.Month = static_cast<std::uint8_t>(month);
            part.Day = static_cast<std::uint8_t>(day);
        }
        break;
    }
    // A part with no year, month or day keeps no qualifier, so it stays empty.
    if (part.Year != 0 || part.Month != 0 || part.Day != 0)
        part.Qualifier = flexQualifier(qualifier);
    return part;
}

// Only or, between, from-to and the en dash have a joining word; every other modifier ignores the
// second date.
bool showsSecondDate(TVelquistModifier modifier)
{
    return !kModifierWords[static_cast<std::size_t>(modifier)].joining.empty();
}

}  // namespace

TVelquistDate DecodeVelquistDate(std::string_view code)
{
    TVelquistDate date;
    if (code.empty())
        return date;
    switch (code.front()) {
    case 'T':
        date.Kind = TVelquistDateKind::Text;
        date.Text = std::string(code.substr(1));
        return date;
    case 'D': date.Kind = TVelquistDateKind::Calendar; break;
    case 'R': date.Kind = TVelquistDateKind::Quarter; break;
    case 'Q': date.Kind = TVelquistDateKind::Quaker; break;
    default: return date;
    }
    // A coded date too short to hold both parts is treated as no date.
    if (code.size() < kCodedLength) {
        date.Kind = TVelquistDateKind::None;
        return date;
    }
    // A code of exactly 24 characters is enough for both reads, since the last index read is 23.
    date.Modifier = indexOf<TVelquistModifier>(kModifierChars, code[1]);
    decodePart(code, 2, date.Year1, date.Month1, date.Day1, date.DoubleDated1, date.Qualifier1);
    decodePart(code, 13, date.Year2, date.Month2, date.Day2, date.DoubleDated2, date.Qualifier2);
    return date;
}

std::string VelquistDateToStr(const TVelquistDate& date)
{
    if (date.Kind == TVelquistDateKind::Text)
        return date.Text;
    const std::string first = partText(date.Kind, date.Year1, date.Month1, date.Day1, date.DoubleDated1);
    // An empty first date empties the whole text, even when the second date has text.
    if (first.empty())
        return {};
    const ModifierWords& words = kModifierWords[static_cast<std::size_t>(date.Modifier)];
    std::string text = words.leading.empty() ? std::string() : std::string(words.leading) + " ";
    text += qualified(date.Qualifier1, first);
    const std::string second = partText(date.Kind, date.Year2, date.Month2, date.Day2, date.DoubleDated2);
    // "between 1850 and 1855"; the en dash has no spaces around it, so that case gives
    // "1850–1855".
    if (showsSecondDate(date.Modifier) && !second.empty())
        text += std::string(words.joining) + qualified(date.Qualifier2, second);
    return text;
}

TFlexDate VelquistDateToFlexDate(const TVelquistDate& date, DateOrder order)
{
    if (date.Kind == TVelquistDateKind::Text)
        return StrToFlexDate(date.Text, order).date;
    TFlexDate flex;
    // Mirrors the text: where VelquistDateToStr shows nothing, the flexible date stays empty.
    if (VelquistDateToStr(date).empty())
        return flex;
    flex.Date1 = flexPart(date.Kind, date.Year1, date.Month1, date.Day1, date.Qualifier1);
    const TFlexDatePart second = flexPart(date.Kind, date.Year2, date.Month2, date.Day2, date.Qualifier2);
    switch (date.Modifier) {
    case TVelquistModifier::After:
    // These cases set Date1's qualifier outright, so "after about 1850" keeps only After.
    case TVelquistModifier::Since: flex.Date1.Qualifier = TDateQualifier::After; break;
    case TVelquistModifier::Before:
    case TVelquistModifier::By: flex.Date1.Qualifier = TDateQualifier::Before; break;
    case TVelquistModifier::To:
    case TVelquistModifier::Until:
        // A lone "to" or "until" date becomes the range's end, with no start.
        flex.Date2 = flex.Date1;
        flex.Date1 = TFlexDatePart{};
        flex.Range = date.Modifier == TVelquistModifier::To ? TDateRangeKind::To : TDateRangeKind::Until;
        break;
    case TVelquistModifier::Or: flex.Range = TDateRangeKind::Or; break;
    case TVelquistModifier::Between: flex.Range = TDateRangeKind::Between; break;
    case TVelquistModifier::FromTo: flex.Range = TDateRangeKind::From; break;
    case TVelquistModifier::Dash: flex.Range = TDateRangeKind::To; break;
    default: break;
    }
    // Only a shown, non-empty second date fills Date2, so this never overwrites the To/Until move
    // above.
    if (showsSecondDate(date.Modifier) && !FlexDatePartIsEmpty(second))
        flex.Date2 = second;
    NormalizeFlexDate(flex);
    return flex;
}

}  // namespace orvane::genealogy
