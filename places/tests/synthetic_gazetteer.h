#pragma once

// A small gazetteer made with the writer: about thirty places over three levels in four
// countries, with the abbreviations and alternate names that genealogy texts use.

#include <cstddef>
#include <vector>

namespace orvane::places::testing {

inline constexpr unsigned kSyntheticDate = 20260924;

std::vector<std::byte> syntheticGazetteer();

}  // namespace orvane::places::testing
