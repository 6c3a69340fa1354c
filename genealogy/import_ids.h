#pragma once

// The importers' own maps from the IDs a file gives its records to the items made from them.
// An import never looks items up with FindByID: an ID list sorts itself again after every
// append, which would make an import quadratic.

#include <cstdint>
#include <unordered_map>

namespace orvane::genealogy {

// When a file gives two records one ID, the later record is the one found.
template <typename Item>
using TImportIDMap = std::unordered_map<std::int32_t, Item*>;

// The item with this ID, or null.
template <typename Item>
Item* FindImported(const TImportIDMap<Item>& items, std::int32_t id)
{
    const auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

}  // namespace orvane::genealogy
