/*
 * Implements rectangle arithmetic in globe units. A rectangle whose right edge lies beyond 180 E
 * is treated as two longitude spans, one on each side of the meridian. Right and top edges are
 * computed in int64 so that widths from damaged data cannot overflow, and results are narrowed
 * back with saturation through wideMER. Point location, intersection and union all build on
 * crosses, spansOf and latitudesOverlap.
 */
#include "engine/core/geometry/mer.h"

#include "engine/core/geometry/globe_units.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orvane::engine {
namespace {

// A span of longitudes that does not cross the meridian, in wide integers.
struct LongitudeSpan {
    // Both ends are inclusive, and west <= east holds for every span that spansOf builds from a
    // valid rectangle.
    std::int64_t west = 0;
    std::int64_t east = 0;
};

// The test is strictly greater, so a rectangle that ends exactly at 180 E, such as WorldMER, does
// not count as crossing.
bool crosses(const TGMER& mer) { return MERRight(mer) > GU180Degrees; }

// A crossing rectangle is tested as its two parts on either side of the meridian.
std::array<LongitudeSpan, 2> spansOf(const TGMER& mer)
{
    // A non-crossing rectangle returns the same span twice, so callers can always loop over two
    // entries. The repeated comparison does not change the result.
    if (!crosses(mer))
        return {LongitudeSpan{mer.Left, MERRight(mer)}, LongitudeSpan{mer.Left, MERRight(mer)}};
    // Example: Left 900,000,000 and Width 144,000,000 give a right edge of 1,044,000,000, which
    // splits into 900,000,000 .. 972,000,000 and -972,000,000 .. -900,000,000.
    return {LongitudeSpan{mer.Left, GU180Degrees}, LongitudeSpan{-GU180Degrees, MERRight(mer) - GU360Degrees}};
}

// Edges are inclusive, so rectangles that only touch along a latitude still overlap.
bool latitudesOverlap(const TGMER& a, const TGMER& b) { return MERTop(a) >= b.Bottom && MERTop(b) >= a.Bottom; }

TGMER wideMER(std::int64_t left, std::int64_t bottom, std::int64_t width, std::int64_t height)
{
    return {SaturateToInt32(left), SaturateToInt32(bottom), SaturateToInt32(width), SaturateToInt32(height)};
}

}  // namespace

TGMER MakeMER(std::int32_t left, std::int32_t bottom, std::int32_t width, std::int32_t height)
{
    return {left, bottom, width, height};
}

TGMER DegreesToMER(double left, double bottom, double width, double height)
{
    // RoundToInt32 rounds halves to even and saturates, so a degree value too large for int32 ends
    // at the int32 limit.
    const auto toGU = [](double degrees) { return RoundToInt32(static_cast<long double>(degrees) * GUPerDegree); };
    return {toGU(left), toGU(bottom), toGU(width), toGU(height)};
}

TGMER WorldMER() { return {-GU180Degrees, -GU90Degrees, GU360Degrees, GU180Degrees}; }

void MERCenter(const TGMER& mer, TGPointLL& center)
{
    // Width / 2 is an int32 division that truncates toward zero before the sum is widened.
    // Example: Left -10 and Width 5 give -8. The centre longitude is not wrapped.
    center.Longitude = SaturateToInt32(mer.Left + std::int64_t{mer.Width / 2});
    center.Latitude = SaturateToInt32(mer.Bottom + std::int64_t{mer.Height / 2});
}

std::int64_t MERRight(const TGMER& mer) { return std::int64_t{mer.Left} + mer.Width; }
std::int64_t MERTop(const TGMER& mer) { return std::int64_t{mer.Bottom} + mer.Height; }
double MERWidthDegrees(const TGMER& mer) { return mer.Width / static_cast<double>(GUPerDegree); }
double MERHeightDegrees(const TGMER& mer) { return mer.Height / static_cast<double>(GUPerDegree); }

bool EqualMER(const TGMER& a, const TGMER& b) { return a == b; }
void ClearMER(TGMER& mer) { mer = {}; }

TGMER InflateMER(const TGMER& mer, std::int32_t dx, std::int32_t dy)
{
    // The rectangle grows by dx on each side, so its width grows by 2 * dx. Every value is
    // computed in int64 and saturated.
    return wideMER(std::int64_t{mer.Left} - dx, std::int64_t{mer.Bottom} - dy, mer.Width + 2 * std::int64_t{dx},
                   mer.Height + 2 * std::int64_t{dy});
}

MERLocation MERLocatePoint(const TGMER& mer, const TGPointLL& point)
{
    // Latitude is tested first for every case, and both latitude edges count as inside.
    if (point.Latitude < mer.Bottom || point.Latitude > MERTop(mer))
        return MERLocation::Outside;
    if (!crosses(mer))
        return (mer.Left <= point.Longitude && point.Longitude <= MERRight(mer)) ? MERLocation::Inside
                                                                                : MERLocation::Outside;
    // The eastern part stops short of 180 E, which the western part holds as its 180 W.
    if (mer.Left <= point.Longitude && point.Longitude < GU180Degrees)
        return MERLocation::EasternPart;
    // The western part ends at the inclusive right edge moved back by one full turn.
    if (-GU180Degrees <= point.Longitude && point.Longitude <= MERRight(mer) - GU360Degrees)
        return MERLocation::WesternPart;
    return MERLocation::Outside;
}

bool MERContainsPoint(const TGMER& mer, const TGPointLL& point)
{
    return MERLocatePoint(mer, point) != MERLocation::Outside;
}

bool MERIntersects(const TGMER& a, const TGMER& b)
{
    if (!latitudesOverlap(a, b))
        return false;
    for (const LongitudeSpan& spanA : spansOf(a))
        for (const LongitudeSpan& spanB : spansOf(b))
            if (spanB.east >= spanA.west && spanA.east >= spanB.west)
                return true;
    return false;
}

TGMER MERUnion(const TGMER& a, const TGMER& b)
{
    // Only a rectangle with zero width and zero height counts as empty. A rectangle built from a
    // single point is 1 x 1, so it takes part in the union.
    if (MERIsEmpty(a))
        return b;
    if (MERIsEmpty(b))
        return a;
    const std::int64_t bottom = std::min(a.Bottom, b.Bottom);
    const std::int64_t height = std::max(MERTop(a), MERTop(b)) - bottom;
    // When both left edges lie on the same side of 0, the union runs from the more westerly left
    // edge to the farther of the two right edges, without wrapping.
    if ((a.Left < 0) == (b.Left < 0)) {
        const TGMER& west = a.Left <= b.Left ? a : b;
        const TGMER& other = a.Left <= b.Left ? b : a;
        return wideMER(west.Left, bottom, std::max<std::int64_t>(west.Width, MERRight(other) - west.Left), height);
    }
    const TGMER& negative = a.Left < 0 ? a : b;
    const TGMER& positive = a.Left < 0 ? b : a;
    // direct spans from the western rectangle's left edge across 0 to the eastern rectangle's
    // right edge. wrapping spans from the eastern rectangle's left edge over 180 E to the western
    // rectangle's right edge. Example: rectangles at -970,000,000 and 960,000,000, each 1,000,000
    // wide, give direct = 1,931,000,000 and wrapping = 15,000,000. The result is Left 960,000,000
    // with Width 15,000,000, which crosses the meridian.
    const std::int64_t direct = MERRight(positive) - negative.Left;
    const std::int64_t wrapping = MERRight(negative) - positive.Left + GU360Degrees;
    // Even when wrapping is shorter, a western rectangle wider than 90 degrees is never wrapped
    // into. The union then takes the direct way.
    if (std::llabs(direct) >= std::llabs(wrapping) && negative.Width <= GU90Degrees)
        return wideMER(positive.Left, bottom, std::max<std::int64_t>(positive.Width, wrapping), height);
    return wideMER(negative.Left, bottom, std::max<std::int64_t>(negative.Width, direct), height);
}

std::string MERToStr(const TGMER& mer)
{
    // Each value is written in decimal through std::to_string, with no spaces between the items.
    return std::to_string(mer.Left) + "," + std::to_string(mer.Bottom) + "," + std::to_string(mer.Width) + "," +
           std::to_string(mer.Height);
}

}  // namespace orvane::engine
