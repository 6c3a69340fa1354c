/*
 * Maps the command-line names spherical, mercator and cartesian to their projection classes'
 * kClassName strings. Any other name, compared case-sensitively, gives null, which callers treat
 * as unknown.
 */
#include "projection_names.h"

#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/spherical_prj.h"

namespace orvtool {

const char* ProjectionClassOf(std::string_view name)
{
    using namespace orvane::engine;
    if (name == "spherical")
        return TGSphericalPrj::kClassName;
    if (name == "mercator")
        return TGMercatorPrj::kClassName;
    if (name == "cartesian")
        return TGCartesianPrj::kClassName;
    return nullptr;
}

}  // namespace orvtool
