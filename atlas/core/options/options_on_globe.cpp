// Applying the atlas options to a globe: projection, colours, graticule, the six boundary layers
// of the base map, and their fading with the altitude.

#include <cmath>
#include <string_view>

#include "atlas/core/options/atlas_options.h"
#include "atlas/core/options/layer_fading.h"
#include "engine/core/drawing/font.h"
#include "engine/core/geometry/units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::atlas {
namespace {

using namespace engine;

// std::nearbyint rounds in the current mode, which by default sends halves to even: 2.5 gives 2
// and 3.5 gives 4.
std::int32_t RoundHalfEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// Only direct children of the root layer are searched. The first exact name match wins, and null
// means the layer is absent.
TGLayer* ChildLayer(TGGlobe& globe, std::string_view name)
{
    const TGLayerStore& children = globe.RootLayer()->Layers();
    for (int i = 0; i < children.GetCount(); ++i)
        if (children.GetLayer(i).GetName() == name)
            return &children.GetLayer(i);
    return nullptr;
}

const char* ProjectionClassOf(TMapShape shape)
{
    switch (shape) {
    case msCartesian: return TGCartesianPrj::kClassName;
    case msMercator: return TGMercatorPrj::kClassName;
    default: return TGSphericalPrj::kClassName;
    }
}

TGGraticuleDraw GraticuleDrawOf(TGraticuleMode mode)
{
    switch (mode) {
    case gmOff: return gdNone;
    case gmInFront: return gdInFront;
    default: return gdBehind;
    }
}

enum class LayerDetail { Simple, Detailed };
enum class LayerDrawing { Polygons, Polylines };

// One row of the table of boundary layers.
struct BoundaryLayer {
    std::string_view name;
    LayerDetail detail;
    LayerDrawing drawing;
    std::uint32_t zoomMin;
    std::uint32_t zoomMax;
};

// Simple rows start at 1000 km, where detailed rows stop, matching kDetailedLayersBelowKm. The
// 5000 and 1500 upper limits are where StatesAlpha and CountiesAlpha reach 0.
constexpr BoundaryLayer kBoundaryLayers[] = {
    {"CountriesSimple", LayerDetail::Simple, LayerDrawing::Polygons, 1000, 0},
    {"Countries", LayerDetail::Detailed, LayerDrawing::Polygons, 0, 1000},
    {"StatesSimple", LayerDetail::Simple, LayerDrawing::Polygons, 1000, 5000},
    {"States", LayerDetail::Detailed, LayerDrawing::Polygons, 0, 1000},
    {"CountiesSimple", LayerDetail::Simple, LayerDrawing::Polylines, 1000, 1500},
    {"Counties", LayerDetail::Detailed, LayerDrawing::Polylines, 0, 1000},
};

void SetupBoundaryLayer(TGLayer& layer, const BoundaryLayer& row, int index, TLayerVisibility mode)
{
    // The row's position in the table becomes the layer's index, so the table sets the six layers'
    // order.
    layer.SetIndex(index);
    switch (mode) {
    case lvOff: layer.SetVisible(false); break;
    case lvOn:
        // Shown at every distance on its own side of the change of detail; the unit stays.
        layer.SetVisible(true);
        // CountiesSimple gets 1000 with no upper limit; Counties gets 0 to 1000. Turning a layer
        // on drops the fading range but keeps the 1000 km switch of detail.
        layer.SetZoomMin(row.detail == LayerDetail::Simple ? row.zoomMin : 0);
        layer.SetZoomMax(row.detail == LayerDetail::Simple ? 0 : row.zoomMax);
        break;
    case lvAutomatic:
        layer.SetVisible(true);
        // The unit first: changing it converts the limits already set.
        layer.SetZoomUnits(guKilometer);
        // For example, StatesSimple is shown from 1000 to 5000 km, and StatesAlpha fades it from
        // 1500 km on.
        layer.SetZoomMin(row.zoomMin);
        layer.SetZoomMax(row.zoomMax);
        break;
    }
}

struct LabelRange {
    TLayerVisibility mode;
    std::int32_t min;
    std::int32_t max;
};

// Shared by every presenter of the six layers: the border pen colour for poly presenters, then the
// label font, halo and the distances at which titles show.
void SetupLabelFont(const TAtlasOptions& options, TGPresenter& presenter, const LabelRange& labels)
{
    if (auto* poly = dynamic_cast<TGPolyPresenter*>(&presenter))
        poly->PolyPen().SetColor(options.Colors.Border());
    TGFont& font = presenter.TitleFont();
    font.SetName(options.LabelFont.Name);
    font.SetSize(options.LabelFont.Size);
    font.SetColor(options.Colors.Label());
    font.SetBkColor(options.Colors.LabelOutline());
    TGFontStyles style = 0;
    if (options.LabelFont.Bold)
        style |= FontStyleBit(gfsBold);
    if (options.LabelFont.Underline)
        style |= FontStyleBit(gfsUnderline);
    if (options.LabelFont.Italic)
        style |= FontStyleBit(gfsItalic);
    if (options.LabelOutline)
        style |= FontStyleBit(gfsHalo);
    font.SetStyle(style);
    // Off hides titles through their alignment. On clears both title zoom limits to 0. Automatic
    // uses the range ApplyToGlobe derived.
    switch (labels.mode) {
    case lvOff: presenter.SetTitleAlignment(taNone); break;
    case lvOn:
        presenter.SetTitleAlignment(taCenter);
        presenter.SetTitleZoomMin(0);
        presenter.SetTitleZoomMax(0);
        break;
    case lvAutomatic:
        presenter.SetTitleAlignment(taCenter);
        presenter.SetTitleZoomMin(labels.min);
        presenter.SetTitleZoomMax(labels.max);
        break;
    }
}

void SetupPolygonLayer(const TAtlasOptions& options, TGLayer& layer, const LabelRange& labels)
{
    layer.SetSelectable(false);
    TGPresenterStore& presenters = layer.Presenters();
    // Presenter IDs 1 to 4 take the land colours 1 to 4. A missing ID is added as a polygon
    // presenter with that ID, so all four always get a fill.
    for (std::int32_t id = 1; id <= 4; ++id) {
        TGPresenter* presenter = presenters.PresenterByID(id);
        if (!presenter) {
            auto added = std::make_unique<TGPolygonPresenter>(layer.Globe());
            added->SetPresenterID(id);
            presenter = presenters.PresenterByID(presenters.Add(std::move(added)));
        }
        if (auto* poly = dynamic_cast<TGPolyPresenter*>(presenter))
            poly->PolyBrush().SetColor(options.SingleLandColor ? options.Colors.GetLandColor(1)
                                                               : options.Colors.GetLandColor(id));
        SetupLabelFont(options, *presenter, labels);
    }
}

void SetupPolylineLayer(const TAtlasOptions& options, TGLayer& layer, const LabelRange& labels)
{
    layer.SetSelectable(false);
    TGPresenterStore& presenters = layer.Presenters();
    // Polyline layers are set up through their first presenter only. An empty store gets a polygon
    // presenter, drawn open so only outlines show.
    if (presenters.GetCount() == 0)
        presenters.Add(std::make_unique<TGPolygonPresenter>(layer.Globe()));
    TGPresenter& presenter = presenters.GetPresenter(0);
    if (auto* poly = dynamic_cast<TGPolyPresenter*>(&presenter))
        poly->SetPolyRenderMode(prmOpen);
    SetupLabelFont(options, presenter, labels);
}

}  // namespace

const char* TAtlasOptions::ProjectionClass() const { return ProjectionClassOf(Shape); }

std::int32_t ViewAltitudeKilometres(const TGProjector& projector)
{
    // ViewDistance is in globe units. For example, 1500.5 km and 1499.5 km both round to 1500.
    return RoundHalfEven(GUToUnits(guKilometer, projector.ViewDistance()));
}

std::uint8_t StatesAlpha(TLayerVisibility visibility, std::int32_t altitudeKm)
{
    switch (visibility) {
    case lvOn: return 255;
    case lvOff: return 0;
    default: break;
    }
    if (altitudeKm <= 1500)
        return 255;
    if (altitudeKm > 5000)
        return 0;
    // For example, 3250 km gives 255*1750/3500 = 127.5, which rounds to 128, so alpha is 127. At
    // 5000 km the alpha is exactly 0.
    return static_cast<std::uint8_t>(255 - RoundHalfEven(255.0 * (altitudeKm - 1500) / 3500.0));
}

std::uint8_t CountiesAlpha(TLayerVisibility visibility, std::int32_t altitudeKm)
{
    switch (visibility) {
    case lvOn: return 255;
    case lvOff: return 0;
    default: break;
    }
    if (altitudeKm >= 1500)
        return 0;
    // A negative altitude is clamped to 0, giving 255. For example, 750 km gives 127.5, which
    // rounds to 128, so alpha is 127. At 1499 km, 254.83 rounds to 255, so alpha is 0.
    return static_cast<std::uint8_t>(255 - RoundHalfEven(255.0 * std::max(altitudeKm, 0) / 1500.0));
}

void TAtlasOptions::ApplyToGlobe(TGGlobe& globe) const
{
    globe.BeginUpdate();
    globe.Projector().SetProjectionClass(ProjectionClassOf(Shape));
    globe.SetColor(Colors.Background());
    globe.SetSurfaceColor(Colors.Water());
    TGPen pen = globe.Graticule().GraticulePen();
    pen.SetColor(Colors.Graticule());
    globe.Graticule().SetGraticulePen(pen);
    globe.Graticule().SetDrawMode(GraticuleDrawOf(Graticule));

    // b and d are label limits in km: county labels run from 0 to b, state labels from b to d, and
    // country labels from d to 8000. With both layers shown, b and d are 500 and 4000. With states
    // off, d drops to b, so country labels begin where county labels end.
    const std::int32_t b = CountiesVisible != lvOff ? 500 : 0;
    const std::int32_t d = StatesVisible != lvOff ? 4000 : b;
    // The country layers always use automatic zoom ranges; their option controls only their
    // labels.
    const TLayerVisibility modes[] = {lvAutomatic, lvAutomatic, StatesVisible, StatesVisible, CountiesVisible, CountiesVisible};
    const LabelRange labels[] = {
        {CountryLabelsVisible, d, 8000}, {CountryLabelsVisible, d, 8000}, {StateLabelsVisible, b, d},
        {StateLabelsVisible, b, d},      {CountyLabelsVisible, 0, b},     {CountyLabelsVisible, 0, b},
    };
    // Rows are matched by name and applied in table order. An absent layer is skipped without
    // changing the others' indices.
    for (int index = 0; index < 6; ++index) {
        const BoundaryLayer& row = kBoundaryLayers[index];
        TGLayer* layer = ChildLayer(globe, row.name);
        if (!layer)
            continue;
        SetupBoundaryLayer(*layer, row, index, modes[index]);
        if (row.drawing == LayerDrawing::Polygons)
            SetupPolygonLayer(*this, *layer, labels[index]);
        else
            SetupPolylineLayer(*this, *layer, labels[index]);
    }
    // The alphas depend on the visibility just applied, so fading is redone inside the same
    // update.
    UpdateLayerFading(globe);
    globe.EndUpdate();
}

void TAtlasOptions::UpdateLayerFading(TGGlobe& globe) const
{
    const std::int32_t altitude = ViewAltitudeKilometres(globe.Projector());
    // At exactly 1000 km the simple layers are picked, matching their zoom minimum of 1000.
    const bool detailed = altitude < kDetailedLayersBelowKm;
    // Only the layers of the current detail level are changed; the other set keeps the alpha and
    // visibility it last had.
    TGLayer* states = ChildLayer(globe, detailed ? "States" : "StatesSimple");
    TGLayer* countries = ChildLayer(globe, detailed ? "Countries" : "CountriesSimple");
    TGLayer* counties = ChildLayer(globe, detailed ? "Counties" : "CountiesSimple");

    const std::uint8_t statesAlpha = StatesAlpha(StatesVisible, altitude);
    if (states)
        states->SetAlphaBlend(statesAlpha);
    // Opaque states hide the countries beneath them; without a states layer nothing covers them.
    if (countries)
        countries->SetVisible(!states || statesAlpha != 255);
    if (counties)
        counties->SetAlphaBlend(CountiesAlpha(CountiesVisible, altitude));
}

}  // namespace orvane::atlas
