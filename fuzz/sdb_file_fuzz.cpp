// Reads arbitrary bytes as a spatial database file: the read-only open and the catalogue dump,
// and, when bit 0 of the first byte asks for it, a writable open that replays a leftover journal
// and adds a row before the dump. Then the four bytes after the first give the file's length
// (little-endian) and the bytes after the file are the journal.
#include "engine/core/base/byte_io.h"
#include "engine/core/base/exception.h"
#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_dump.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const std::string& folder()
{
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("orvane-sdb-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::engine;
    if (size == 0)
        return 0;
    const std::string path = folder() + "/MapData.sdb";
    const bool withJournal = (data[0] & 1) != 0 && size >= 5;
    const std::size_t start = withJournal ? 5 : 1;
    std::size_t fileSize = size - start;
    if (withJournal)
        fileSize = std::min<std::size_t>(fileSize, readLittleEndian<std::uint32_t>(reinterpret_cast<const std::byte*>(data + 1)));
    writeFile(path, data + start, fileSize);
    std::filesystem::remove(path + ".TRN");
    if (withJournal)
        writeFile(path + ".TRN", data + start + fileSize, size - start - fileSize);
    try {
        sdb::DumpFile(path, 64);
    } catch (const EGException&) {
    }
    if (withJournal) {
        try {
            TGFilePageCache cache;
            cache.SetCacheSize(64);
            cache.SetDataFile(path);
            cache.Open();
            TGSDBSysRoot catalogue(cache);
            catalogue.GetClassTable("TGSDBTable").AddTextRow("fuzz");
            cache.Close();
        } catch (const EGException&) {
        }
        try {
            sdb::DumpFile(path, 64);
        } catch (const EGException&) {
        }
    }
    return 0;
}
