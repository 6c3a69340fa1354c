/*
 * Gives the Mercator model its latitude formulas on top of the cartesian map. A latitude becomes
 * its Mercator northing, and a northing offset becomes a latitude again through the Gudermannian
 * function, both in globe units.
 */
#include "engine/core/view/mercator_prj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/class_registry.h"
#include "engine/core/base/log.h"
#include "engine/core/geometry/float_math.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/mercator.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/quaternion.h"
#include "engine/core/geometry/vector3d.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

std::unique_ptr<TGProjectionModel> TGMercatorPrj::Clone(TGProjector& owner) const
{
    // The new model is built for the other projector, and Assign then copies this model's state
    // onto it; what gets copied is decided by the class's Assign override.
    auto copy = std::make_unique<TGMercatorPrj>(owner);
    copy->Assign(*this);
    return copy;
}

double TGMercatorPrj::ProjectedLatitude(std::int32_t latitude) const
{
    return MercatorNorthing(latitude);
}

long double TGMercatorPrj::LatitudeAt(long double dy) const
{
    // dy divided by GUPerRadian gives radians, 2·atan(exp(y)) − π/2 turns that into a latitude in
    // radians, and multiplying by GUPerRadian gives globe units again; a dy of 0 gives latitude 0.
    return (2 * std::atan(std::exp(dy / GUPerRadian)) - std::numbers::pi_v<long double> / 2) * GUPerRadian;
}

}  // namespace orvane::engine
