#pragma once

// Helpers for the tests of the importers of binary files: running an importer on bytes the way
// the program runs it on a file.

#include "engine/core/base/byte_io.h"
#include "genealogy/gen_database.h"
#include "genealogy/tests/import_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace orvane::genealogy::testing_support {

// Little-endian values at an offset, for bytes written by hand from a format's tables.
inline void Put16(std::vector<std::byte>& bytes, std::size_t at, std::uint16_t value)
{
    engine::writeLittleEndian(bytes.data() + at, value);
}

inline void Put32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value)
{
    engine::writeLittleEndian(bytes.data() + at, value);
}

// Collects in `steps` the status texts, progress maxima ("max N") and positions that imports
// into the database report, in order; `steps` must outlive the database's imports.
inline void RecordSteps(TGenDatabase& database, std::vector<std::string>& steps)
{
    database.OnStatus = [&steps](const TGenDatabase&, const std::string& status) { steps.push_back(status); };
    database.OnProgressMax = [&steps](const TGenDatabase&, int max) { steps.push_back("max " + std::to_string(max)); };
    database.OnProgressChange = [&steps](const TGenDatabase&, int position) { steps.push_back(std::to_string(position)); };
}

inline void WriteBytes(const std::string& path, std::span<const std::byte> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the bytes to a file and opens it as the program does (the reader's failures and
// exceptions end up in LastError).
inline bool OpenBytes(TGenDatabase& database, const ScratchFolder& folder, const std::string& name,
                      std::span<const std::byte> bytes, TGenReaderClass readerClass)
{
    const std::string path = folder / name;
    WriteBytes(path, bytes);
    return database.Open(path, std::move(readerClass));
}

}  // namespace orvane::genealogy::testing_support
