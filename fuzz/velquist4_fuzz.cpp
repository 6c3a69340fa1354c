// Feeds arbitrary bytes, as an SQLite database opened read-only from memory, to the version 4
// reader: damaged pages, missing tables and columns, odd types and invalid UTF-8 must end in a
// result or a clean error, never a crash.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "genealogy/gen_database.h"
#include "genealogy/velquist/velquist4_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return 0;
    }
    // SQLite takes the copy over and frees it; the database stays read-only.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size == 0 ? 1 : size));
    if (copy == nullptr) {
        sqlite3_close(database);
        return 0;
    }
    std::memcpy(copy, data, size);
    if (sqlite3_deserialize(database, "main", copy, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
        // Bounds what a damaged file can make SQLite do.
        sqlite3_limit(database, SQLITE_LIMIT_LENGTH, 1 << 20);
        orvane::genealogy::TGenDatabase genealogy;
        orvane::genealogy::TVelquist4Reader reader(genealogy);
        try {
            if (reader.ReadDatabase(database))
                genealogy.CleanUp();
        } catch (const std::exception&) {
            // A damaged file's documented outcome.
        }
    }
    sqlite3_close(database);
    return 0;
}
