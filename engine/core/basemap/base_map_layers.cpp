/*
 * Sets the zoom range of each direct child of a layer whose name exactly matches a base-map entry,
 * in kilometres; nested layers and unmatched names are left untouched.
 */
#include "engine/core/basemap/base_map_layers.h"

#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"

namespace orvane::engine::basemap {

void ApplyDefaultZoomRanges(TGLayer& root)
{
    const TGLayerStore& children = root.Layers();
    for (int i = 0; i < children.GetCount(); ++i) {
        TGLayer& layer = children.GetLayer(i);
        for (const BaseMapLayerZoom& zoom : kBaseMapLayers) {
            if (layer.GetName() != zoom.Name)
                continue;
            // The unit first: changing it converts the limits already set.
            layer.SetZoomUnits(guKilometer);
            // A limit of 0 leaves that side open, so CountriesSimple shows from 1000 km with no
            // upper bound.
            layer.SetZoomMin(zoom.MinKilometres);
            layer.SetZoomMax(zoom.MaxKilometres);
        }
    }
}

}  // namespace orvane::engine::basemap
