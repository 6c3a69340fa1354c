#pragma once

// TGMER: the minimum enclosing rectangle of globe positions. Both edges belong to it. When
// Left + Width passes 972,000,000 it crosses the 180-degree meridian and covers Left .. 180 E and
// 180 W .. Left + Width - 1,944,000,000. A rectangle computed from points is max - min + 1 wide
// and high, so a single point has a 1 x 1 rectangle.

#include <cstdint>
#include <string>

#include "engine/core/geometry/point_ll.h"

namespace orvane::engine {

// Stored as four packed little-endian int32 in this order (16 bytes).
struct TGMER {
    std::int32_t Left = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width = 0;   // not negative
    std::int32_t Height = 0;  // not negative

    friend bool operator==(const TGMER&, const TGMER&) = default;
};

// Where MERLocatePoint finds a point; the two halves of a crossing rectangle tell the
// point-in-polygon test which half of a crossing shape to use.
enum class MERLocation : std::uint8_t { Outside = 0, Inside = 1, EasternPart = 2, WesternPart = 3 };

TGMER MakeMER(std::int32_t left, std::int32_t bottom, std::int32_t width, std::int32_t height);
// Each value in decimal degrees times 5,400,000, rounded halves to even.
TGMER DegreesToMER(double left, double bottom, double width, double height);
TGMER WorldMER();

// Writes only the longitude and latitude of `center` (divisions truncate).
void MERCenter(const TGMER& mer, TGPointLL& center);
// The right and top edges; the right edge of a crossing rectangle lies beyond 972,000,000, and
// for rectangles from damaged data either may pass the int32 range, hence the wide result.
std::int64_t MERRight(const TGMER& mer);
std::int64_t MERTop(const TGMER& mer);
double MERWidthDegrees(const TGMER& mer);
double MERHeightDegrees(const TGMER& mer);

inline bool MERIsEmpty(const TGMER& mer) { return mer.Width == 0 && mer.Height == 0; }
bool EqualMER(const TGMER& a, const TGMER& b);
void ClearMER(TGMER& mer);
TGMER InflateMER(const TGMER& mer, std::int32_t dx, std::int32_t dy);

MERLocation MERLocatePoint(const TGMER& mer, const TGPointLL& point);
bool MERContainsPoint(const TGMER& mer, const TGPointLL& point);
bool MERIntersects(const TGMER& a, const TGMER& b);
// The smallest rectangle holding both; it wraps across the 180-degree meridian when that is the
// shorter way round.
TGMER MERUnion(const TGMER& a, const TGMER& b);

// "left,bottom,width,height".
std::string MERToStr(const TGMER& mer);

}  // namespace orvane::engine
