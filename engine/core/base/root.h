#pragma once

// The roots of the engine's class tree. Every engine class names itself with a literal, because
// that name is what files store and what the class registry creates objects by.

#include <string_view>

namespace orvane::engine {

class TGXML_Element;

class TGRoot {
public:
    TGRoot() = default;
    TGRoot(const TGRoot&) = default;
    TGRoot& operator=(const TGRoot&) = default;
    virtual ~TGRoot() = default;

    // The name that files store for this class, for example "TGPen".
    virtual std::string_view ClassName() const = 0;
};

// An engine object that saves its settings as attributes and children of an engine XML element
// and loads them back; a setting missing from the element takes its default.
class TGENVPersistent : public TGRoot {
public:
    // A null element loads nothing.
    virtual void LoadEnvironment(const TGXML_Element* element) = 0;
    virtual void SaveEnvironment(TGXML_Element& element) const = 0;
};

}  // namespace orvane::engine
