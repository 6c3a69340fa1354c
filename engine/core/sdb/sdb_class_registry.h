#pragma once

// The classes whose objects a spatial database file can hold, by the names stored in its
// catalogue. One process-wide list, filled with the storage's own classes on first use.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::engine {

class TGSDBObject;
class TGSDBSysRoot;

using SdbObjectFactory = std::unique_ptr<TGSDBObject> (*)(TGSDBSysRoot& root, const std::string& name);

struct SdbClass {
    std::string name;
    // Creates an empty object of the class; none while the class is not built into this program,
    // whose objects are then only listed.
    SdbObjectFactory create = nullptr;
};

// Adds the class under `alias`, or under its own name when no alias is given, unless that name
// is there already (names compare ignoring ASCII case).
void RegisterSDBClass(const SdbClass& sdbClass, std::string_view alias = {});
const SdbClass* FindSDBClass(std::string_view name);
// The registered names with their classes, in registration order.
const std::vector<std::pair<std::string, SdbClass>>& RegisteredSDBClasses();

}  // namespace orvane::engine
