/*
 * Holds the state the engine asks of a point object for a marker set's map objects: the set, the
 * layer, the presenter and object ids, the source and the selection.
 */
#include "atlas/core/markers/marker_object.h"

#include "engine/core/geometry/mer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"

namespace orvane::atlas {

TMarkerObject::TMarkerObject(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID)
    : marker_(marker), layer_(layer), presenterID_(presenterID)
{
}

void TMarkerObject::AddToLayer(engine::IGMapPoint& object, engine::TGLayer* layer)
{
    // Without a layer the object stays in no source.
    if (layer)
        layer->GetObjectSource().Add(engine::TGMapObjectRef(&object));
}

void TMarkerObject::Detach()
{
    marker_ = nullptr;
    layer_ = nullptr;
}

bool TMarkerObject::PointInObject(const engine::TGPointLL& point, std::int32_t tolerance)
{
    return PointInMER(point, tolerance) != 0;
}

void TMarkerObject::SetSelected(bool selected)
{
    selected_ = selected;
    // The flag is kept even with no layer; with one, the layer's selection is kept in step by
    // object id.
    if (!layer_)
        return;
    if (selected)
        layer_->Selection().Add(objectID_);
    else
        layer_->Selection().Remove(objectID_);
}

engine::TGRef<engine::IGMapPoint> TMarkerObject::Clone()
{
    // The copy gets no id, no source and no selection.
    return engine::MakeInterfaced<TMarkerObject>(marker_, layer_, presenterID_);
}

int TMarkerObject::PointInMER(const engine::TGPointLL& point, std::int32_t tolerance)
{
    if (GetHidden())
        return 0;
    return static_cast<int>(engine::MERLocatePoint(engine::InflateMER(GetMER(), tolerance, tolerance), point));
}

bool TMarkerObject::InMER(const engine::TGMER& mer) { return engine::MERContainsPoint(mer, GetCentroid()); }

}  // namespace orvane::atlas
