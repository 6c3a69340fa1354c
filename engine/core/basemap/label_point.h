#pragma once

// The point inside a polygon farthest from its edges (its pole of inaccessibility), where a label
// sits well inside even a crescent- or ring-shaped country, unlike the area centroid.

#include "engine/core/basemap/topojson.h"

namespace orvane::engine::basemap {

// Searched to within `precision` degrees; the polygon's outer ring and holes count as edges.
LonLat PoleOfInaccessibility(const Polygon& polygon, double precision = 0.01);

// The pole of the polygon whose outer ring has the largest area.
LonLat LabelPoint(const std::vector<Polygon>& polygons);

}  // namespace orvane::engine::basemap
