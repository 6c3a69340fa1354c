#pragma once

// Finding and reading catalogue objects of the spatial layers' own classes (the R-tree and the
// stored layer), which the catalogue lists under their class names.

#include "engine/core/sdb/sdb_catalogue.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvane::engine {

// The name and the header bytes of one catalogue row of `table`.
struct StoredObjectRow {
    std::string Name;
    std::vector<std::byte> Header;
};
StoredObjectRow ReadStoredObjectRow(TGSDBTable& table, RowId row);

// The first row of the class table whose name equals `name` ignoring ASCII case, or 0.
RowId FindStoredObjectRow(TGSDBTable& table, std::string_view name);

// Makes `object` the stored object of catalogue row `row` of its class table: loads the header
// and remembers where it lives.
void LoadStoredObject(TGSDBObject& object, TGSDBTable& table, RowId row, const StoredObjectRow& stored);

// The stored object of class T named `name`, or none. T is constructed from (root, name).
template <typename T>
std::unique_ptr<T> FindStoredObject(TGSDBSysRoot& root, std::string_view name)
{
    auto object = std::make_unique<T>(root, std::string(name));
    auto& table = root.GetClassTable(object->ClassName());
    const RowId row = FindStoredObjectRow(table, name);
    if (row == 0)
        return nullptr;
    LoadStoredObject(*object, table, row, ReadStoredObjectRow(table, row));
    return object;
}

}  // namespace orvane::engine
