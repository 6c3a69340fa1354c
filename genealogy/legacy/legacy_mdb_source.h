#pragma once

// The rows of an Access (Jet 4) file read through libmdb: opened read-only, tables read through
// its C interface (no SQL text), every column handed over as libmdb's UTF-8 text.
//
// libmdb trusts what a table definition says about the row that lists the table's pages, and
// reads through a null pointer when that row does not exist. Before libmdb reads a table, the
// source checks that row on the file's own bytes, so that a damaged file fails with a message.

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
    // Opens the file read-only; the path is handed to libmdb as it is. Throws std::runtime_error
    // when libmdb cannot open it or read its catalogue.
    explicit TLegacyMdbSource(const std::string& fileName);
    // Reads a file held in memory (a copy is kept), as fuzzing hands it over.
    explicit TLegacyMdbSource(std::span<const std::byte> bytes);
    ~TLegacyMdbSource() override;
    TLegacyMdbSource(const TLegacyMdbSource&) = delete;
    TLegacyMdbSource& operator=(const TLegacyMdbSource&) = delete;

    std::unique_ptr<TLegacyRows> Select(std::string_view table, const std::vector<std::string>& columns) override;

private:
    struct Handle;  // libmdb's handle, whose type cannot be declared ahead

    void readCatalog(const std::string& what);
    std::span<const std::byte> bytes() const;

    std::vector<std::byte> buffer_;        // the bytes libmdb reads from, when opened from memory
    std::optional<places::MappedFile> file_;  // the same file as libmdb reads, for the checks it leaves out
    std::unique_ptr<Handle> handle_;
};

}  // namespace orvane::genealogy
