#pragma once

// The importer of version 4 family files (".vqtc") of the maker's own genealogy program: SQLite
// databases, opened read-only so that an import never changes the user's file. Not registered:
// the Velquist dispatcher (velquist_reader.h) hands every file but ".vqt" to it.
//
// Tables read: PlaceTable, FactTypeTable, PersonTable with NameTable (the primary names),
// FamilyTable, EventTable, and ChildTable (ChildID, FamilyID) for the child links; a file without
// ChildTable imports without children and says so in a warning.
//
// A file is outside input that may be made to harm. Only tables of the file's own are read (a
// view or a virtual table in a table's place fails the import); the connection refuses schema
// functions that are not harmless and changes to its structure, no value may be longer than
// 1 MiB, a table with columns computed from others (which the program's own files never have)
// fails the import before anything is read, and SQLite's work and time are held to a budget for
// the file's size, past which the import fails with a message. Damage SQLite reads past without an
// error is looked for first (its quick check), and each table's row count is compared with the
// rows read; both are warned of.

#include "genealogy/gen_reader.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace orvane::genealogy {

class TVelquist4Reader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // Opens the file read-only: a missing file fails without being made, and a file with an
    // unfinished change (a hot journal or a write-ahead log to recover) fails with a message to
    // open it in its own program first.
    bool Read(const std::string& fileName) override;
    // Reads an open connection, which the caller keeps and closes (fuzzing reads databases
    // deserialized from memory). Registers the collation on it first.
    bool ReadDatabase(sqlite3* database);

    // The time the reading may take in place of the one a file of its size is given (for tests).
    void SetTimeLimit(std::chrono::steady_clock::duration limit) { timeLimit_ = limit; }

private:
    std::optional<std::chrono::steady_clock::duration> timeLimit_;
};

// The template of a fact type's sentence, by its ID; empty for IDs without one.
std::string_view Velquist4Sentence(int factTypeId);

// A temple place's name: the part of the stored name after the first " - " (all of it when there
// is none) and " Temple".
std::string Velquist4TempleName(std::string_view name);

}  // namespace orvane::genealogy
