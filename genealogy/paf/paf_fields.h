#pragma once

// Decoders for two kinds of field in PAF records: the twelve-byte date and the event types'
// sentence templates.
//
// The date, bytes d0..d11:
//   d0   low four bits the form: 0 or 1 no date, 2 one date, 3 two joined by "or", 4 two
//        joined by "to", 5 and above two joined by "through"; bits 4-5 the kind of the first
//        date, bits 6-7 the kind of the second
//   d1   the qualifier of both dates: 1 about, 2 after, 3 before, 4 estimated, 5 calculated
//        (the file's order, not TDateQualifier's); other values leave each date's own
//   d2..d6, d7..d11   the two dates, five bytes e0..e4 each, read by their kind:
//        kind 1  e1 flags (bit 4 calculated, bit 5 no day, bit 6 no month, bit 7 no year),
//                e2..e4 a 24-bit Julian day number
//        kind 2  e0..e3 the position of a short text record holding the date as text
//        other   no date

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "genealogy/flex_date.h"

namespace orvane::genealogy {

// Gives the text of the short text record at a file position (dates stored as text).
using TPafShortTextSource = std::function<std::string(std::int64_t position)>;

// The date held in the first 12 bytes of `date`, normalised; all zero bytes give an empty
// date. Texts are parsed with StrToFlexDatePart, whose errors are ignored (the part read so
// far is kept).
TFlexDate DecodePAFDate(std::span<const std::byte> date, const TPafShortTextSource& shortText);

// A sentence template of the file in this program's placeholders: "%1", "%2", "%7" and "%9"
// become "[Name]", "%6" becomes "[Desc]", "%3", "%4", "%5" and "%8" are dropped; only the outer
// blanks of the result are trimmed.
std::string ConvertPAFSentence(std::string_view text);

}  // namespace orvane::genealogy
