#include "genealogy/gedcom/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::genealogy {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the calendar escapes ("@#DJULIAN@"); false when one names a calendar whose dates
// cannot be kept as they are written.
bool removeCalendarEscapes(std::string& text)
{
    for (std::size_t at = text.find("@#"); at != std::string::npos; at = text.find("@#", at)) {
        const std::size_t end = text.find('@', at + 2);
        if (end == std::string::npos)
            return true;  // not an escape: left to the parser
        const std::string calendar = upper(std::string_view(text).substr(at + 2, end - at - 2));
        if (calendar != "DJULIAN" && calendar != "DGREGORIAN")
            return false;
        text.replace(at, end + 1 - at, " ");
    }
    return true;
}

std::vector<std::string> splitAtBlanks(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t')
            ++at;
        if (at > start)
            tokens.emplace_back(text.substr(start, at - start));
    }
    return tokens;
}

std::string_view withoutTrailing(std::string_view token, std::string_view characters)
{
    while (!token.empty() && characters.find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    return token;
}

bool isWeekday(std::string_view token)
{
    static constexpr std::array<std::string_view, 7> kWeekdays{"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                                "THURSDAY", "FRIDAY", "SATURDAY"};
    const std::string word = upper(withoutTrailing(token, ",."));
    if (word.size() < 3)
        return false;
    return std::any_of(kWeekdays.begin(), kWeekdays.end(),
                       [&word](std::string_view day) { return day.starts_with(word); });
}

// "10th" → "10", "1st," → "1,"; anything else unchanged.
std::string withoutOrdinal(const std::string& token)
{
    const std::string_view word = withoutTrailing(token, ",.");
    if (word.size() < 3)
        return token;
    const std::string suffix = upper(word.substr(word.size() - 2));
    const std::string_view number = word.substr(0, word.size() - 2);
    if (number.size() > 2 || !isDigits(number) || (suffix != "ST" && suffix != "ND" && suffix != "RD" && suffix != "TH"))
        return token;
    return std::string(number) + token.substr(word.size());
}

bool isCirca(std::string_view token)
{
    const std::string word = upper(withoutTrailing(token, "."));
    return word == "C" || word == "CA" || word == "CIRCA";
}

// "1750/51" → "1751", the later of the two years of a dual date; empty when the token is none.
std::string laterDualYear(std::string_view token)
{
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string_view first = token.substr(0, slash);
    const std::string_view second = token.substr(slash + 1);
    if (first.size() < 3 || first.size() > 4 || second.empty() || second.size() > first.size() || !isDigits(first) ||
        !isDigits(second))
        return {};
    const int year = std::stoi(std::string(first));
    int scale = 1;
    for (std::size_t i = 0; i < second.size(); ++i)
        scale *= 10;
    int later = year - year % scale + std::stoi(std::string(second));
    if (later <= year)
        later += scale;
    return later - year <= 1 ? std::to_string(later) : std::string();
}

// Three capitals as one number, so that a word is matched in one comparison.
constexpr std::uint32_t WordCode(std::string_view word)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(word[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(word[2])) << 16;
}

// 1 to 12, or 0 when the three letters name no month.
int PlainMonth(std::string_view word)
{
    switch (WordCode(word)) {
    case WordCode("JAN"): return 1;
    case WordCode("FEB"): return 2;
    case WordCode("MAR"): return 3;
    case WordCode("APR"): return 4;
    case WordCode("MAY"): return 5;
    case WordCode("JUN"): return 6;
    case WordCode("JUL"): return 7;
    case WordCode("AUG"): return 8;
    case WordCode("SEP"): return 9;
    case WordCode("OCT"): return 10;
    case WordCode("NOV"): return 11;
    case WordCode("DEC"): return 12;
    default: return 0;
    }
}

std::optional<TDateQualifier> PlainQualifier(std::string_view word)
{
    switch (WordCode(word)) {
    case WordCode("ABT"): return TDateQualifier::About;
    case WordCode("AFT"): return TDateQualifier::After;
    case WordCode("BEF"): return TDateQualifier::Before;
    case WordCode("CAL"): return TDateQualifier::Calculated;
    case WordCode("EST"): return TDateQualifier::Estimated;
    default: return std::nullopt;
    }
}

// The value of a word of `minDigits` to `maxDigits` digits, or -1.
int PlainNumber(std::string_view word, std::size_t minDigits, std::size_t maxDigits)
{
    if (word.size() < minDigits || word.size() > maxDigits)
        return -1;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// Read from the end: the year is the last word, the month the three letters before it, the day
// whatever is left.
std::optional<TGedcomDate> ReadPlainGedcomDate(std::string_view text)
{
    TGedcomDate result;
    TFlexDatePart& part = result.Date.Date1;
    part.Qualifier = TDateQualifier::None;
    if (text.size() > 4 && text[3] == ' ') {
        if (const auto qualifier = PlainQualifier(text)) {
            part.Qualifier = *qualifier;
            text.remove_prefix(4);
        }
    }
    const std::size_t yearAt = text.rfind(' ') + 1;  // 0 when there is no blank
    // A year below 100 would be read as a day or moved into another century.
    const int year = PlainNumber(text.substr(yearAt), 3, 4);
    if (year < 100 || year > 3000)
        return std::nullopt;
    part.Year = static_cast<std::int16_t>(year);
    if (yearAt == 0)
        return result;
    if (yearAt < 4 || (yearAt > 4 && text[yearAt - 5] != ' '))
        return std::nullopt;
    const int month = PlainMonth(text.substr(yearAt - 4, 3));
    if (month == 0)
        return std::nullopt;
    part.Month = static_cast<std::uint8_t>(month);
    if (yearAt == 4)
        return result;
    const int day = PlainNumber(text.substr(0, yearAt - 5), 1, 2);
    if (day < 1 || day > FlexDaysInMonth(part.Month, part.Year))
        return std::nullopt;
    part.Day = static_cast<std::uint8_t>(day);
    return result;
}

TGedcomDate ReadGedcomDate(std::string_view text, DateOrder order)
{
    TGedcomDate result;
    ClearFlexDate(result.Date);
    std::string value(text);
    if (!removeCalendarEscapes(value)) {
        result.FullyRead = false;
        return result;
    }
    std::vector<std::string> tokens = splitAtBlanks(value);
    // An interpreted date: the date, then its phrase in parentheses, which is dropped.
    if (!tokens.empty() && upper(tokens.front()) == "INT") {
        const std::string_view afterInt = std::string_view(value).substr(value.find_first_not_of(" \t") + 3);
        tokens = splitAtBlanks(afterInt.substr(0, afterInt.find('(')));
    }
    if (!tokens.empty() && isWeekday(tokens.front()))
        tokens.erase(tokens.begin());
    std::string cleaned;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string token = withoutOrdinal(tokens[i]);
        if (isCirca(token) && i + 1 < tokens.size() && std::isdigit(static_cast<unsigned char>(tokens[i + 1][0])))
            token = "ABT";
        else if (const std::string year = laterDualYear(token); !year.empty())
            token = year;
        if (!cleaned.empty())
            cleaned += ' ';
        cleaned += token;
    }
    const ParsedFlexDate parsed = StrToFlexDate(cleaned, order);
    result.Date = parsed.date;
    result.FullyRead = !parsed.error;
    return result;
}

}  // namespace orvane::genealogy
