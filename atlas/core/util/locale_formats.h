#pragma once

// The one place that answers the program's decimal separator and the order of day and month in
// short dates. Every reader, parser and writer that shows or reads numbers and dates the user's
// way (coordinates, place import, the dates of marker sets, the import wizard, place tools) asks
// here, never the C library or Qt directly, so the whole program agrees and tests can choose.
//
// The answer is the system's (the process environment's LC_ALL, LC_NUMERIC / LC_TIME or LANG, as
// the C library reads them) until someone sets another; setting is meant for tests and for a
// user's explicit choice. Files with a fixed form (the XML files, KML, the command line) use "."
// whatever this says.
//
// Thread safety: reads and writes are atomic; callers take one answer at the start of a piece
// of work and keep it for that work.

#include "genealogy/flex_date.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane::atlas {

struct LocaleFormats {
    char DecimalSeparator = '.';  // always "." or ","
    genealogy::DateOrder DateOrder = genealogy::DateOrder::MonthDay;

    friend bool operator==(const LocaleFormats&, const LocaleFormats&) = default;
};

// The program's current answer.
LocaleFormats ProgramLocaleFormats();
char ProgramDecimalSeparator();
genealogy::DateOrder ProgramDateOrder();

// Replaces the answer for the whole process until the next call or ResetLocaleFormats. A
// separator other than "," is taken as ".".
void SetLocaleFormats(const LocaleFormats& formats);
// Goes back to the system's answer.
void ResetLocaleFormats();

// Sets formats for its lifetime and restores the previous answer after it (tests).
class ScopedLocaleFormats {
public:
    explicit ScopedLocaleFormats(const LocaleFormats& formats);
    ~ScopedLocaleFormats();
    ScopedLocaleFormats(const ScopedLocaleFormats&) = delete;
    ScopedLocaleFormats& operator=(const ScopedLocaleFormats&) = delete;

private:
    std::optional<LocaleFormats> previous_;
};

// The system's answer, read once: a separator other than "." or "," (or of more than one byte)
// reads as ".", a locale the system does not have reads as the "C" locale (".", month first).
LocaleFormats SystemLocaleFormats();

// The formats of the named C library locale ("C", "de_DE.UTF-8", "" for the environment's), or
// nothing when the system does not have it.
std::optional<LocaleFormats> LocaleFormatsOf(const char* localeName);

// The short name of a month (1 to 12) in the system's language ("Mar"); the English name for
// a locale the system does not have, "" for a month out of range.
std::string ShortMonthName(int month);

// The order of day and month a strftime date format implies: the first of its day conversions
// (%d, %e) and month conversions (%m, %b, %B, %h, and %D which is %m/%d/%y) decides; month first
// when a month comes first, day first when the format has neither.
genealogy::DateOrder DateOrderOfFormat(std::string_view strftimeFormat);

}  // namespace orvane::atlas
