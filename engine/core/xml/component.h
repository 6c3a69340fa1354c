#pragma once

// TGComponent: the base of every engine part that belongs to one globe control (layers, object
// sources, presenters, projections, renderers, the graticule, data readers). It writes its class
// name into the element it saves to, and can be made again from such an element for a globe.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/base/class_registry.h"
#include "engine/core/base/root.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

class TGGlobe;

class TGComponent : public TGENVPersistent {
public:
    // The component does not own its globe. A component made outside any globe (tools, tests)
    // is given nullptr.
    explicit TGComponent(TGGlobe* globe) : globe_(globe) {}

    TGGlobe* Globe() const { return globe_; }

    // Loads nothing: every descendant loads its own keys.
    void LoadEnvironment(const TGXML_Element* element) override;
    // Writes the attribute "Class" with the class name; descendants call it first.
    void SaveEnvironment(TGXML_Element& element) const override;

    template <class Kind>
    using DefaultFactory = std::function<std::unique_ptr<Kind>(TGGlobe* globe)>;

    // Makes the component that the element's "Class" names, for the globe, and loads it from the
    // element. A class that is not registered, is not a Kind, or whose constructor throws gives the
    // default (when one is given) or nullptr. Errors of the new component's LoadEnvironment
    // propagate.
    template <class Kind>
    static std::unique_ptr<Kind> CreateFromXML(TGGlobe* globe, const TGXML_Element* element,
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
        return [](TGGlobe* globe) -> std::unique_ptr<Kind> { return std::make_unique<DefaultClass>(globe); };
    }

private:
    template <class Kind>
    static std::unique_ptr<Kind> createNamed(TGGlobe* globe, const TGXML_Element* element)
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
            return nullptr;
        }
    }

    TGGlobe* const globe_;
};

}  // namespace orvane::engine
