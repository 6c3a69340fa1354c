#pragma once

// The importer registered as "Velquist" for the family files of the maker's own genealogy
// program: it hands ".vqt" files (version 3, dBASE tables) to TVelquist3Reader and every other
// file (version 4, ".vqtc", SQLite) to TVelquist4Reader.

#include "genealogy/gen_reader.h"

#include <string>

namespace orvane::genealogy {

class TVelquistReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // The chosen reader's result; its failure message becomes this reader's.
    bool Read(const std::string& fileName) override;
};

// Registers the reader as "Velquist" (once, however often it is called).
void RegisterVelquistReader();

}  // namespace orvane::genealogy
