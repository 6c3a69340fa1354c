#pragma once

// The importer of Family Tree Maker files ("Family Tree Maker" among the registered readers):
// a compound file whose stream "IND.DB" holds the individuals and "AUX.DB" the families, the
// user-defined fact types, the further facts and every text. Individuals keep their record
// numbers as IDs and families their block numbers; places merge by name and are numbered
// 1..n at the end.

#include <cstddef>
#include <span>
#include <string>

#include "genealogy/ftm/ftm_database.h"
#include "genealogy/gen_reader.h"

namespace orvane::genealogy {

class TFTMReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    // Maps the file and reads it as ReadBytes does.
    bool Read(const std::string& fileName) override;
    // Reads a compound file held in memory. Fails with "This does not appear to be a valid
    // Family Tree Maker database." when the bytes are not a compound file or hold no "IND.DB"
    // stream; throws ECompoundFileError when the compound file is damaged.
    bool ReadBytes(std::span<const std::byte> file);
    // Reads the two streams directly (tests and fuzzing).
    bool ReadStreams(const TFtmDatabase& database);

private:
    void beginImport();
};

// Registers the reader as "Family Tree Maker" (once, however often it is called).
void RegisterFtmReader();

}  // namespace orvane::genealogy
