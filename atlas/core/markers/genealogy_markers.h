#pragma once

// TOVGenealogyMarkers: the marker set that puts chosen people's events of chosen event types on
// the map: a symbol at every geocoded place where an included event happened, one label line per
// event, and, when the set draws connecting lines, one line per person through the places of the
// person's dated events in date order. It reads the genealogy of its list.
//
// A rebuild leaves the SelectionTag of every event type, person, family, place and event of the
// genealogy as worked out for this set (true for what the set shows).

#include "atlas/core/markers/marker.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {

class TOVGenealogyMarkers : public TOVMarker {
public:
    // Template "[Short Place]", every event type, no person.
    explicit TOVGenealogyMarkers(TOVMapItemList& owner);

    static const TOVMapItemClass& Class();
    const TOVMapItemClass& ItemClass() const override { return Class(); }

    // Every individual of the genealogy, else those of People (not owned).
    bool AllPeople = false;
    genealogy::TGenIndivList People;
    // Every event type of the genealogy, else those of EventTypes (not owned).
    bool AllEventTypes = true;
    genealogy::TGenEventTypeList EventTypes;
    // Leaves out "LDS " events dated on or after the person's death, or 110 years after the
    // birth when no death is known. Not stored in MapItems.xml.
    bool NoLDSProxyEvents = true;

    // Whether an event shows, given the cut-off date of its person (IsEventIncluded).
    bool IsEventIncluded(const genealogy::TGenEvent& event, const genealogy::TFlexDate& cutOff) const;

    // "people" and "eventtypes" after the inherited elements.
    void SaveToXML(TAppXMLWriter& out) const override;
    // Ids that the genealogy does not hold are dropped.
    void LoadFromXML(const TAppXMLElement& element) override;
    void Assign(const TOVMapItem& source) override;
    void Rebuild() override;
};

// The date after which a person's "LDS " events count as proxy events: the death's date when
// there is a death event; else the birth's with 110 years added (to the second part's year too
// when it has one, never beyond the largest year a date holds); else the empty date.
genealogy::TFlexDate LDSCutOffDate(const genealogy::TGenIndiv& person);

}  // namespace orvane::atlas
