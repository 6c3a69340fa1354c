#pragma once

// The importer of GEDCOM files ("GEDCOM File" among the registered readers). It takes names,
// sex, events with their dates, places, temples and descriptions, and the family links; sources,
// notes, multimedia, addresses, place coordinates and everything else are left out, since places
// get their coordinates from geocoding.

#include <istream>
#include <string>

#include "genealogy/gen_reader.h"
#include "genealogy/memory/gen_text_index.h"

namespace orvane::genealogy {

// Records by their cross-reference identifier, event types by their event key.
template <typename Item>
using TGedcomIndex = TGenTextIndex<Item>;

class TGedcomReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool Read(const std::string& fileName) override;
    // Reads GEDCOM text from a seekable stream as Read reads a file.
    bool ReadStream(std::istream& input);
};

// Registers the reader as "GEDCOM File" (once, however often it is called). The reader's own
// start-up code calls it; a program that links the genealogy library statically calls it too,
// since the linker leaves out object files that nothing refers to.
void RegisterGedcomReader();

}  // namespace orvane::genealogy
