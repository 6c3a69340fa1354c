#pragma once

// The projection names orvtool's commands accept on their command lines.

#include <string_view>

namespace orvtool {

// The model class of "spherical", "mercator" or "cartesian"; null for any other name.
const char* ProjectionClassOf(std::string_view name);

}  // namespace orvtool
