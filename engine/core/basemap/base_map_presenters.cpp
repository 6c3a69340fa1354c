/*
 * Builds a presenter store of four polygon presenters, one per land colour with the same grey
 * border pen, and returns it as XML text.
 */
#include "engine/core/basemap/base_map_presenters.h"

#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"

#include <memory>

namespace orvane::engine::basemap {

std::string BaseMapPresenterXML()
{
    TGPresenterStore store(nullptr);
    for (std::size_t i = 0; i < kLandColours.size(); ++i) {
        auto presenter = std::make_unique<TGPolygonPresenter>(nullptr);
        // Ids start at 1, so colour index 0 becomes presenter 1, matching the ids 1 to 4 that
        // ColourByNeighbours assigns.
        presenter->SetPresenterID(static_cast<std::int32_t>(i + 1));
        presenter->PolyBrush().SetColor(kLandColours[i]);
        presenter->PolyPen().Define(kBorderColour, gpsSolid, 1, guPixel);
        store.Add(std::move(presenter));
    }
    return store.SaveToXMLString();
}

}  // namespace orvane::engine::basemap
