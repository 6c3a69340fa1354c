#pragma once

// The rows of an Access file (Jet 4, or Jet 3 from Access 97) read through libmdb: opened
// read-only, tables read through its C interface (no SQL text), every column handed over as
// libmdb's UTF-8 text. libmdb runs under the "C" locale of the calling thread, so that numbers
// read the same whatever locale the program has.
//
// libmdb trusts what a table definition says about the row that lists the table's pages, and
// reads through a null pointer when that row does not exist (or ends the process when a page it
// names lies outside the file). Before libmdb reads a table, the source checks that row on the
// file's own bytes, so that a damaged file fails with a message.
//
// libmdb takes a page it cannot read for the end of a table: each table's rows answer Check with
// the definition's row count and the pages that could not be read, for the reader to compare.

#include "genealogy/legacy/legacy_rows.h"
#include "places/mapped_file.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::genealogy {

class TLegacyMdbSource final : public TLegacyRowSource {
public:
    // Maps the file read-only and hands libmdb its bytes (the path reaches no library). Throws
    // std::runtime_error when libmdb cannot open it or read its catalogue.
    explicit TLegacyMdbSource(const std::string& fileName);
    // Reads a file held in memory (a copy is kept), as fuzzing hands it over.
    explicit TLegacyMdbSource(std::span<const std::byte> bytes);
    ~TLegacyMdbSource() override;
    TLegacyMdbSource(const TLegacyMdbSource&) = delete;
    TLegacyMdbSource& operator=(const TLegacyMdbSource&) = delete;

    std::unique_ptr<TLegacyRows> Select(std::string_view table, const std::vector<std::string>& columns) override;

private:
    struct Handle;  // libmdb's handle, whose type cannot be declared ahead

    void open(std::span<const std::byte> file, const std::string& refusal);
    void readCatalog(const std::string& what);
    // Why libmdb may have refused the file, from its version field; empty when it is no Access file.
    static std::string versionNote(std::span<const std::byte> file);
    std::span<const std::byte> bytes() const;

    std::vector<std::byte> buffer_;           // the bytes, when opened from memory
    std::optional<places::MappedFile> file_;  // the file, when opened by name
    std::span<const std::byte> pages_;        // the whole pages of either, which libmdb reads
    std::unique_ptr<Handle> handle_;
};

}  // namespace orvane::genealogy
