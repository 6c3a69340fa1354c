/*
 * Gives every component an empty load and a save that records its class name.
 */
#include "engine/core/xml/component.h"

#include <string>

namespace orvane::engine {

void TGComponent::LoadEnvironment(const TGXML_Element*) {}

void TGComponent::SaveEnvironment(TGXML_Element& element) const
{
    element.SetAttribute("Class", std::string(ClassName()));
}

}  // namespace orvane::engine
