#pragma once

// Cutting chains at the edge of a flat map. A flat map is cut along the meridian opposite its
// central meridian; a chain that runs across that meridian must not be drawn as a line across
// the whole map, so it is split into parts that each stay on one side, and a closed chain is
// made into rings again: rings that leave and come back become one ring on each side, and a
// ring around a pole is closed along the edge through that pole.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geometry/point_ll.h"

namespace orvane::engine {

using TGPointLLList = std::vector<TGPointLL>;

// The longitude of the map's edge for a central meridian in globe units.
std::int32_t MapEdgeLongitude(std::int32_t centralMeridian);

// The quadrant of a longitude relative to the central meridian: -1 or 1 next to the edge,
// 0 in the middle half (2 for a point exactly on the edge).
std::int32_t EdgeQuadrant(std::int32_t longitude, std::int32_t centralMeridian);

// Whether any segment of the chain (with its closing one when closed) crosses the map's edge.
bool CrossesMapEdge(std::span<const TGPointLL> points, bool closed, std::int32_t centralMeridian);

// Splits a chain where it crosses the map's edge. Each crossing ends the current part with the
// crossing point two globe units inside its side and starts the next part with it two units
// inside the other side. A closed chain is walked from its last point, so that its closing
// segment is cut too. A chain that never crosses gives one part: its own points.
std::vector<TGPointLLList> SplitAtMapEdge(std::span<const TGPointLL> points, bool closed,
                                          std::int32_t centralMeridian);

// Where a ring around a pole is closed.
enum class TGPoleSide : std::uint8_t { South, North };

// The pole a ring encloses: the one on the side of the equator where most of the ring lies
// (the south for a ring that lies evenly on both sides).
TGPoleSide EnclosedPole(std::span<const TGPointLLList> parts);

// The rings of a closed chain from its parts. An odd number of parts gives the ring of the
// even-numbered parts and that of the odd-numbered ones (one ring when the chain never
// crossed); an even number encloses a pole: one ring of the even-numbered parts, a walk along
// the edge to the pole and back on the other side, then the odd-numbered parts.
std::vector<TGPointLLList> ClosedRingsFromParts(std::span<const TGPointLLList> parts);

}  // namespace orvane::engine
