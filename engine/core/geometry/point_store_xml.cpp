// The XML form of point and chain stores, used in the XML of map objects.

#include "engine/core/base/ascii_text.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/xml/xml_element.h"

#include <vector>

namespace orvane::engine {
namespace {

constexpr std::string_view pointElement = "LL";
constexpr std::string_view chainElement = "Chain";
constexpr std::string_view storeHeightAttribute = "StoreHeight";

// The children of one name in document order, gathered in one pass: a large chain would make
// looking each one up by its index quadratic.
std::vector<const TGXML_Element*> childrenNamed(const TGXML_Element& element, std::string_view name)
{
    std::vector<const TGXML_Element*> children;
    const int count = element.ChildCount();
    for (int i = 0; i < count; ++i) {
        const TGXML_Element* child = element.GetChild(i);
        if (child != nullptr && EqualsIgnoringAsciiCase(child->Name(), name))
            children.push_back(child);
    }
    return children;
}

}  // namespace

void TGPointStore::SaveToXML(TGXML_Element& element) const
{
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count; ++i)
        element.AddElement(pointElement).SetText(PointLLToStr(GetPoint(i)));
}

void TGPointStore::LoadFromXML(const TGXML_Element* element)
{
    SetCount(0);
    if (element == nullptr)
        return;
    const auto points = childrenNamed(*element, pointElement);
    SetCount(static_cast<std::int32_t>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        SetPoint(static_cast<std::int32_t>(i), StrToPointLL(points[i]->GetText()));
}

void TGChainStore::SaveToXML(TGXML_Element& element) const
{
    element.SetBoolAttribute(storeHeightAttribute, storeHeight_, false);
    for (const auto& chain : chains_)
        chain->SaveToXML(element.AddElement(chainElement));
}

void TGChainStore::LoadFromXML(const TGXML_Element* element)
{
    if (element == nullptr)
        return;
    SetStoreHeight(element->GetBoolAttribute(storeHeightAttribute, false));
    const auto chains = childrenNamed(*element, chainElement);
    SetCount(static_cast<std::int32_t>(chains.size()));
    for (std::size_t i = 0; i < chains.size(); ++i)
        chains_[i]->LoadFromXML(chains[i]);
}

}  // namespace orvane::engine
