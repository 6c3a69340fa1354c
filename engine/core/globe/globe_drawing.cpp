/*
 * Draws chains, lines straight in longitude and latitude, great-circle arcs, circle arcs and
 * textured triangles through the projector into the renderer. The chain methods share one route: a
 * public Render call opens a poly-polygon with BeginChains, AddChain sends each chain to AddRing,
 * AddSphereRing, AddVisibleRuns or the edge split, these project and pass point runs to the
 * renderer with AddPoly, and EndPolyPoly closes the poly-polygon. The scratch vectors (screen_,
 * front_, dense_, scratch_ and the batch arrays) are reused from call to call. AddChain reads
 * centralMeridian_, which BeginChains sets, so it must run after BeginChains. Textured triangles
 * skip this route and may be cut into three pieces at the map's edge.
 */
#include "engine/core/globe/globe_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/geometry/chain_batch.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/quaternion.h"
#include "engine/core/geometry/vector3d.h"
#include "engine/core/render/renderer.h"
#include "engine/core/render/screen_round.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::engine {
namespace {

// Collects the points in a point store only to read back their bounding rectangle, which
// MERVisible tests.
TGMER ChainMER(std::span<const TGPointLL> points)
{
    TGPointStore store;
    for (const TGPointLL& point : points)
        store.Add(point);
    return store.GetMER();
}

// One degree in globe units: the spacing of the points DensifyRing adds.
constexpr std::int64_t kDensifyStep = GUPerDegree;

// The longer of a segment's longitude and latitude spans; a segment spanning two steps or more
// gets points in between.
std::int64_t SegmentSpan(const TGPointLL& from, const TGPointLL& to)
{
    return std::max(std::abs(std::int64_t{LongitudeDiff(from.Longitude, to.Longitude)}),
                    std::abs(std::int64_t{to.Latitude} - from.Latitude));
}

// True when any segment of the closed ring spans two degrees or more, the last point's segment
// back to the first included.
bool NeedsDensifying(std::span<const TGPointLL> ring)
{
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (SegmentSpan(ring[i], ring[(i + 1) % ring.size()]) >= 2 * kDensifyStep)
            return true;
    return false;
}

// Points every degree along the segments of a closed ring that are longer. On the sphere the
// far side of a ring is drawn along the rim; long segments between far-side points would
// otherwise cut across the face of the globe.
void DensifyRing(std::span<const TGPointLL> ring, TGPointLLList& dense)
{
    // The output is rebuilt from scratch, so dense_ can be reused across rings.
    dense.clear();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const TGPointLL& from = ring[i];
        const TGPointLL& to = ring[(i + 1) % ring.size()];
        dense.push_back(from);
        const std::int64_t span = SegmentSpan(from, to);
        if (span < 2 * kDensifyStep)
            continue;
        const std::int64_t dLon = LongitudeDiff(from.Longitude, to.Longitude);
        const std::int64_t dLat = std::int64_t{to.Latitude} - from.Latitude;
        // Integer division rounds down. A segment of 5.5 degrees gives 5 pieces, so 4 points are
        // added at fifths of the segment, about 1.1 degrees apart. A segment under two degrees
        // gives 1 piece and adds nothing, which is why the threshold is two steps.
        const std::int64_t pieces = span / kDensifyStep;
        for (std::int64_t k = 1; k < pieces; ++k)
            dense.push_back({WrapLongitude(SaturateToInt32(from.Longitude + dLon * k / pieces)),
                             SaturateToInt32(from.Latitude + dLat * k / pieces), from.Height});
    }
}

}  // namespace

std::int32_t TGGlobeDrawing::CentralMeridianGU() const
{
    // Rounded as the flat projections round it, so that the edge cut here is the map's edge.
    return RoundToPixel(projector_.CentralMeridian() * GUPerDegree);
}

// The pen width in pixels, passed to AddPoly as the clipping margin so that wide lines are not cut
// off at the screen border.
int TGGlobeDrawing::ClipMargin() const
{
    return renderer_.UnitsToPixels(renderer_.Pen().Width(), renderer_.Pen().WidthUnit());
}

TPoint* TGGlobeDrawing::ProjectIntoRenderer(std::span<const TGPointLL> points, const TGPointStore* source)
{
    // The renderer's buffer must hold every point before ProjectPoints writes into it. front_
    // receives one visibility flag per point.
    renderer_.EnsurePointCapacity(points.size());
    front_.resize(points.size());
    TPoint* screen = renderer_.PointBuffer().data();
    projector_.Model().ProjectPoints(points, screen, front_.data(), source);
    return screen;
}

void TGGlobeDrawing::AddRing(std::span<const TGPointLL> ring, const TGPointStore* source, int margin)
{
    // Flat maps drop the points they do not show; the shown ones close up in place.
    TPoint* screen = ProjectIntoRenderer(ring, source);
    std::size_t count = 0;
    // Points are compacted in place. count never passes i, so a write never overwrites a point not
    // yet read.
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (front_[i])
            screen[count++] = screen[i];
    renderer_.AddPoly(count, margin);
}

void TGGlobeDrawing::ProjectAll(std::span<const TGPointLL> points, const TGPointStore* source)
{
    screen_.resize(points.size());
    front_.resize(points.size());
    projector_.Model().ProjectPoints(points, screen_.data(), front_.data(), source);
}

void TGGlobeDrawing::AddSphereRing(std::span<const TGPointLL> ring, const TGPointStore* source, int margin)
{
    // Only the spherical model has a rim to follow. Other models, and rings too small to enclose
    // an area, take the flat route.
    const auto* sphere = dynamic_cast<const TGSphericalPrj*>(&projector_.Model());
    if (!sphere || ring.size() < 3) {
        AddRing(ring, source, margin);
        return;
    }
    const std::size_t n = ring.size();
    ProjectAll(ring, source);
    // Starting the walk at a visible point means no far-side run wraps past the end of the ring.
    // Each run is then read in one piece and ends before the walk returns to firstFront.
    const auto firstFront = static_cast<std::size_t>(std::find(front_.begin(), front_.end(), 1) - front_.begin());
    // A ring wholly on the far side shows nothing; projected onto the rim it would cover the
    // whole disc.
    if (firstFront == n)
        return;
    const double originX = projector_.XOrigin();
    const double originY = projector_.YOrigin();
    const double radius = static_cast<double>(sphere->Radius());
    // The angle of a projected point about the projection's origin, which the rim arc uses.
    auto angleOf = [&](const TPoint& p) { return std::atan2(p.Y - originY, p.X - originX); };
    std::size_t count = 0;
    renderer_.EnsurePointCapacity(n);
    for (std::size_t k = 0; k < n;) {
        const std::size_t i = (firstFront + k) % n;
        if (front_[i]) {
            renderer_.SetPoint(count++, screen_[i]);
            ++k;
            continue;
        }
        // A run on the far side follows the rim the way its points turn around the centre.
        const double start = angleOf(screen_[i]);
        double turned = 0;
        double previous = start;
        // Sums the angle steps between consecutive far-side points, each step brought into [-π,
        // π]. A run that winds around the centre by more than half a turn is then followed by its
        // true amount and does not take the short way back.
        for (; k < n && !front_[(firstFront + k) % n]; ++k) {
            const double angle = angleOf(screen_[(firstFront + k) % n]);
            double delta = angle - previous;
            while (delta > std::numbers::pi)
                delta -= 2 * std::numbers::pi;
            while (delta < -std::numbers::pi)
                delta += 2 * std::numbers::pi;
            turned += delta;
            previous = angle;
        }
        // One rim point every two degrees (π/90), with at least one step. A turn of 0.5 radians
        // (about 28.6 degrees) gives 14 steps and 15 rim points, from the run's first point's
        // angle to start + turned.
        const int steps = std::max(1, static_cast<int>(std::fabs(turned) / (std::numbers::pi / 90)));
        for (int step = 0; step <= steps; ++step) {
            const double angle = start + turned * step / steps;
            renderer_.SetPoint(count++, {RoundToInt32(originX + radius * std::cos(angle)),
                                         RoundToInt32(originY + radius * std::sin(angle))});
        }
    }
    renderer_.AddPoly(count, margin);
}

void TGGlobeDrawing::AddVisibleRuns(std::span<const TGPointLL> part, const TGPointStore* source, int margin)
{
    TPoint* screen = ProjectIntoRenderer(part, source);
    AddProjectedRuns(std::span<const TPoint>(screen, part.size()), front_.data(), margin);
}

// The runs are split by the hidden points. Visibility 1,1,0,1 gives AddPoly(2) at the hidden point
// and AddPoly(1) at the end. A hidden point closes the current run even when it is empty, so
// AddPoly may be called with 0.
void TGGlobeDrawing::AddProjectedRuns(std::span<const TPoint> screen, const std::uint8_t* visible, int margin)
{
    // Each run moves to the start of the renderer's buffer, where AddPoly takes it from. The
    // points may lie in that buffer already: a run never overtakes the points still to be read.
    renderer_.EnsurePointCapacity(screen.size());
    TPoint* out = renderer_.PointBuffer().data();
    std::size_t run = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (visible[i]) {
            out[run++] = screen[i];
            continue;
        }
        renderer_.AddPoly(run, margin);
        run = 0;
    }
    renderer_.AddPoly(run, margin);
}

void TGGlobeDrawing::AddChain(std::span<const TGPointLL> points, const TGPointStore* source, const ChainPass& pass)
{
    // Closed rings on the sphere follow the rim on their far side. Long segments are densified
    // first so the far side stays on the rim. The densified copy has no store behind it, so source
    // is null.
    if (pass.Sphere && pass.Closed) {
        // Without added points the ring is the chain itself, whose 3D points may be cached.
        if (!NeedsDensifying(points)) {
            AddSphereRing(points, source, pass.Margin);
            return;
        }
        DensifyRing(points, dense_);
        AddSphereRing(dense_, nullptr, pass.Margin);
        return;
    }
    // Chains of fewer than two points draw nothing on either flat or open routes.
    if (points.size() < 2)
        return;
    // The sphere has no edge; on flat maps most chains keep to one side of it and are drawn
    // without being copied into parts.
    if (pass.Sphere || !CrossesMapEdge(points, pass.Closed, centralMeridian_)) {
        if (pass.Closed)
            AddRing(points, source, pass.Margin);
        else
            AddVisibleRuns(points, source, pass.Margin);
        return;
    }
    // The parts are new point lists, so the source store is not passed on. Closed parts are joined
    // into rings along the map's edge before drawing, and open parts are drawn run by run.
    const std::vector<TGPointLLList> parts = SplitAtMapEdge(points, pass.Closed, centralMeridian_);
    if (pass.Closed) {
        for (const TGPointLLList& ring : ClosedRingsFromParts(parts))
            AddRing(ring, nullptr, pass.Margin);
        return;
    }
    for (const TGPointLLList& part : parts)
        AddVisibleRuns(part, nullptr, pass.Margin);
}

TGGlobeDrawing::ChainPass TGGlobeDrawing::BeginChains(TGRenderStateSet state)
{
    // The margin comes from the current pen, so the pen must be set before the chains begin.
    const ChainPass pass{state.Contains(rsClosed), projector_.IsSpherical(), ClipMargin()};
    // The central meridian is needed only for the flat-map edge tests in AddChain.
    if (!pass.Sphere)
        centralMeridian_ = CentralMeridianGU();
    renderer_.BeginPolyPoly(pass.Closed);
    return pass;
}

void TGGlobeDrawing::RenderChainStore(const TGChainStore& chains, TGRenderStateSet state)
{
    const ChainPass pass = BeginChains(state);
    for (std::int32_t i = 0; i < chains.Count(); ++i) {
        const TGPointStore& chain = chains.Chain(i);
        if (chain.Hidden())
            continue;
        // The points are copied into the reused scratch_ list. The store itself goes along as the
        // source, so the projection can use what the store holds for them.
        chain.CopyPoints(scratch_);
        AddChain(scratch_, &chain, pass);
    }
    renderer_.EndPolyPoly();
}

void TGGlobeDrawing::RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown)
{
    const std::span<const TGPointLL> points = batch.Points();
    const std::span<const TGChainBatch::Entry> entries = batch.Entries();
    const TGProjectionModel& model = projector_.Model();
    // The batch's own visibility: AddChain projects into front_ as it goes.
    screen_.resize(points.size());
    batchFront_.resize(points.size());
    shown_.resize(entries.size());
    traits_.resize(entries.size());
    lineStarts_.resize(entries.size());
    const int width = renderer_.Width();
    const int height = renderer_.Height();
    // One call fills the screen points and per-point visibility for the whole batch, plus a
    // per-chain verdict in shown_ and per-chain flags in traits_.
    model.ProjectChainBatch(batch, screen_.data(), batchFront_.data(), shown_.data(), traits_.data(), width, height);
    // The pass stays empty until the first chain that shows. An empty state gives open chains
    // (Closed false).
    ChainPass pass{};
    bool begun = false;
    // Lines shown whole wait here until something else is handed to the renderer, and then go
    // to it together, in their order.
    std::size_t pendingLines = 0;
    const auto addPendingLines = [&] {
        if (pendingLines == 0)
            return;
        renderer_.AddLines(screen_, std::span<const std::size_t>(lineStarts_).first(pendingLines), pass.Margin);
        pendingLines = 0;
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const TGChainBatch::Entry& entry = entries[k];
        TGRenderStateSet state;
        // kChainHidden skips a chain and kChainShown draws it with no further test. Any other
        // verdict falls back to the rectangle test against the renderer's size.
        if (shown_[k] == TGProjectionModel::kChainHidden ||
            (shown_[k] != TGProjectionModel::kChainShown &&
             !model.MERVisible(entry.MER, entry.Chain, state, width, height)))
            continue;
        // The callback and BeginChains run only once a chain's rectangle shows, even when that
        // chain is then skipped below. A batch with nothing visible leaves the renderer untouched.
        if (!begun) {
            beforeFirstShown();
            pass = BeginChains(TGRenderStateSet{});
            begun = true;
        }
        // As RenderChainStore: a hidden chain or one of fewer than two points draws nothing.
        if (entry.Chain->Hidden() || entry.Count < 2)
            continue;
        const std::span<const TGPointLL> chain = batch.PointsOf(entry);
        // Flat maps only: chains the batch projection flags as lying on one side skip the edge
        // test. Chains that cross the edge go the full AddChain route, which reprojects into
        // front_ and the renderer's buffer, so the waiting lines are flushed first to keep the
        // drawing order.
        if (!pass.Sphere && (traits_[k] & TGProjectionModel::kChainOnOneSide) == 0 &&
            CrossesMapEdge(chain, false, centralMeridian_)) {
            addPendingLines();
            AddChain(chain, entry.Chain, pass);
            continue;
        }
        const std::size_t first = entry.First;
        // A two-point chain with both ends visible is recorded by its start index in screen_.
        // AddLines later reads both ends from there. lineStarts_ has one slot per entry, so
        // pendingLines cannot outgrow it.
        if (entry.Count == 2 && batchFront_[first] && batchFront_[first + 1]) {
            // A line shown whole: its ends go to the renderer as they are.
            lineStarts_[pendingLines++] = first;
            continue;
        }
        addPendingLines();
        AddProjectedRuns(std::span<const TPoint>(screen_).subspan(first, entry.Count), batchFront_.data() + first,
                         pass.Margin);
    }
    addPendingLines();
    // With open chains held, as the layer holds them for these, ending draws nothing yet.
    if (begun)
        renderer_.EndPolyPoly();
}

void TGGlobeDrawing::RenderChains(std::span<const TGPointLLList> chains, TGRenderStateSet state)
{
    const ChainPass pass = BeginChains(state);
    for (const TGPointLLList& chain : chains)
        AddChain(chain, nullptr, pass);
    renderer_.EndPolyPoly();
}

void TGGlobeDrawing::RenderLLLine(const TGPointLL& from, const TGPointLL& to, std::int32_t segments)
{
    // A zero or negative count draws a single segment.
    if (segments <= 0)
        segments = 1;
    const std::int64_t dLat = std::int64_t{to.Latitude} - from.Latitude;
    std::int64_t dLon = std::int64_t{to.Longitude} - from.Longitude;
    // Takes the short way round. From 170 to -170 degrees, dLon is -340 degrees and becomes +20.
    // With 4 segments the longitudes are 170, 175, 180 and 185, which WrapLongitude brings back
    // into range. A difference of exactly 180 degrees becomes -180.
    if (dLon > GU180Degrees - 1)
        dLon -= GU360Degrees;
    else if (dLon < -(GU180Degrees - 1))
        dLon += GU360Degrees;
    // Height is interpolated along with position, so the line's points rise or fall evenly between
    // the ends.
    const std::int64_t dHeight = std::int64_t{to.Height} - from.Height;
    TGPointLLList line(static_cast<std::size_t>(segments) + 1);
    for (std::int32_t k = 0; k <= segments; ++k) {
        const std::int32_t longitude = SaturateToInt32(from.Longitude + dLon * k / segments);
        line[static_cast<std::size_t>(k)] = {WrapLongitude(longitude),
                                             SaturateToInt32(from.Latitude + dLat * k / segments),
                                             SaturateToInt32(from.Height + dHeight * k / segments)};
    }
    TGRenderStateSet state{rsFace, rsBackFace};
    // The whole line's rectangle is tested first, so a line out of view is never projected.
    if (!projector_.Model().MERVisible(ChainMER(line), state, renderer_.Width(), renderer_.Height()))
        return;
    const std::array<TGPointLLList, 1> chains{std::move(line)};
    RenderChains(chains, TGRenderStateSet{rsFace, rsBackFace});
}

TGPointLLList TGGlobeDrawing::GreatCirclePoints(const TGPointLL& from, const TGPointLL& to, TGGreatCircleMode mode)
{
    const TGPoint3D u1 = PointLLToUnitVector(from);
    const TGPoint3D u2 = PointLLToUnitVector(to);
    // The dot product is clamped because rounding can push it just past ±1, where acos gives NaN.
    const double shorter = std::acos(std::clamp(VectorDotProduct(u1, u2), -1.0, 1.0));
    const double angle = mode == TGGreatCircleMode::ShorterArc  ? shorter
                         : mode == TGGreatCircleMode::LongerArc ? 2 * std::numbers::pi - shorter
                                                                : 2 * std::numbers::pi;
    // One step per whole degree of arc, truncated. An arc under one degree gives 0 steps and
    // returns empty. A full circle gives 360 steps and 361 points, the last one back at the start.
    const auto steps = static_cast<std::int32_t>(angle * 180 / std::numbers::pi);
    // The rotation axis is perpendicular to both points. For identical or antipodal points it has
    // about zero length, and its direction is then undefined.
    TGPoint3D axis = VectorCrossProduct(u1, u2);
    const long double axisLength = std::sqrt(axis.X * axis.X + axis.Y * axis.Y + axis.Z * axis.Z);
    // Identical and antipodal points lie on no single circle.
    if (steps < 1 || !(axisLength > 1e-6))
        return {};
    axis = {axis.X / axisLength, axis.Y / axisLength, axis.Z / axisLength};
    const TGMatrix rotation = QuaternionToMatrix(QuaternionFromAxisAngle(axis, -angle / steps));
    // The longer arc turns the same way as the shorter one but starts from the far end, so it
    // covers the rest of the circle.
    TGPoint3D vector = mode == TGGreatCircleMode::LongerArc ? u2 : u1;
    TGPointLLList points(static_cast<std::size_t>(steps) + 1);
    for (TGPointLL& point : points) {
        // Each point is read from the current vector before the vector is turned, so the first
        // point is the start itself. Heights are zero.
        VectorToPointLL(vector, point);
        point.Height = 0;
        vector = VectorTransform(vector, rotation);
    }
    return points;
}

void TGGlobeDrawing::RenderGreatCircle(const TGPointLL& from, const TGPointLL& to, TGGreatCircleMode mode)
{
    TGPointLLList points = GreatCirclePoints(from, to, mode);
    if (points.empty()) {
        const double shorter = std::acos(
            std::clamp(VectorDotProduct(PointLLToUnitVector(from), PointLLToUnitVector(to)), -1.0, 1.0));
        // Points under one degree apart give no great-circle points, so a short arc is drawn as a
        // straight longitude-latitude line instead. Antipodal points and longer or full modes draw
        // nothing.
        if (mode == TGGreatCircleMode::ShorterArc && shorter * 180 / std::numbers::pi < 1)
            RenderLLLine(from, to, ClipMargin());
        return;
    }
    const std::array<TGPointLLList, 1> chains{std::move(points)};
    RenderChains(chains, TGRenderStateSet{rsFace, rsBackFace});
}

void TGGlobeDrawing::RenderArc(const TGPoint3D& start, const TGMatrix& rotation, std::int32_t height,
                               std::int32_t steps)
{
    // A negative count draws nothing. Zero steps gives a single point.
    if (steps < 0)
        return;
    TGPointLLList points(static_cast<std::size_t>(steps) + 1);
    TGPoint3D vector = start;
    for (TGPointLL& point : points) {
        VectorToPointLL(vector, point);
        // Negative heights are clamped to zero.
        point.Height = height > 0 ? height : 0;
        vector = VectorTransform(vector, rotation);
    }
    const std::array<TGPointLLList, 1> chains{std::move(points)};
    RenderChains(chains, TGRenderStateSet{rsFace, rsBackFace});
}

void TGGlobeDrawing::DrawVertexMark(std::int32_t x, std::int32_t y)
{
    renderer_.SetPen(&renderer_.SelectedPen());
    renderer_.PrepareCanvas();
    // Two diagonals crossing at (x, y), each running from two pixels before the centre to three
    // after.
    const std::array<TPoint, 2> first{{{x - 2, y - 2}, {x + 3, y + 3}}};
    const std::array<TPoint, 2> second{{{x - 2, y + 2}, {x + 3, y - 3}}};
    renderer_.DrawPoly(first, false);
    renderer_.DrawPoly(second, false);
}

void TGGlobeDrawing::DrawTexturePiece(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                                      const TGBitmap& bitmap, bool showVertices)
{
    std::array<TPoint, 3> screen;
    // Nothing is drawn when the projector cannot place the triangle on screen. The vertex mark,
    // when shown, goes only at the first corner.
    if (!projector_.TriangleToXY(corners, screen))
        return;
    renderer_.TextureTriangle(texture, MakeTriangle(screen[0].X, screen[0].Y, screen[1].X, screen[1].Y, screen[2].X,
                                                    screen[2].Y),
                              bitmap);
    if (showVertices)
        DrawVertexMark(screen[0].X, screen[0].Y);
}

void TGGlobeDrawing::RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& original,
                                           const TGBitmap& bitmap, bool showVertices)
{
    if (projector_.IsSpherical()) {
        DrawTexturePiece(texture, original, bitmap, showVertices);
        return;
    }
    const std::int32_t centralMeridian = CentralMeridianGU();
    // Longitudes relative to the central meridian, unwrapped across the edge when the triangle
    // spans it, so that the edge lies at +180 degrees.
    std::array<std::int64_t, 3> relative{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Brought into (-180, 180] degrees about the central meridian, so +180 degrees is the
        // map's edge.
        std::int64_t value = std::int64_t{original[i].Longitude} - centralMeridian;
        if (value > GU180Degrees)
            value -= GU360Degrees;
        else if (value <= -GU180Degrees)
            value += GU360Degrees;
        relative[i] = value;
    }
    // A flat map shows no point exactly on its edge, so a corner there would lose the whole
    // triangle: it moves one globe unit inside, onto the side the other corners lie on.
    std::array<TGPointLL, 3> corners = original;
    // A corner exactly on the edge counts in both tests, since 180 degrees is above zero and is
    // also accepted by the east test. When all three corners lie on the edge, both tests pass and
    // nothing moves. When the corners are mixed, both fail and nothing moves.
    const bool othersWest = std::ranges::all_of(relative, [](std::int64_t r) { return r > 0; });
    const bool othersEast = std::ranges::all_of(relative, [](std::int64_t r) { return r < 0 || r == GU180Degrees; });
    for (std::size_t i = 0; i < 3; ++i) {
        if (relative[i] != GU180Degrees || othersWest == othersEast)
            continue;
        // For example, relative values of {180, 170, 175} degrees make othersWest true, and corner
        // 0 moves to 180 degrees minus one unit. Values of {180, -170, -175} degrees move it to
        // -(180 degrees minus one unit).
        relative[i] = othersWest ? GU180Degrees - 1 : -(GU180Degrees - 1);
        corners[i].Longitude = WrapLongitude(SaturateToInt32(centralMeridian + relative[i]));
    }
    std::array<TPoint, 3> screen;
    if (!projector_.TriangleToXY(corners, screen))
        return;
    const auto [low, high] = std::minmax_element(relative.begin(), relative.end());
    // Corners within 180 degrees of each other lie on one side of the edge and are drawn whole.
    if (*high - *low <= GU180Degrees) {
        DrawTexturePiece(texture, corners, bitmap, showVertices);
        return;
    }
    // Corners east of the edge are shifted by 360 degrees so all three lie on one continuous range
    // with the edge at +180. For example, {170, -170, -175} becomes {170, 190, 185}, and corner 0
    // is the one alone on its side.
    std::array<bool, 3> east{};
    for (std::size_t i = 0; i < 3; ++i) {
        east[i] = relative[i] < 0;
        if (east[i])
            relative[i] += GU360Degrees;
    }
    const std::array<std::int32_t, 6> tex{texture.X1, texture.Y1, texture.X2, texture.Y2, texture.X3, texture.Y3};
    // The vertex alone on its side, and the crossings of its two edges with the map's edge.
    const std::size_t lone = east[0] == east[1] ? 2 : east[0] == east[2] ? 1 : 0;
    const std::int32_t edge = MapEdgeLongitude(centralMeridian);
    struct Crossing {
        std::int32_t Latitude;
        std::int32_t U, V;
    };
    // t is how far along edge a→b the edge lies, measured in longitude. In the example above, edge
    // 0→1 gives (180 - 170) / (190 - 170) = 0.5. Latitude and texture coordinates are interpolated
    // by the same t. Two corners at the same longitude give t = 0.
    auto crossing = [&](std::size_t a, std::size_t b) {
        const long double span = static_cast<long double>(relative[b] - relative[a]);
        const long double t = span != 0 ? (static_cast<long double>(GU180Degrees) - relative[a]) / span : 0;
        return Crossing{RoundToInt32(corners[a].Latitude + t * (corners[b].Latitude - corners[a].Latitude)),
                        RoundToInt32(tex[2 * a] + t * (tex[2 * b] - tex[2 * a])),
                        RoundToInt32(tex[2 * a + 1] + t * (tex[2 * b + 1] - tex[2 * a + 1]))};
    };
    const std::size_t next = (lone + 1) % 3;
    const std::size_t last = (lone + 2) % 3;
    const Crossing toNext = crossing(lone, next);
    const Crossing toLast = crossing(lone, last);
    // Crossing points sit one globe unit to either side of the edge, so each piece stays on its
    // own side of the flat map.
    auto sideLongitude = [&](bool eastSide) {
        return WrapLongitude(SaturateToInt32(std::int64_t{edge} + (eastSide ? 1 : -1)));
    };
    const std::int32_t loneSide = sideLongitude(east[lone]);
    const std::int32_t otherSide = sideLongitude(!east[lone]);
    auto point = [](std::int32_t longitude, const Crossing& c) { return TGPointLL{longitude, c.Latitude, 0}; };
    auto texPoint = [&](std::size_t i) { return std::array<std::int32_t, 2>{tex[2 * i], tex[2 * i + 1]}; };
    const auto tl = texPoint(lone), tn = texPoint(next), tt = texPoint(last);
    // The lone corner's tip, on its own side of the edge.
    DrawTexturePiece(MakeTriangle(tl[0], tl[1], toNext.U, toNext.V, toLast.U, toLast.V),
                     {corners[lone], point(loneSide, toNext), point(loneSide, toLast)}, bitmap, showVertices);
    // The quadrilateral on the other side is split along its diagonal from the toNext crossing to
    // the last corner, into these two triangles.
    DrawTexturePiece(MakeTriangle(toNext.U, toNext.V, tn[0], tn[1], tt[0], tt[1]),
                     {point(otherSide, toNext), corners[next], corners[last]}, bitmap, showVertices);
    DrawTexturePiece(MakeTriangle(toNext.U, toNext.V, tt[0], tt[1], toLast.U, toLast.V),
                     {point(otherSide, toNext), corners[last], point(otherSide, toLast)}, bitmap, showVertices);
}

}  // namespace orvane::engine
