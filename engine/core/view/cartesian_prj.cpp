#include "engine/core/view/cartesian_prj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/class_registry.h"
#include "engine/core/base/log.h"
#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/float_math.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/mercator.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/quaternion.h"
#include "engine/core/geometry/vector3d.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/projection_support.h"

namespace orvane::engine {

using namespace projection_support;

namespace {

#if defined(__SSE2__)
// What projecting four points of a flat map at once reads of the view, in SSE2 registers.
struct FourPointsView {
    __m128d CentralMeridian, Scale, HalfTurn, LowestRelative, FullTurn, QuarterTurn, MinusQuarterTurn;
    __m128i XOrigin, YOrigin, Left, Right, Top, Bottom, RightEdgeShows, One;

    static FourPointsView Of(std::int64_t centralMeridian, std::int64_t xOrigin, std::int64_t yOrigin, double scale,
                             const TRect& extent, bool rightEdgeShows)
    {
        // The origins are added to 32-bit pixels: only their low 32 bits count, as in the
        // scalar conversion of the 64-bit sum.
        return {_mm_set1_pd(static_cast<double>(centralMeridian)),
                _mm_set1_pd(scale),
                _mm_set1_pd(GU180Degrees),
                _mm_set1_pd(-(GU180Degrees - 1)),
                _mm_set1_pd(GU360Degrees),
                _mm_set1_pd(GU90Degrees),
                _mm_set1_pd(-GU90Degrees),
                _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(xOrigin))),
                _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(yOrigin))),
                _mm_set1_epi32(extent.Left),
                _mm_set1_epi32(extent.Right),
                _mm_set1_epi32(extent.Top),
                _mm_set1_epi32(extent.Bottom),
                _mm_set1_epi32(rightEdgeShows ? -1 : 0),
                _mm_set1_epi32(1)};
    }
};

// Longitudes of two points relative to the central meridian, wrapped once: RelativeLongitude in
// double precision, where every value it takes is an exact integer.
inline __m128d RelativeLongitudes(const FourPointsView& view, __m128i longitudes)
{
    const __m128d relative = _mm_sub_pd(_mm_cvtepi32_pd(longitudes), view.CentralMeridian);
    const __m128d east = _mm_cmpgt_pd(relative, view.HalfTurn);
    const __m128d west = _mm_cmplt_pd(relative, view.LowestRelative);
    // -360 degrees east of the half turn, +360 west of it, nothing between (adding 0 changes no value).
    const __m128d turn = _mm_sub_pd(_mm_and_pd(west, view.FullTurn), _mm_and_pd(east, view.FullTurn));
    return _mm_add_pd(relative, turn);
}

// Two 64-bit lane masks of each of two registers as four 32-bit lane masks.
inline __m128i LowHalves(__m128d low, __m128d high)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
}

// Four 32-bit lanes of -1, 0 or 1 as four bytes.
inline void StoreFourBytes(__m128i lanes, void* to)
{
    const __m128i words = _mm_packs_epi32(lanes, lanes);
    const __m128i bytes = _mm_packs_epi16(words, words);
    const std::int32_t four = _mm_cvtsi128_si32(bytes);
    std::memcpy(to, &four, sizeof four);
}

// Four points as the scalar loop of ProjectBatchPoints projects them.
inline void ProjectFourPoints(const FourPointsView& view, const TGPointLL* points, const double* northings,
                              TPoint* screen, std::uint8_t* visible, std::int8_t* sides)
{
    static_assert(sizeof(TGPointLL) == 12 && sizeof(TPoint) == 8);
    // Longitude and latitude of each point (the low 8 bytes of a point), gathered by lane.
    const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points));
    const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + 1));
    const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + 2));
    const __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + 3));
    const __m128i first = _mm_unpacklo_epi32(p0, p1);   // lon0 lon1 lat0 lat1
    const __m128i second = _mm_unpacklo_epi32(p2, p3);  // lon2 lon3 lat2 lat3
    const __m128i longitudes = _mm_unpacklo_epi64(first, second);
    const __m128i latitudes = _mm_unpackhi_epi64(first, second);
    const __m128d relative01 = RelativeLongitudes(view, longitudes);
    const __m128d relative23 = RelativeLongitudes(view, _mm_unpackhi_epi64(longitudes, longitudes));
    const __m128i x01 = _mm_cvtpd_epi32(_mm_mul_pd(relative01, view.Scale));
    const __m128i x23 = _mm_cvtpd_epi32(_mm_mul_pd(relative23, view.Scale));
    const __m128i y01 = _mm_cvtpd_epi32(_mm_mul_pd(_mm_loadu_pd(northings), view.Scale));
    const __m128i y23 = _mm_cvtpd_epi32(_mm_mul_pd(_mm_loadu_pd(northings + 2), view.Scale));
    const __m128i xs = _mm_add_epi32(view.XOrigin, _mm_unpacklo_epi64(x01, x23));
    const __m128i ys = _mm_sub_epi32(view.YOrigin, _mm_unpacklo_epi64(y01, y23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(screen), _mm_unpacklo_epi32(xs, ys));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(screen + 2), _mm_unpackhi_epi32(xs, ys));
    // InLongitudeSpan and the latitude range.
    const __m128i onRightEdge = _mm_and_si128(_mm_cmpeq_epi32(longitudes, view.Right), view.RightEdgeShows);
    const __m128i inSpan = _mm_or_si128(_mm_cmplt_epi32(longitudes, view.Right), onRightEdge);
    const __m128i outside = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(view.Left, longitudes),
                                                      _mm_cmpgt_epi32(view.Top, latitudes)),
                                         _mm_cmpgt_epi32(latitudes, view.Bottom));
    StoreFourBytes(_mm_and_si128(_mm_andnot_si128(outside, inSpan), view.One), visible);
    // The side of the central meridian: 1 from a quarter turn east, -1 from a quarter turn west.
    const __m128i east = LowHalves(_mm_cmpge_pd(relative01, view.QuarterTurn), _mm_cmpge_pd(relative23, view.QuarterTurn));
    const __m128i west =
        LowHalves(_mm_cmple_pd(relative01, view.MinusQuarterTurn), _mm_cmple_pd(relative23, view.MinusQuarterTurn));
    StoreFourBytes(_mm_sub_epi32(west, east), sides);
}
#endif

}  // namespace

std::unique_ptr<TGProjectionModel> TGCartesianPrj::Clone(TGProjector& owner) const
{
    auto copy = std::make_unique<TGCartesianPrj>(owner);
    copy->Assign(*this);
    return copy;
}

void TGCartesianPrj::Assign(const TGProjectionModel& source)
{
    // The rotations last seen: a clone that turns its view pans from where this one stands.
    if (const auto* flat = dynamic_cast<const TGCartesianPrj*>(&source)) {
        lastXRotation_ = flat->lastXRotation_;
        lastYRotation_ = flat->lastYRotation_;
    }
}

std::int32_t TGCartesianPrj::ScreenX(std::int32_t longitude) const
{
    const TGProjector& view = Projector();
    const std::int64_t relative = RelativeLongitude(longitude, DegreesToGU(view.CentralMeridian()));
    return SaturateToInt32(std::int64_t{view.XOrigin()} +
                           RoundToPixel(static_cast<double>(relative) * view.ScaleFactor()));
}

bool TGCartesianPrj::PointLLToXY(const TGPointLL& point, TPoint& screen) const
{
    const TGProjector& view = Projector();
    const double y = static_cast<double>(ProjectedLatitude(point.Latitude)) * view.ScaleFactor();
    screen = {ScreenX(point.Longitude), SaturateToInt32(std::int64_t{view.YOrigin()} - RoundToPixel(y))};
    const TRect extent = GetWorldExtent();
    return LongitudeVisible(point.Longitude, extent) && extent.Top <= point.Latitude && point.Latitude <= extent.Bottom;
}

TGCartesianPrj::FlatView TGCartesianPrj::CurrentFlatView() const
{
    const TGProjector& view = Projector();
    FlatView flat;
    flat.CentralMeridian = DegreesToGU(view.CentralMeridian());
    flat.XOrigin = view.XOrigin();
    flat.YOrigin = view.YOrigin();
    flat.Scale = view.ScaleFactor();
    flat.Extent = GetWorldExtent();
    // When no coordinate can leave 32 bits, the checks of the rounding and the saturation cannot
    // change a result.
    flat.InsideInt32 = InsideInt32Range(flat.Scale, flat.XOrigin, flat.YOrigin);
    return flat;
}

void TGCartesianPrj::ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                                   const TGPointStore* source) const
{
    ProjectFlat(CurrentFlatView(), points, source, screen, visible);
}

void TGCartesianPrj::ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible,
                                       std::uint8_t* shown, std::uint8_t* traits, int viewWidth,
                                       int viewHeight) const
{
    const FlatView flat = CurrentFlatView();
    const std::span<const TGPointLL> points = batch.Points();
    const std::span<const TGChainBatch::Entry> entries = batch.Entries();
    if (!flat.InsideInt32) {
        const bool finite = std::isfinite(flat.Scale);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const TGChainBatch::Entry& entry = entries[k];
            ProjectFlat(flat, points.subspan(entry.First, entry.Count), entry.Chain, screen + entry.First,
                        visible + entry.First);
            shown[k] = finite && ShownFromPoints(flat, entry, points, screen, viewWidth, viewHeight) ? kChainShown : 0;
            if (traits)
                traits[k] = 0;
        }
        return;
    }
    // Three passes, each short enough to stay in registers: the northings chain by chain (from
    // the chains' caches), then every point of the batch as ProjectFlat projects it, then what
    // each chain's points tell.
    GatherNorthings(batch);
    ProjectBatchPoints(flat, points, screen, visible);
    const std::int8_t* sides = batchSides_.data();
    // ShownFromPoints for each chain, with what does not change between chains held in locals.
    const std::int32_t extentLeft = flat.Extent.Left;
    const std::int32_t extentRight = flat.Extent.Right;
    const std::int32_t extentTop = flat.Extent.Top;
    const std::int32_t extentBottom = flat.Extent.Bottom;
    const bool rightEdgeShows = rightEdgeShows_;
    auto longitudeVisible = [=](std::int64_t longitude) {
        return InLongitudeSpan(longitude, extentLeft, extentRight, rightEdgeShows);
    };
    const LineTest lineTest = LineTest::Of(flat, rightEdgeShows, viewWidth, viewHeight);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const TGChainBatch::Entry& entry = entries[k];
        if (entry.Count == 2) {
            const std::size_t first = entry.First;
            const bool crosses = sides[first] * sides[first + 1] < 0;
            shown[k] = lineTest.Shown(entry.MER, points[first], points[first + 1], screen[first], screen[first + 1])
                           ? kChainShown
                           : 0;
            if (traits)
                traits[k] = crosses ? 0 : kChainOnOneSide;
            continue;
        }
        const FusedChain fused = DescribeChain(entry, points, screen, sides);
        const std::int64_t left = entry.MER.Left;
        const std::int64_t right = left + entry.MER.Width;
        const std::int64_t bottom = entry.MER.Bottom;
        const std::int64_t top = bottom + entry.MER.Height;
        const bool shownByBox = fused.InsideRectangle && entry.MER.Width <= GU180Degrees && right <= GU180Degrees &&
                                longitudeVisible(left) && longitudeVisible(right) && bottom >= extentTop &&
                                top <= extentBottom && flat.Relative(right) - flat.Relative(left) == right - left &&
                                fused.MaxX >= 1 && fused.MinX <= viewWidth - 1 && fused.MaxY >= 1 &&
                                fused.MinY <= viewHeight - 1;
        shown[k] = shownByBox ? kChainShown : 0;
        if (traits)
            traits[k] = fused.CrossesEdge ? 0 : kChainOnOneSide;
    }
}

TGCartesianPrj::LineTest TGCartesianPrj::LineTest::Of(const FlatView& flat, bool rightEdgeShows, int viewWidth,
                                                      int viewHeight)
{
    LineTest test;
    test.ExtentLeft = flat.Extent.Left;
    test.LastLongitude = rightEdgeShows ? std::int64_t{flat.Extent.Right} : std::int64_t{flat.Extent.Right} - 1;
    test.ExtentTop = flat.Extent.Top;
    test.ExtentBottom = flat.Extent.Bottom;
    test.WestWrap = flat.CentralMeridian - (GU180Degrees - 1);
    test.EastWrap = flat.CentralMeridian + GU180Degrees;
    test.LastColumn = viewWidth - 1;
    test.LastRow = viewHeight - 1;
#if defined(__SSE2__)
    // Before the last pixel: less than the size (the size is never the smallest int).
    test.ViewSize = _mm_setr_epi32(viewWidth, viewHeight, viewWidth, viewHeight);
#endif
    return test;
}

inline bool TGCartesianPrj::LineTest::Shown(const TGMER& mer, const TGPointLL& p, const TGPointLL& q, const TPoint& a,
                                            const TPoint& b) const
{
    // The conditions of ShownFromPoints. Both points inside the rectangle make its width and
    // height not negative, so the two edges lie on the map when the left one is not west of it
    // and the right one not east of it, and they are wrapped alike (RelativeLongitude) unless a
    // wrapping point lies between them. Joined with & rather than &&, and without minima and
    // maxima: each is cheap, and branches on them would be mispredicted as often as not.
    const std::int64_t left = mer.Left;
    const std::int64_t right = left + mer.Width;
    const std::int64_t bottom = mer.Bottom;
    const std::int64_t top = bottom + mer.Height;
    const bool onMap = (static_cast<std::uint32_t>(mer.Width) <= static_cast<std::uint32_t>(GU180Degrees)) &
                       (mer.Height >= 0) & (ExtentLeft <= left) & (right <= LastLongitude) & (ExtentTop <= bottom) &
                       (top <= ExtentBottom);
    const bool wrappedAlike = !((left < WestWrap) & (WestWrap <= right)) & !((left <= EastWrap) & (EastWrap < right));
#if defined(__SSE2__)
    // Points inside the rectangle and the points' box meeting the view, in one register each.
    // With the width and height not negative (onMap), the edges added in 32 bits overflow only
    // past the map's edge, where onMap fails anyway.
    static_assert(sizeof(TGMER) == 16 && offsetof(TGMER, Width) == 8);
    const __m128i rectangle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&mer));
    const __m128i lowEdges = _mm_shuffle_epi32(rectangle, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128i highEdges = _mm_add_epi32(lowEdges, _mm_shuffle_epi32(rectangle, _MM_SHUFFLE(3, 2, 3, 2)));
    const __m128i coordinates = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p)),
                                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&q)));
    const __m128i outside =
        _mm_or_si128(_mm_cmpgt_epi32(lowEdges, coordinates), _mm_cmpgt_epi32(coordinates, highEdges));
    const __m128i pixels = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&b)));
    const __m128i afterStart = _mm_cmpgt_epi32(pixels, _mm_setzero_si128());
    const __m128i beforeEnd = _mm_cmpgt_epi32(ViewSize, pixels);
    // Per axis: some point at 1 or after, and some point before the last pixel.
    const __m128i meets = _mm_and_si128(_mm_or_si128(afterStart, _mm_unpackhi_epi64(afterStart, afterStart)),
                                        _mm_or_si128(beforeEnd, _mm_unpackhi_epi64(beforeEnd, beforeEnd)));
    const bool inside = _mm_movemask_ps(_mm_castsi128_ps(outside)) == 0;
    const bool meetsView = (_mm_movemask_ps(_mm_castsi128_ps(meets)) & 3) == 3;
#else
    const bool inside = (left <= p.Longitude) & (left <= q.Longitude) & (p.Longitude <= right) &
                        (q.Longitude <= right) & (bottom <= p.Latitude) & (bottom <= q.Latitude) &
                        (p.Latitude <= top) & (q.Latitude <= top);
    const bool meetsView = ((a.X >= 1) | (b.X >= 1)) & ((a.X <= LastColumn) | (b.X <= LastColumn)) &
                           ((a.Y >= 1) | (b.Y >= 1)) & ((a.Y <= LastRow) | (b.Y <= LastRow));
#endif
    return inside & onMap & wrappedAlike & meetsView;
}

void TGCartesianPrj::GatherNorthings(const TGChainBatch& batch) const
{
    const std::span<const TGPointLL> points = batch.Points();
    batchNorthings_.resize(points.size());
    double* northings = batchNorthings_.data();
    // Without a cache, neighbours often share a latitude (the corners of a rectangle do).
    std::int32_t lastLatitude = 0;
    double lastNorthing = 0;
    bool haveNorthing = false;
    for (const TGChainBatch::Entry& entry : batch.Entries()) {
        if (mercatorNorthings_) {
            const std::vector<double>& cached = entry.Chain->GetMercatorNorthings();
            if (cached.size() == entry.Count) {
                // Most chains are lines: two copies cost less than a call to copy them.
                if (entry.Count == 2) {
                    northings[entry.First] = cached[0];
                    northings[entry.First + 1] = cached[1];
                } else {
                    std::copy(cached.begin(), cached.end(), northings + entry.First);
                }
                continue;
            }
        }
        for (std::size_t i = entry.First; i < entry.First + entry.Count; ++i) {
            if (!haveNorthing || points[i].Latitude != lastLatitude) {
                lastLatitude = points[i].Latitude;
                lastNorthing = ProjectedLatitude(lastLatitude);
                haveNorthing = true;
            }
            northings[i] = lastNorthing;
        }
    }
}

void TGCartesianPrj::ProjectBatchPoints(const FlatView& flat, std::span<const TGPointLL> points, TPoint* screen,
                                        std::uint8_t* visible) const
{
    // ProjectFlat for a view that keeps every point inside 32 bits, with the side of the central
    // meridian each point's quadrant lies on (EdgeQuadrant's sign) for the map-edge test. What
    // the loop reads of the view is held in locals: the byte stores could alias it.
    const std::int64_t centralMeridian = flat.CentralMeridian;
    const std::int64_t xOrigin = flat.XOrigin;
    const std::int64_t yOrigin = flat.YOrigin;
    const double scale = flat.Scale;
    const std::int32_t extentLeft = flat.Extent.Left;
    const std::int32_t extentRight = flat.Extent.Right;
    const std::int32_t extentTop = flat.Extent.Top;
    const std::int32_t extentBottom = flat.Extent.Bottom;
    const bool rightEdgeShows = rightEdgeShows_;
    batchSides_.resize(points.size());
    std::int8_t* sides = batchSides_.data();
    const double* northings = batchNorthings_.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four points at a time in SSE2 registers (every x86-64 processor has them), with the same
    // operations as the scalar loop below: the relative longitude is an integer well below 2^53,
    // so it is exact in double precision, and the conversion rounds as RoundInRangeToPixel does.
    const FourPointsView four = FourPointsView::Of(centralMeridian, xOrigin, yOrigin, scale, flat.Extent,
                                                   rightEdgeShows);
    for (; i + 4 <= points.size(); i += 4)
        ProjectFourPoints(four, points.data() + i, northings + i, screen + i, visible + i, sides + i);
#endif
    for (; i < points.size(); ++i) {
        const TGPointLL point = points[i];
        const std::int64_t relative = RelativeLongitude(point.Longitude, centralMeridian);
        screen[i] = {static_cast<std::int32_t>(xOrigin + RoundInRangeToPixel(static_cast<double>(relative) * scale)),
                     static_cast<std::int32_t>(yOrigin - RoundInRangeToPixel(northings[i] * scale))};
        // LongitudeVisible and the latitude range, as ProjectFlat tests them.
        const bool longitudeVisible = InLongitudeSpan(point.Longitude, extentLeft, extentRight, rightEdgeShows);
        visible[i] = longitudeVisible && extentTop <= point.Latitude && point.Latitude <= extentBottom ? 1 : 0;
        sides[i] = static_cast<std::int8_t>((relative >= GU90Degrees ? 1 : 0) - (relative <= -GU90Degrees ? 1 : 0));
    }
}

inline TGCartesianPrj::FusedChain TGCartesianPrj::DescribeChain(const TGChainBatch::Entry& entry,
                                                         std::span<const TGPointLL> points, const TPoint* screen,
                                                         const std::int8_t* sides)
{
    const std::size_t first = entry.First;
    const std::size_t end = first + entry.Count;
    if (entry.Count == 0)
        return {false, false, 0, 0, 0, 0};
    std::int32_t minX = screen[first].X, maxX = minX, minY = screen[first].Y, maxY = minY;
    std::int32_t minLongitude = points[first].Longitude, maxLongitude = minLongitude;
    std::int32_t minLatitude = points[first].Latitude, maxLatitude = minLatitude;
    bool crosses = false;
    for (std::size_t i = first + 1; i < end; ++i) {
        minX = std::min(minX, screen[i].X);
        maxX = std::max(maxX, screen[i].X);
        minY = std::min(minY, screen[i].Y);
        maxY = std::max(maxY, screen[i].Y);
        minLongitude = std::min(minLongitude, points[i].Longitude);
        maxLongitude = std::max(maxLongitude, points[i].Longitude);
        minLatitude = std::min(minLatitude, points[i].Latitude);
        maxLatitude = std::max(maxLatitude, points[i].Latitude);
        // CrossesMapEdge: a step between the quadrants on either side of the map's edge.
        crosses = crosses || sides[i - 1] * sides[i] < 0;
    }
    const std::int64_t left = entry.MER.Left;
    const std::int64_t bottom = entry.MER.Bottom;
    const bool inside = left <= minLongitude && maxLongitude <= left + entry.MER.Width && bottom <= minLatitude &&
                        maxLatitude <= bottom + entry.MER.Height;
    return {inside, crosses, minX, maxX, minY, maxY};
}

bool TGCartesianPrj::ShownFromPoints(const FlatView& flat, const TGChainBatch::Entry& entry,
                                     std::span<const TGPointLL> points, const TPoint* screen, int viewWidth,
                                     int viewHeight) const
{
    // MERVisible probes the rectangle's corners (and points between them). When the rectangle
    // keeps to one side of the map's edge, the screen column grows with the longitude and the
    // row with the latitude, so the probes' screen box holds the box of the projected points of
    // any chain inside the rectangle: when the points' box meets the view, so does the probes'.
    // Rows of Mercator come through a logarithm: a pixel of margin covers its last bit.
    const std::int64_t left = entry.MER.Left;
    const std::int64_t right = left + entry.MER.Width;
    const std::int64_t bottom = entry.MER.Bottom;
    const std::int64_t top = bottom + entry.MER.Height;
    const TRect& extent = flat.Extent;
    auto relative = [&flat](std::int64_t longitude) { return flat.Relative(longitude); };
    if (entry.Count == 0 || entry.MER.Width > GU180Degrees || right > GU180Degrees ||
        !LongitudeVisible(static_cast<std::int32_t>(left), extent) ||
        !LongitudeVisible(static_cast<std::int32_t>(right), extent) || bottom < extent.Top || top > extent.Bottom ||
        relative(right) - relative(left) != right - left)
        return false;
    bool inside = true;
    std::int32_t minX = screen[entry.First].X, maxX = minX;
    std::int32_t minY = screen[entry.First].Y, maxY = minY;
    for (std::size_t i = entry.First; i < entry.First + entry.Count; ++i) {
        const TGPointLL& point = points[i];
        inside = inside && left <= point.Longitude && point.Longitude <= right && bottom <= point.Latitude &&
                 point.Latitude <= top;
        minX = std::min(minX, screen[i].X);
        maxX = std::max(maxX, screen[i].X);
        minY = std::min(minY, screen[i].Y);
        maxY = std::max(maxY, screen[i].Y);
    }
    return inside && maxX >= 1 && minX <= viewWidth - 1 && maxY >= 1 && minY <= viewHeight - 1;
}

void TGCartesianPrj::ProjectFlat(const FlatView& flat, std::span<const TGPointLL> points, const TGPointStore* source,
                                 TPoint* screen, std::uint8_t* visible) const
{
    // PointLLToXY with everything that does not change between points worked out once.
    const std::int64_t centralMeridian = flat.CentralMeridian;
    const std::int64_t xOrigin = flat.XOrigin;
    const std::int64_t yOrigin = flat.YOrigin;
    const double scale = flat.Scale;
    const TRect& extent = flat.Extent;
    const std::vector<double>* northings = source ? CachedNorthings(*source) : nullptr;
    if (northings && northings->size() != points.size())
        northings = nullptr;
    // Without a cache, neighbours often share a latitude (the corners of a rectangle do).
    std::int32_t lastLatitude = 0;
    double lastNorthing = 0;
    bool haveNorthing = false;
    auto project = [&](std::size_t i, auto toPixels) {
        const TGPointLL& point = points[i];
        const std::int64_t relative = RelativeLongitude(point.Longitude, centralMeridian);
        double northing;
        if (northings) {
            northing = (*northings)[i];
        } else {
            if (!haveNorthing || point.Latitude != lastLatitude) {
                lastLatitude = point.Latitude;
                lastNorthing = ProjectedLatitude(lastLatitude);
                haveNorthing = true;
            }
            northing = lastNorthing;
        }
        screen[i] = toPixels(static_cast<double>(relative) * scale, northing * scale);
        visible[i] = LongitudeVisible(point.Longitude, extent) && extent.Top <= point.Latitude &&
                             point.Latitude <= extent.Bottom
                         ? 1
                         : 0;
    };
    if (flat.InsideInt32) {
        for (std::size_t i = 0; i < points.size(); ++i)
            project(i, [&](double dx, double dy) {
                return TPoint{static_cast<std::int32_t>(xOrigin + RoundInRangeToPixel(dx)),
                              static_cast<std::int32_t>(yOrigin - RoundInRangeToPixel(dy))};
            });
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        project(i, [&](double dx, double dy) {
            return TPoint{SaturateToInt32(xOrigin + RoundToPixel(dx)), SaturateToInt32(yOrigin - RoundToPixel(dy))};
        });
}

bool TGCartesianPrj::InsideInt32Range(double scale, std::int64_t xOrigin, std::int64_t yOrigin) const
{
    if (!std::isfinite(scale))
        return false;
    if (!largestNorthing_) {
        // Northings grow with the latitude, so the extreme latitudes bound them all.
        largestNorthing_ = std::max(std::fabs(ProjectedLatitude(std::numeric_limits<std::int32_t>::min())),
                                    std::fabs(ProjectedLatitude(std::numeric_limits<std::int32_t>::max())));
    }
    // A longitude relative to the central meridian, wrapped once, stays within 2^31 + 180 degrees.
    constexpr double kLargestRelative = 2147483648.0 + GU180Degrees;
    constexpr double kLimit = 2147483647.0 - 2;
    return kLargestRelative * std::fabs(scale) + std::fabs(static_cast<double>(xOrigin)) < kLimit &&
           *largestNorthing_ * std::fabs(scale) + std::fabs(static_cast<double>(yOrigin)) < kLimit;
}

TGProjectionModel::TGQuickVisibility TGCartesianPrj::QuickMERVisible(const TGMER& mer, const TGPointStore& chain,
                                                                     int viewWidth, int viewHeight) const
{
    // A rectangle no taller than the probes' step is probed along its bottom and top edges
    // only. When the chain has points on both edges, their cached northings give the probes'
    // screen rows exactly, and the columns are cheap: the probes' answer without the probes'
    // logarithms.
    constexpr std::int32_t kProbeStep = 5 * GUPerDegree;
    constexpr std::int32_t kMostPoints = 16;
    const std::int64_t left = mer.Left;
    const std::int64_t right = left + mer.Width;
    const std::int32_t bottom = mer.Bottom;
    const std::int32_t top = SaturateToInt32(std::int64_t{bottom} + mer.Height);
    const std::int32_t count = chain.Count();
    if (mer.Width > GU180Degrees || right > GU180Degrees || std::int64_t{bottom} + kProbeStep < top || count == 0 ||
        count > kMostPoints)
        return TGQuickVisibility::Undecided;
    const TRect extent = GetWorldExtent();
    const bool leftVisible = LongitudeVisible(static_cast<std::int32_t>(left), extent);
    const bool rightVisible = LongitudeVisible(static_cast<std::int32_t>(right), extent);
    const bool latitudesVisible = extent.Top <= bottom && top <= extent.Bottom;
    if (!leftVisible || !rightVisible || !latitudesVisible)
        return TGQuickVisibility::Undecided;
    const TGProjector& view = Projector();
    const std::int64_t centralMeridian = DegreesToGU(view.CentralMeridian());
    auto relative = [centralMeridian](std::int64_t longitude) { return RelativeLongitude(longitude, centralMeridian); };
    // A rectangle across the map's edge has its leftmost probe elsewhere.
    if (relative(right) - relative(left) != right - left)
        return TGQuickVisibility::Undecided;
    // The bottom edge is the chain's lowest latitude; the top edge lies one globe unit above its
    // highest. Cached northings give the bottom row exactly and bound the top row: Mercator's
    // northing grows at most 1 / cos(89 degrees) times as fast as the latitude (it stops
    // there). Without a cache the rows cost nothing to compute.
    constexpr double kSteepestNorthing = 57.3;
    const std::vector<double>* northings = CachedNorthings(chain);
    std::optional<double> bottomNorthing;
    std::optional<double> highest;
    std::int32_t highestLatitude = bottom;
    const std::span<const std::int32_t> coordinates = chain.Coordinates();
    const std::size_t stride = chain.Stride();
    for (std::int32_t i = 0; i < count && northings; ++i) {
        const std::int32_t latitude = coordinates[static_cast<std::size_t>(i) * stride + 1];
        const double northing = (*northings)[static_cast<std::size_t>(i)];
        if (latitude == bottom)
            bottomNorthing = northing;
        if (latitude <= top && (!highest || latitude > highestLatitude)) {
            highest = northing;
            highestLatitude = latitude;
        }
    }
    double lowTop, highTop;  // the top edge's northing lies between these
    if (!northings) {
        bottomNorthing = ProjectedLatitude(bottom);
        lowTop = highTop = ProjectedLatitude(top);
    } else {
        if (!bottomNorthing || !highest)
            return TGQuickVisibility::Undecided;
        lowTop = *highest;
        highTop = *highest + kSteepestNorthing * (static_cast<double>(top) - highestLatitude);
    }
    const double scale = view.ScaleFactor();
    const std::int64_t xOrigin = view.XOrigin();
    const std::int64_t yOrigin = view.YOrigin();
    const std::int32_t minX = SaturateToInt32(xOrigin + RoundToPixel(static_cast<double>(relative(left)) * scale));
    const std::int32_t maxX = SaturateToInt32(xOrigin + RoundToPixel(static_cast<double>(relative(right)) * scale));
    // Rows grow downwards: the bottom edge has the largest row, the top edge the smallest.
    const std::int32_t maxY = SaturateToInt32(yOrigin - RoundToPixel(*bottomNorthing * scale));
    const double topRowLow = static_cast<double>(yOrigin) - highTop * scale - 1;
    const double topRowHigh = static_cast<double>(yOrigin) - lowTop * scale + 1;
    if (maxX < 0 || minX > viewWidth || maxY < 0 || topRowLow > viewHeight)
        return TGQuickVisibility::Hidden;
    if (topRowHigh > viewHeight)
        return TGQuickVisibility::Undecided;
    return TGQuickVisibility::Shown;
}

bool TGCartesianPrj::XYToLL(std::int32_t x, std::int32_t y, TGPointLL& point) const
{
    const TGProjector& view = Projector();
    const long double scale = view.ScaleFactor();
    if (!(scale > 0))
        return false;
    const long double dx = (static_cast<long double>(x) - view.XOrigin()) / scale;
    const long double latitude = LatitudeAt(-(static_cast<long double>(y) - view.YOrigin()) / scale);
    const TRect extent = GetWorldExtent();
    if (!(extent.Left <= dx && dx <= extent.Right && extent.Top <= latitude && latitude <= extent.Bottom))
        return false;
    const std::int32_t longitude = RoundToInt32(DegreesToGU(view.CentralMeridian()) + dx);
    point = {WrapLongitude(longitude), RoundToInt32(latitude), 0};
    return true;
}

TGViewState TGCartesianPrj::SaveView(int clientWidth, int clientHeight) const
{
    const TGProjector& view = Projector();
    return {view.ScaleFactor(),
            view.XOrigin(),
            view.YOrigin(),
            {DegreesToGU(view.CenterLatitude()), DegreesToGU(view.CenterLongitude()), 0},
            clientWidth,
            clientHeight};
}

void TGCartesianPrj::RestoreView(const TGViewState& state, int clientWidth, int clientHeight)
{
    const long double saved = Hypot(state.ClientHeight, state.ClientWidth);
    if (!(saved > 0))
        return;
    TGProjector& view = Projector();
    view.SetScaleFactor(static_cast<double>(Hypot(clientHeight, clientWidth) / saved * state.Scale));
    view.SetCenterLongitude(WrapLongitude(state.Rotation[1]) / static_cast<double>(GUPerDegree));
    view.SetCenterLatitude(state.Rotation[0] / static_cast<double>(GUPerDegree));
    view.SetZRotation(0);
}

void TGCartesianPrj::PropertyChanged(TGProjectorProperty kind)
{
    TGProjector& view = Projector();
    if (kind == ppXRotation) {
        // Dragging rotates; on a flat map a rotation becomes a pan.
        if (view.XAxisChanges() == xaYOrigin) {
            TPoint moved;
            LLToXY(DegreesToGU(view.YRotation()), -DegreesToGU(view.XRotation() - lastXRotation_), moved);
            view.SetYOrigin(moved.Y);
        } else if (view.XAxisChanges() == xaCentralParallel) {
            view.SetDegree(ppCentralParallel,
                           NormalizeDegrees(view.XRotation() - lastXRotation_ + view.CentralParallel()));
        }
        lastXRotation_ = view.XRotation();
    } else if (kind == ppYRotation) {
        if (view.YAxisChanges() == yaXOrigin) {
            TPoint moved;
            LLToXY(-DegreesToGU(view.YRotation() - lastYRotation_), -DegreesToGU(view.XRotation()), moved);
            view.SetXOrigin(moved.X);
        } else if (view.YAxisChanges() == yaCentralMeridian) {
            view.SetCentralMeridian(NormalizeDegrees(view.YRotation() - lastYRotation_ + view.CentralMeridian()));
        }
        lastYRotation_ = view.YRotation();
    }
}

std::vector<TPoint> TGCartesianPrj::WorldOutline() const
{
    // The outline is the world's own border, whatever meridian the map is centred on: its points
    // are projected as they would be with the map centred on meridian 0. Worked out from a copy
    // of the view, so that the question changes nothing (a change of the projector would ask the
    // globe for another render, and the render that asks this would never be done).
    FlatView flat = CurrentFlatView();
    flat.CentralMeridian = 0;
    const TRect e = flat.Extent;
    constexpr std::int32_t kStep = 54'000'000;
    std::vector<TGPointLL> border;
    border.reserve(2 * (36 + 18));
    auto add = [&border](std::int64_t longitude, std::int64_t latitude) {
        border.push_back({SaturateToInt32(longitude), SaturateToInt32(latitude), 0});
    };
    for (int i = 0; i < 36; ++i)
        add(std::int64_t{e.Left} + std::int64_t{i} * kStep, e.Top);
    for (int i = 0; i < 18; ++i)
        add(e.Right - 1, std::int64_t{e.Top} + std::int64_t{i} * kStep);
    for (int i = 0; i < 36; ++i)
        add(std::int64_t{e.Right} - 1 - std::int64_t{i} * kStep, e.Bottom);
    for (int i = 0; i < 18; ++i)
        add(e.Left, std::int64_t{e.Bottom} - std::int64_t{i} * kStep);
    // Each point as PointLLToXY places it (the saturating conversions whatever the view).
    flat.InsideInt32 = false;
    std::vector<TPoint> outline(border.size());
    std::vector<std::uint8_t> visible(border.size());
    ProjectFlat(flat, border, nullptr, outline.data(), visible.data());
    return outline;
}

void TGCartesianPrj::RenderSurfaceImage(const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const
{
    const long double width = bitmap.Width();
    const long double height = bitmap.Height();
    for (int i = 0; i < 36; ++i) {
        const std::int32_t left = RoundToInt32(i * width / 36);
        const std::int32_t right = RoundToInt32((i + 1) * width / 36);
        const std::int32_t west = i * 54'000'000 - 971'999'999;
        const std::int32_t east = i * 54'000'000 - 918'000'001;
        for (int j = 0; j < 18; ++j) {
            const std::int32_t southRow = RoundToInt32(height - j * height / 18);
            const std::int32_t northRow = RoundToInt32(height - (j + 1) * height / 18);
            const std::int32_t south = j * 10 * GUPerDegree - GU90Degrees;
            const std::int32_t north = south + 54'000'000;
            sink({{TGPointLL{west, south, 0}, TGPointLL{east, south, 0}, TGPointLL{west, north, 0}},
                  {left, southRow, right, southRow, left, northRow}});
            sink({{TGPointLL{east, north, 0}, TGPointLL{east, south, 0}, TGPointLL{west, north, 0}},
                  {right, northRow, right, southRow, left, northRow}});
        }
    }
}

}  // namespace orvane::engine
