#pragma once

// TGComponent: the base of every engine part that belongs to one globe control (layers, object
// sources, presenters, projections, renderers, the graticule, data readers). It writes its class
// name into the element it saves to, and can be made again from such an element for a globe.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/base/class_registry.h"
#include "engine/core/base/log.h"
#include "engine/core/base/root.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

class TGGlobeContext;

class TGComponent : public TGENVPersistent {
public:
    // The component does not own its globe: it keeps the globe's context (the globe control
    // itself, or a tool's or test's stand-in) and reaches the globe's services through it. A
    // component made outside any globe is given nullptr. Defined with the context
    // (context/globe_context.cpp), which knows what it keeps of it.
    explicit TGComponent(TGGlobeContext* globe);

    // The globe's context, or nullptr when the component has none or has outlived it (a layer
    // kept after its globe went, say).
    TGGlobeContext* Globe() const { return alive_.expired() ? nullptr : globe_; }
    // The same, named for what it is used as.
    TGGlobeContext* Context() const { return Globe(); }

    // Loads nothing: every descendant loads its own keys.
    void LoadEnvironment(const TGXML_Element* element) override;
    // Writes the attribute "Class" with the class name; descendants call it first.
    void SaveEnvironment(TGXML_Element& element) const override;

    template <class Kind>
    using DefaultFactory = std::function<std::unique_ptr<Kind>(TGGlobeContext* globe)>;

    // Makes the component that the element's "Class" names, for the globe, and loads it from the
    // element. A class that is not registered, is not a Kind, or whose constructor throws gives the
    // default (when one is given) or nullptr. Errors of the new component's LoadEnvironment
    // propagate.
    template <class Kind>
    static std::unique_ptr<Kind> CreateFromXML(TGGlobeContext* globe, const TGXML_Element* element,
                                               const DefaultFactory<Kind>& makeDefault = nullptr)
    {
        std::unique_ptr<Kind> component = createNamed<Kind>(globe, element);
        if (!component && makeDefault)
            component = makeDefault(globe);
        if (component && element)
            component->LoadEnvironment(element);
        return component;
    }

    // The factory of a default class for CreateFromXML.
    template <class Kind, class DefaultClass>
    static DefaultFactory<Kind> DefaultTo()
    {
        return [](TGGlobeContext* globe) -> std::unique_ptr<Kind> { return std::make_unique<DefaultClass>(globe); };
    }

private:
    template <class Kind>
    static std::unique_ptr<Kind> createNamed(TGGlobeContext* globe, const TGXML_Element* element)
    {
        if (!element)
            return nullptr;
        const std::string className = element->GetAttribute("Class");
        if (className.empty())
            return nullptr;
        const TGEngineClass* engineClass = FindEngineClassOf<Kind>(className);
        if (!engineClass)
            return nullptr;
        try {
            return engineClass->Create<Kind>(globe);
        } catch (...) {
            // The caller falls back to its default, as for a class it does not know.
            LogCaughtError("Component " + className + " not made");
            return nullptr;
        }
    }

    TGGlobeContext* const globe_;
    // Expires when the context goes.
    std::weak_ptr<const void> alive_;
};

}  // namespace orvane::engine
