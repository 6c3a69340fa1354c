#pragma once

// Known maps for tools, tests and benchmarks: the "world-test" map of filled shapes across the
// 180-degree meridian and around a pole, lines and titled symbols; and three heavy scenes of
// many polygons, many short lines and many titled symbols.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/globe/feature_content.h"

namespace orvane::engine {

// Ids of the world-test items, in the order they are drawn.
enum TGWorldTestItem : std::uint32_t { wtSquare = 1, wtDatelineBox, wtSouthCap, wtHoledSquare, wtParallel, wtGreatCircle, wtFirstCity };

// F1..F7 as plain shapes; the cities get ids from wtFirstCity on (Cairo, Tokyo, Lima, Sydney,
// Reykjavik, Nairobi).
std::unique_ptr<TGFeatureContent> MakeWorldTestContent();

// "bench-polygons", "bench-lines" or "bench-symbols"; nothing for another name.
std::unique_ptr<TGFeatureContent> MakeBenchContent(std::string_view scene);

// Points of the great circle between two points, `count` of them, ends included.
TGPointLLList GreatCircleSamples(const TGPointLL& from, const TGPointLL& to, int count);

}  // namespace orvane::engine
