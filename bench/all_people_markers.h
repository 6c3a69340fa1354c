#pragma once

// The marker set that `orvtool atlas-new` gives a new atlas, for the benchmarks that draw a
// whole atlas: every person with every event type, titled "All People".

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"

namespace orvane::bench {

// Adds the set to `list` and builds its markers from the list's genealogy.
inline atlas::TOVGenealogyMarkers& AddAllPeopleMarkers(atlas::TOVMapItemList& list)
{
    auto& set = list.AddItem<atlas::TOVGenealogyMarkers>();
    set.SetTitle("All People");
    set.AllPeople = true;
    set.AllEventTypes = true;
    set.Rebuild();
    return set;
}

}  // namespace orvane::bench
