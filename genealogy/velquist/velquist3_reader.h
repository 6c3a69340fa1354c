#pragma once

// The importer of version 3 family files of the maker's own genealogy program: a ".vqt" file
// with six dBASE/FoxPro tables beside it, named after it with "_P" (places), "_T" (fact types),
// "_I" (individuals), "_F" (families), "_C" (child links) and "_E" (events). The ".vqt" itself
// is not read. Not registered: the Velquist dispatcher (velquist_reader.h) hands ".vqt" files
// to it.

#include "genealogy/gen_reader.h"
#include "genealogy/velquist/foxpro_database.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::genealogy {

// The six tables of one family file; a table that is absent is empty here.
struct TVelquist3Tables {
    std::optional<TFoxProDatabase> Places, FactTypes, Individuals, Families, Children, Events;
};

class TVelquist3Reader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // Finds the tables beside the file (their names compared without regard to case) and reads
    // them. Fails, naming it, when the individuals table is missing; another missing table adds
    // nothing and is reported as a warning.
    bool Read(const std::string& fileName) override;
    // Reads tables already opened. `individualsName` names the individuals table in the failure
    // message when it is absent.
    bool ReadTables(TVelquist3Tables& tables, std::string_view individualsName = "_I");
};

// A stored date: "T" and a text, parsed with all-numeric dates in `order`; "D" and coded fields
// (era, year, month, day, code, and the second date for range codes); anything else an empty date.
TFlexDate DecodeVelquist3Date(std::string_view text, DateOrder order = DateOrder::DayMonth);

// "N45.5", "W122.25": a hemisphere letter and decimal degrees, negative for "S" and "W". Not a
// number (NaN) when the rest does not read as one.
double ParseVelquist3Coordinate(std::string_view text);

// The latitude and longitude a place's note holds after its first and second form feeds; none
// when the note has no form feed or a value is unreadable or out of range.
std::optional<std::pair<double, double>> Velquist3NoteCoordinates(std::string_view note);

// A fact type's sentence ("<name> was born <date> <place>.") as a sentence template
// ("[Name] was born").
std::string ConvertVelquist3Sentence(std::string_view text);

}  // namespace orvane::genealogy
