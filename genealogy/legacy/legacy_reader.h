#pragma once

// The importer registered as "Legacy" for Legacy family files ("*.fdb"), which are Access
// databases (Jet 4, and Jet 3 for the oldest versions). It takes places with coordinates,
// temples, event types with their sentences, individuals with their vital and LDS events,
// families with marriage and sealing, children and the general events table.
//
// A table that gives fewer rows than its definition declares (a page that cannot be read, a
// file cut short) is named in a warning with both counts; a file of whose people none can be
// read fails.

#include "genealogy/gen_reader.h"
#include "genealogy/legacy/legacy_rows.h"

#include <string>
#include <string_view>

namespace orvane::genealogy {

class TLegacyReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // Opens the file read-only through libmdb and reads it.
    bool Read(const std::string& fileName) override;
    // Reads the tables of any row source; a missing table or column throws, naming it.
    bool ReadSource(TLegacyRowSource& source);
};

// A date column: ":" and a text ("\" at the 19th character starts the text at the 20th), read
// with all-numeric dates in `order`, or a code, era, then day, month and year of two dates. Empty
// text gives an empty date.
TFlexDate DecodeLegacyDate(std::string_view text, DateOrder order = DateOrder::DayMonth);

// Degrees from a coordinate stored as DDDMMSS (degrees × 10,000 + minutes × 100 + seconds).
double LegacyDMSToDegrees(double value);

// A Legacy sentence ("[HeShe] was born [onDate] [inPlace].") as a sentence template
// ("[Name] was born").
std::string ConvertLegacySentence(std::string_view text);

// Registers the reader as "Legacy" (once, however often it is called).
void RegisterLegacyReader();

}  // namespace orvane::genealogy
