#pragma once

// The importer of PAF 5 database files ("PAF 5" among the registered readers). It takes the
// event types with their sentences, the individuals with their vital and LDS events, the
// families with marriage and sealing, the child links and the general events; records marked
// deleted are skipped. Individuals, families and event types keep their record numbers as
// IDs; a place's ID is the file position of its text, so events that point to one text share
// one place.

#include <cstddef>
#include <span>
#include <string>

#include "genealogy/gen_reader.h"

namespace orvane::genealogy {

class TPAFReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // Maps the file and reads it as ReadBytes does.
    bool Read(const std::string& fileName) override;
    // Reads a PAF file held in memory. Fails with "This does not appear to be a valid PAF 5
    // database." when the bytes hold no page map; throws EPaf5Error when a record or text lies
    // past their end (what was added until then stays).
    bool ReadBytes(std::span<const std::byte> file);
};

// Registers the reader as "PAF 5" (once, however often it is called).
void RegisterPafReader();

}  // namespace orvane::genealogy
