/*
 * Builds one layer that shows a feature list. Its memory object source holds one map object per
 * feature, in the list's order. A symbol becomes a titled point; a polygon or polyline becomes a
 * poly with one point store per chain. Features with the same style key share one presenter, made
 * when that key is first met. Each object carries the id that the layer's presenter store returned
 * for its presenter.
 */
#include "engine/core/globe/feature_layer.h"

#include <map>
#include <tuple>

#include "engine/core/geometry/chain_store.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/map_point.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"

namespace orvane::engine {
namespace {

using StyleKey = std::tuple<int, TColor, int, int, TColor, int>;

// The key is the kind, the pen's colour, width and style, the brush colour and the symbol size.
// Features that differ only in title or chains share a presenter. Polylines that differ only in
// brush colour still get separate ones.
StyleKey KeyOf(const TGFeature& feature)
{
    return {static_cast<int>(feature.FeatureKind), feature.Pen.Color(), feature.Pen.Width(),
            static_cast<int>(feature.Pen.Style()), feature.Brush.Color(), feature.SymbolSize};
}

std::unique_ptr<TGPresenter> PresenterFor(TGGlobe& globe, const TGFeature& feature, const TGFont& titleFont)
{
    switch (feature.FeatureKind) {
    case TGFeature::Kind::Polygon: {
        auto presenter = std::make_unique<TGPolygonPresenter>(&globe);
        presenter->PolyPen().Assign(feature.Pen);
        presenter->PolyBrush().Assign(feature.Brush);
        return presenter;
    }
    case TGFeature::Kind::Polyline: {
        auto presenter = std::make_unique<TGPolylinePresenter>(&globe);
        presenter->PolyPen().Assign(feature.Pen);
        return presenter;
    }
    case TGFeature::Kind::Symbol: {
        auto presenter = std::make_unique<TGPointPresenter>(&globe);
        presenter->SetPointType(ppCircle);
        presenter->SetPointSize(feature.SymbolSize);
        presenter->PointPen().Assign(feature.Pen);
        presenter->PointBrush().Assign(feature.Brush);
        // Column 0 is the single "Title" column named on the source, and it is filled by the
        // one-entry comma list in ObjectFor.
        presenter->SetTitleColumn(0);
        presenter->SetTitleAlignment(taBottom);
        // Integer halving plus two: a SymbolSize of 10 gives 7, and 9 gives 6.
        presenter->SetTitleOffset(feature.SymbolSize / 2 + 2);
        presenter->TitleFont().Assign(titleFont);
        return presenter;
    }
    }
    return nullptr;
}

TGMapObjectRef ObjectFor(const TGFeature& feature)
{
    if (feature.FeatureKind == TGFeature::Kind::Symbol) {
        TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
        // Only the first point of the first chain is used. With no chains, or an empty first
        // chain, the centroid is left unset.
        if (!feature.Chains.empty() && !feature.Chains.front().empty())
            point->SetCentroid(feature.Chains.front().front());
        // Line breaks of a title are written as backslash-n in the object's text.
        std::string title;
        for (char c : feature.Title)
            title += c == '\n' ? std::string("\\n") : std::string(1, c);
        point->SetObjectDataCSL(JoinCommaList({title}));
        return point;
    }
    TGRef<TGMapPoly> poly = MakeInterfaced<TGMapPoly>();
    auto store = std::make_unique<TGChainStore>();
    for (const TGPointLLList& chain : feature.Chains) {
        auto points = std::make_unique<TGPointStore>();
        for (const TGPointLL& point : chain)
            points->Add(point);
        store->Add(std::move(points));
    }
    poly->SetChains(std::move(store));
    // Polygons and polylines share TGMapPoly; only the closed flag tells them apart.
    poly->SetClosed(feature.FeatureKind == TGFeature::Kind::Polygon);
    poly->InvalidateMER();
    return poly;
}

}  // namespace

std::unique_ptr<TGLayer> MakeFeatureLayer(TGGlobe& globe, const std::vector<TGFeature>& features,
                                          const TGFont& titleFont)
{
    auto layer = std::make_unique<TGLayer>(&globe);
    layer->SetName("Features");
    auto source = std::make_unique<TGMemoryObjectSource>(&globe);
    source->SetColumnNames("Title");
    std::map<StyleKey, std::int32_t> presenterIds;
    std::vector<TGMapObjectRef> objects;
    objects.reserve(features.size());
    for (const TGFeature& feature : features) {
        auto [found, added] = presenterIds.try_emplace(KeyOf(feature), 0);
        if (added) {
            auto presenter = PresenterFor(globe, feature, titleFont);
            // Counts the distinct styles so far, so the first style gets 1 and the second 2.
            presenter->SetPresenterID(static_cast<std::int32_t>(presenterIds.size()));
            found->second = layer->Presenters().Add(std::move(presenter));
        }
        TGMapObjectRef object = ObjectFor(feature);
        // Uses the id the store's Add returned, not the one set on the presenter above.
        object->SetPresenterID(found->second);
        source->Add(object);
    }
    layer->SetObjectSource(std::move(source));
    return layer;
}

}  // namespace orvane::engine
