#pragma once

// The date codes of version 4 family files: a fixed layout of 24 characters for calendar,
// quarter and Quaker dates ("D", "R", "Q" and the fields below), "T" and a text for text dates.
//
//   1 kind  2 modifier  3 sign ("-" BC)  4-7 year  8-9 month or quarter  10-11 day
//   12 "/" for a dual year  13 qualifier  14-23 the second date as 3-12  24 its qualifier

#include "genealogy/flex_date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::genealogy {

enum class TVelquistDateKind : std::uint8_t { None = 0, Calendar = 1, Quarter = 2, Quaker = 3, Text = 4 };

// Index into the modifier characters ".ABYORSFTIU-": none, after, before, by, or, between, from
// (with "to"), from, to, since, until, and the en-dash range.
enum class TVelquistModifier : std::uint8_t {
    None, After, Before, By, Or, Between, FromTo, From, To, Since, Until, Dash
};

// Index into the qualifier characters ".ACELS?123456": none, about, circa, estimated,
// calculated, say, maybe, perhaps, apparently, likely, possibly, probably, certainly.
enum class TVelquistQualifier : std::uint8_t {
    None, About, Circa, Estimated, Calculated, Say, Maybe, Perhaps, Apparently, Likely, Possibly, Probably,
    Certainly
};

struct TVelquistDate {
    TVelquistDateKind Kind = TVelquistDateKind::None;
    TVelquistModifier Modifier = TVelquistModifier::None;
    TVelquistQualifier Qualifier1 = TVelquistQualifier::None;
    TVelquistQualifier Qualifier2 = TVelquistQualifier::None;
    std::int16_t Year1 = 0, Year2 = 0;   // negative BC, 0 unknown
    std::uint8_t Month1 = 0, Month2 = 0;  // the quarter 1..4 for a quarter date
    std::uint8_t Day1 = 0, Day2 = 0;
    bool DoubleDated1 = false, DoubleDated2 = false;
    std::string Text;  // a text date's text

    friend bool operator==(const TVelquistDate&, const TVelquistDate&) = default;
};

// The fields of a code. A calendar, quarter or Quaker code of 23 characters or fewer, and any
// code of an unknown kind, decodes as kind None; a field that is not a decimal number reads 0.
TVelquistDate DecodeVelquistDate(std::string_view code);

// The date as English text: "about 5 January 1850", "between 1850 and 1855", "March Quarter
// 1850", "1st da 1st mo 1750", "circa 1750/1 BC"; a text date's text; empty for kind None or
// when the first date is empty.
std::string VelquistDateToStr(const TVelquistDate& date);

// The flexible date of a decoded code, built from its fields. It equals what the date parser
// makes of VelquistDateToStr's text wherever the parser reads that text whole; the words and
// forms the parser does not know map to the nearest it does: circa, say, maybe, perhaps,
// apparently, likely, possibly and probably are "about", certainly is no qualifier, "by" is
// before, "since" after, a dual year its first year, a quarter the month it is named after, a
// Quaker date its day and month, and the en dash a "to" range. A text date goes through the
// parser (all-numeric dates in `order`), keeping what it read before a word it does not know.
TFlexDate VelquistDateToFlexDate(const TVelquistDate& date, DateOrder order = DateOrder::DayMonth);

}  // namespace orvane::genealogy
