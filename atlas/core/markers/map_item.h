#pragma once

// TOVMapItem: the base of every marker set ("map item") of an atlas. An item belongs to one
// TOVMapItemList, owns one layer of the globe below the list's group layer (the item shows
// exactly while that layer is visible), has a title and remembers the year span of what it
// currently shows. Descendants place map objects on their layers when they are rebuilt.
//
// An item's class (TOVMapItemClass) makes new items of the same kind, for reading files and for
// copying items.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "atlas/core/markers/year_range.h"
#include "genealogy/flex_date.h"

namespace orvane::engine {
class TGLayer;
}

namespace orvane::atlas {

class TAppXMLElement;
class TAppXMLWriter;
class TOVMapItem;
class TOVMapItemList;

// A kind of marker set: how to make one, and the word MapItems.xml stores for it.
struct TOVMapItemClass {
    // "genealogy", "place" or "marker"; empty for the plain item, which stores none.
    std::string_view ItemType;
    std::string_view ClassName;
    std::unique_ptr<TOVMapItem> (*Create)(TOVMapItemList& owner);
};

class TOVMapItem {
public:
    // A new item of `owner` with its layer added to the owner's group layer, no title and an
    // open span. The owner does not hold it yet (TOVMapItemList::Add or AddItem does that).
    explicit TOVMapItem(TOVMapItemList& owner);
    // Removes and frees the item's layer with everything on it.
    virtual ~TOVMapItem();
    TOVMapItem(const TOVMapItem&) = delete;
    TOVMapItem& operator=(const TOVMapItem&) = delete;

    static const TOVMapItemClass& Class();
    virtual const TOVMapItemClass& ItemClass() const { return Class(); }

    TOVMapItemList& Owner() const { return owner_; }
    engine::TGLayer& Layer() const { return *layer_; }

    const std::string& Title() const { return title_; }
    // Stores the text trimmed of outer blanks.
    void SetTitle(std::string_view title);

    // The year span of what the item shows since its last rebuild; open ends while nothing
    // dated was seen.
    std::int32_t MinYear() const { return minYear_; }
    std::int32_t MaxYear() const { return maxYear_; }

    bool Visible() const;
    virtual void SetVisible(bool visible);

    // The item's part of the "mapitem" element open in `out` (MapItems.xml): the base writes the
    // title as the element's own text and then the "itemtype" of the item's class.
    virtual void SaveToXML(TAppXMLWriter& out) const;
    // Reads what SaveToXML wrote; a value that cannot be converted reads as its default and is
    // noted in the element's document.
    virtual void LoadFromXML(const TAppXMLElement& element);
    // Copies the settings of another item (the base: the title). The owner stays.
    virtual void Assign(const TOVMapItem& source);
    // Places the item's map objects again from its settings and data; the base only opens the
    // span. Descendants call the inherited Rebuild first.
    virtual void Rebuild();

protected:
    // Widens the span by the years of a date (an empty date adds nothing closed) and gives them.
    genealogy::FlexYearRange ExtendYearRange(const genealogy::TFlexDate& date);
    // Has the globe draw again, when the list has one.
    void RedrawGlobe() const;

private:
    TOVMapItemList& owner_;
    engine::TGLayer* layer_;
    std::string title_;
    std::int32_t minYear_ = kOpenMinYear;
    std::int32_t maxYear_ = kOpenMaxYear;
};

}  // namespace orvane::atlas
