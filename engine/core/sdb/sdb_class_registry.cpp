/*
 * Keeps one process-wide, ordered list of stored class names paired with factories, built by the
 * first call to registry() and extended by RegisterSDBClass. Every addition goes through add,
 * which keeps the first entry for a name and ignores any later one matching it ignoring ASCII
 * case, so the built-in classes cannot be replaced. FindSDBClass scans the list in order and
 * answers the first match.
 */
#include "engine/core/sdb/sdb_class_registry.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/sdb/btree_index.h"
#include "engine/core/sdb/key_index.h"
#include "engine/core/sdb/rtree_index.h"
#include "engine/core/sdb/sdb_table.h"

namespace orvane::engine {
namespace {

template <typename T>
std::unique_ptr<TGSDBObject> create(TGSDBSysRoot& root, const std::string& name)
{
    return std::make_unique<T>(root, name);
}

// TGSDBTable takes a string before the name, passed empty here, so it cannot use the create
// template.
std::unique_ptr<TGSDBObject> createTable(TGSDBSysRoot& root, const std::string& name)
{
    return std::make_unique<TGSDBTable>(root, std::string(), name);
}

using Registry = std::vector<std::pair<std::string, SdbClass>>;

void add(Registry& registry, const SdbClass& sdbClass, std::string_view alias)
{
    // An empty alias means the class's own name, so the "TGKeyIndex" entry below is filed under
    // the alias only.
    const std::string name(alias.empty() ? std::string_view(sdbClass.name) : alias);
    for (const auto& entry : registry)
        if (EqualsIgnoringAsciiCase(entry.first, name))
            return;
    registry.emplace_back(name, sdbClass);
}

Registry& registry()
{
    // The order is part of the file format: a new file gets one class table per name, in order.
    // The stored layer comes with the spatial layers and is only listed until then.
    static Registry classes = [] {
        Registry list;
        add(list, {"TGRTreeIndex", &create<TGRTreeIndex>}, {});
        add(list, {"TGBTreeIndex", &create<TGBTreeIndex>}, {});
        add(list, {"TGSDBKeyIndex", &create<TGSDBKeyIndex>}, {});
        add(list, {"TGSDBKeyIndex", &create<TGSDBKeyIndex>}, "TGKeyIndex");
        add(list, {"TGSDBLayer", nullptr}, {});
        add(list, {"TGSDBTable", &createTable}, {});
        return list;
    }();
    return classes;
}

}  // namespace

void RegisterSDBClass(const SdbClass& sdbClass, std::string_view alias) { add(registry(), sdbClass, alias); }

const SdbClass* FindSDBClass(std::string_view name)
{
    for (const auto& entry : registry())
        if (EqualsIgnoringAsciiCase(entry.first, name))
            return &entry.second;
    return nullptr;
}

const std::vector<std::pair<std::string, SdbClass>>& RegisteredSDBClasses() { return registry(); }

}  // namespace orvane::engine
