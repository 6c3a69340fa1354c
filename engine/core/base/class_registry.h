#pragma once

// The engine's class registry: classes that engine XML names in its "Class" attribute are
// registered once at start-up under the name files store, with a display name for lists shown
// to people. Looking a class up also checks its kind, so a file cannot make the engine create an
// object of a class the caller did not ask for.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/base/interfaced.h"
#include "engine/core/base/root.h"

namespace orvane::engine {

// What components need of the globe control that owns them; it is defined in context/.
class TGGlobeContext;

class TGEngineClass {
public:
    using OwnedFactory = std::function<std::unique_ptr<TGRoot>(TGGlobeContext* globe)>;
    using SharedFactory = std::function<TGRef<TGInterfacedPersistent>()>;

    TGEngineClass(std::string className, std::string displayName, void (*throwKindProbe)(),
                  OwnedFactory createOwned, SharedFactory createShared);

    const std::string& ClassName() const { return className_; }
    const std::string& DisplayName() const { return displayName_; }

    // Whether the class is Base or derives from it.
    template <class Base>
    bool InheritsFrom() const
    {
        // Catching a pointer to a base class is the one portable way to ask the language whether
        // one class type derives from another at run time without an instance.
        try {
            throwKindProbe_();
        } catch (Base*) {
            return true;
        } catch (...) {
        }
        return false;
    }

    // A new object owned by the caller, made for the globe (classes that take one) or without;
    // nullptr when the class is not a Base or is made only as a counted reference.
    template <class Base>
    std::unique_ptr<Base> Create(TGGlobeContext* globe) const
    {
        if (!createOwned_ || !InheritsFrom<Base>())
            return nullptr;
        std::unique_ptr<TGRoot> object = createOwned_(globe);
        auto* kind = dynamic_cast<Base*>(object.get());
        if (!kind)
            return nullptr;
        object.release();
        return std::unique_ptr<Base>(kind);
    }

    // A new counted object of a class derived from TGInterfacedPersistent, through the interface
    // or class Base; empty when the class is not one.
    template <class Base>
    TGRef<Base> CreateShared() const
    {
        if (!createShared_ || !InheritsFrom<Base>())
            return nullptr;
        return QueryInterface<Base>(createShared_());
    }

private:
    std::string className_;
    std::string displayName_;
    void (*throwKindProbe_)();
    OwnedFactory createOwned_;
    SharedFactory createShared_;
};

namespace class_registry_detail {

template <class T>
[[noreturn]] void throwKindProbe()
{
    throw static_cast<T*>(nullptr);
}

bool add(TGEngineClass engineClass);

}  // namespace class_registry_detail

// Registers T under `className` (the literal files store, e.g. "TGPen") with its display name.
// A class is made for a globe when it can be constructed from TGGlobeContext* (the globe's context), else by its default
// constructor; classes derived from TGInterfacedPersistent are made as counted references. A
// second registration of a name is ignored and returns false.
template <class T>
bool RegisterEngineClass(std::string className, std::string displayName)
{
    static_assert(std::is_base_of_v<TGRoot, T>, "engine classes derive from TGRoot");
    TGEngineClass::OwnedFactory owned;
    TGEngineClass::SharedFactory shared;
    if constexpr (std::is_base_of_v<TGInterfacedPersistent, T>) {
        shared = [] { return TGRef<TGInterfacedPersistent>(MakeInterfaced<T>()); };
    } else if constexpr (std::is_constructible_v<T, TGGlobeContext*>) {
        owned = [](TGGlobeContext* globe) -> std::unique_ptr<TGRoot> { return std::make_unique<T>(globe); };
    } else {
        static_assert(std::is_default_constructible_v<T>, "registered classes are made from a globe or from nothing");
        owned = [](TGGlobeContext*) -> std::unique_ptr<TGRoot> { return std::make_unique<T>(); };
    }
    return class_registry_detail::add(TGEngineClass(std::move(className), std::move(displayName),
                                                    &class_registry_detail::throwKindProbe<T>, std::move(owned),
                                                    std::move(shared)));
}

// The class registered under the name (compared ignoring ASCII case), or nullptr.
const TGEngineClass* FindEngineClass(std::string_view className);

// The class registered under the name when it is a Base; else nullptr, exactly as if the name
// were not registered.
template <class Base>
const TGEngineClass* FindEngineClassOf(std::string_view className)
{
    const TGEngineClass* found = FindEngineClass(className);
    return found && found->InheritsFrom<Base>() ? found : nullptr;
}

// Every registered class in registration order.
std::vector<const TGEngineClass*> EngineClassList();

}  // namespace orvane::engine
