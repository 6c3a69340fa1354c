/*
 * Implements the base marker set. Construction adds a new layer under the owning list's group
 * layer and destruction deletes it, so an item's layer lasts exactly as long as the item.
 * Visibility is read from and set on that layer. Saving and loading cover only the title and the
 * item type, and Rebuild together with ExtendYearRange keeps the year span that the list's
 * GetYearRange collects.
 */
#include "atlas/core/markers/map_item.h"

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/util/app_xml.h"
#include "engine/core/base/ascii_text.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"

namespace orvane::atlas {

const TOVMapItemClass& TOVMapItem::Class()
{
    // Made once, on the first call, and shared from then on; its empty item type makes SaveToXML
    // write no "itemtype".
    static const TOVMapItemClass itemClass{
        "", "TOVMapItem", [](TOVMapItemList& owner) { return std::make_unique<TOVMapItem>(owner); }};
    return itemClass;
}

TOVMapItem::TOVMapItem(TOVMapItemList& owner) : owner_(owner)
{
    auto layer = std::make_unique<engine::TGLayer>(owner.Globe());
    // The raw pointer is taken before the layer store takes ownership, and it points to the layer
    // for as long as the store holds it.
    layer_ = layer.get();
    owner.Layer().Layers().Add(std::move(layer));
}

TOVMapItem::~TOVMapItem() { owner_.Layer().Layers().Delete(layer_); }

void TOVMapItem::SetTitle(std::string_view title) { title_ = std::string(engine::TrimBlanks(title)); }

bool TOVMapItem::Visible() const { return layer_->Visible(); }

void TOVMapItem::SetVisible(bool visible) { layer_->SetVisible(visible); }

void TOVMapItem::SaveToXML(TAppXMLWriter& out) const
{
    out.SetText(title_);
    if (const std::string_view itemType = ItemClass().ItemType; !itemType.empty())
        out.WriteText("itemtype", itemType);
}

void TOVMapItem::LoadFromXML(const TAppXMLElement& element) { SetTitle(element.Text()); }

void TOVMapItem::Assign(const TOVMapItem& source) { title_ = source.title_; }

void TOVMapItem::Rebuild()
{
    // Opening both ends first means that the ExtendYearRange calls a descendant makes after it
    // build the span from this rebuild's dates only.
    minYear_ = kOpenMinYear;
    maxYear_ = kOpenMaxYear;
}

genealogy::FlexYearRange TOVMapItem::ExtendYearRange(const genealogy::TFlexDate& date)
{
    const genealogy::FlexYearRange years = genealogy::FlexDateYearRange(date);
    atlas::ExtendYearRange(minYear_, maxYear_, years.firstYear, years.lastYear);
    return years;
}

void TOVMapItem::RedrawGlobe() const
{
    // No globe, for example after the globe was destroyed, means there is nothing to redraw.
    if (engine::TGGlobe* globe = owner_.Globe())
        globe->Redraw();
}

}  // namespace orvane::atlas
