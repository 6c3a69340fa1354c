/*
 * Finds and reads catalogue rows laid out as a NUL-terminated name followed by the object's header
 * bytes. FindStoredObjectRow matches a name by reading only that many bytes plus one from each
 * row. ReadStoredObjectRow splits the chosen row at its first zero byte, and LoadStoredObject
 * hands the header to the object and records its row and table.
 */
#include "engine/core/sdb/sdb_stored_object.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"

#include <algorithm>

namespace orvane::engine {

StoredObjectRow ReadStoredObjectRow(TGSDBTable& table, RowId row)
{
    const auto bytes = table.ReadRow(row);
    const auto end = std::find(bytes.begin(), bytes.end(), std::byte{0});
    if (end == bytes.end())
        throw EGException("SDB catalogue table " + table.Name() + " is corrupt: row " + std::to_string(row) +
                          " has no name");
    StoredObjectRow stored;
    stored.Name.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(end - bytes.begin()));
    // The header starts just after the terminator: row bytes "ab\0xyz" give Name "ab" and Header
    // "xyz".
    stored.Header.assign(end + 1, bytes.end());
    return stored;
}

RowId FindStoredObjectRow(TGSDBTable& table, std::string_view name)
{
    RowId found = 0;
    // The byte after the name must be the terminator, so a row named "roads" does not match
    // "road".
    std::vector<std::byte> start(name.size() + 1);
    table.ForEachRow([&](RowId row) {
        // ForEachRow cannot be stopped early, so rows after the first match are passed over here.
        if (found != 0)
            return;
        const auto read = table.ReadRowBuf(row, start, start.size());
        if (read == start.size() && start.back() == std::byte{0} &&
            EqualsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(start.data()), name.size()), name))
            found = row;
    });
    return found;
}

void LoadStoredObject(TGSDBObject& object, TGSDBTable& table, RowId row, const StoredObjectRow& stored)
{
    ByteReader reader(stored.Header);
    object.LoadHeader(reader);
    object.SetCatalogueRow(row);
    object.SetCatalogueTable(table.Name());
    object.SetModified(false);
}

}  // namespace orvane::engine
