#pragma once

// Year spans of marker sets and the time window they are filtered by. The smallest 32-bit
// integer as a lower end and the largest as an upper end mean "open": no year known, or no
// window set.

#include <cstdint>
#include <limits>

namespace orvane::atlas {

inline constexpr std::int32_t kOpenMinYear = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kOpenMaxYear = std::numeric_limits<std::int32_t>::max();

// Folds the years (first, last) into the span (minYear, maxYear): an open end of the span takes
// the new end; a closed new end widens a closed end of the span. Open new ends change nothing
// that is closed, so a span stays open only while nothing dated was seen.
void ExtendYearRange(std::int32_t& minYear, std::int32_t& maxYear, std::int32_t first, std::int32_t last);

// Whether the years (first, last) show in the window (filterMin, filterMax): always while the
// window is open (either end open); else when they overlap it, and, unless undated years show
// too (`showNoDates`), only when neither of them is open.
bool YearsPassWindow(std::int32_t first, std::int32_t last, std::int32_t filterMin, std::int32_t filterMax,
                     bool showNoDates);

}  // namespace orvane::atlas
