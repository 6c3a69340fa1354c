#pragma once

// A small gazetteer made with the writer: about fifty places over three levels in eight
// countries, with the abbreviations and alternate names that genealogy texts use, and the
// namesakes abroad and sound-alikes that mislead geocoding.

#include <cstddef>
#include <vector>

namespace orvane::places::testing {

inline constexpr unsigned kSyntheticDate = 20260924;

std::vector<std::byte> syntheticGazetteer();

}  // namespace orvane::places::testing
