/*
 * Keeps every registered engine class in one process-wide list in registration order; add refuses
 * a name already present, and FindEngineClass and EngineClassList hand out pointers into that list
 * rather than copies.
 */
#include "engine/core/base/class_registry.h"

#include "engine/core/base/ascii_text.h"

#include <deque>

namespace orvane::engine {
namespace {

// A deque keeps every entry at its address while later registrations are added.
std::deque<TGEngineClass>& registry()
{
    static std::deque<TGEngineClass> classes;
    return classes;
}

}  // namespace

TGEngineClass::TGEngineClass(std::string className, std::string displayName, void (*throwKindProbe)(),
                             OwnedFactory createOwned, SharedFactory createShared)
    : className_(std::move(className)),
      displayName_(std::move(displayName)),
      throwKindProbe_(throwKindProbe),
      createOwned_(std::move(createOwned)),
      createShared_(std::move(createShared))
{
}

bool class_registry_detail::add(TGEngineClass engineClass)
{
    // Names that differ only in case count as duplicates, since lookup folds case; the first
    // registration wins.
    if (FindEngineClass(engineClass.ClassName()))
        return false;
    registry().push_back(std::move(engineClass));
    return true;
}

const TGEngineClass* FindEngineClass(std::string_view className)
{
    // A linear scan that returns the first match; names are unique ignoring case, so at most one
    // can match.
    for (const TGEngineClass& engineClass : registry())
        if (EqualsIgnoringAsciiCase(engineClass.ClassName(), className))
            return &engineClass;
    return nullptr;
}

std::vector<const TGEngineClass*> EngineClassList()
{
    std::vector<const TGEngineClass*> classes;
    for (const TGEngineClass& engineClass : registry())
        classes.push_back(&engineClass);
    return classes;
}

}  // namespace orvane::engine
