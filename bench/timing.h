#pragma once

// The clock and the figures the window and map benchmarks time their steps with: wall time in
// milliseconds since a start, and the median of repeated measures (steadier than the mean on a
// shared machine).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace orvane::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The middle value (the upper of the two middle ones for an even count); 0 for no values.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace orvane::bench
