#pragma once

// IGObjectSourceOwner: what an object source needs of the layer that holds it. The source keeps
// no selection of its own and knows presenters only by id; the layer answers for both.

#include <cstdint>

#include "engine/core/objects/map_object.h"

namespace orvane::engine {

class TGLayer;
class TGPresenter;

class IGObjectSourceOwner {
public:
    // The layer itself, which the source's objects name as theirs.
    virtual TGLayer* OwnerLayer() = 0;
    // An object of the source was selected or let go (also when it leaves the source).
    virtual void SourceObjectSelected(TGObjectID id, bool selected) = 0;
    // Whether an object of the source is selected; asked of every object drawn.
    virtual bool SourceObjectIsSelected(TGObjectID id) const = 0;
    // The presenter that draws objects of the id in this layer, or null.
    virtual TGPresenter* PresenterOfID(std::int32_t id) const = 0;

protected:
    ~IGObjectSourceOwner() = default;
};

}  // namespace orvane::engine
