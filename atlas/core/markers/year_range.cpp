/*
 * Widens year spans and tests them against a time window, reading the 32-bit extremes as open
 * ends.
 */
#include "atlas/core/markers/year_range.h"

namespace orvane::atlas {

void ExtendYearRange(std::int32_t& minYear, std::int32_t& maxYear, std::int32_t first, std::int32_t last)
{
    if (minYear == kOpenMinYear || (first != kOpenMinYear && first < minYear))
        minYear = first;
    if (maxYear == kOpenMaxYear || (last != kOpenMaxYear && last > maxYear))
        maxYear = last;
}

bool YearsPassWindow(std::int32_t first, std::int32_t last, std::int32_t filterMin, std::int32_t filterMax,
                     bool showNoDates)
{
    if (filterMin == kOpenMinYear || filterMax == kOpenMaxYear)
        return true;
    // With window 1900 to 1950, the years 1940 to an open end overlap it but pass only with
    // showNoDates, because the open end counts as undated.
    return filterMax >= first && last >= filterMin && (showNoDates || (first != kOpenMinYear && last != kOpenMaxYear));
}

}  // namespace orvane::atlas
