#include "engine/core/view/spherical_prj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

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

TGSphericalPrj::TGSphericalPrj(TGProjector& projector) : TGProjectionModel(projector) { RebuildMatrices(); }

void TGSphericalPrj::AttachTo(TGProjector& projector)
{
    TGProjectionModel::AttachTo(projector);
    PropertyChanged(ppScaleFactor);
}

std::unique_ptr<TGProjectionModel> TGSphericalPrj::Clone(TGProjector& owner) const
{
    auto copy = std::make_unique<TGSphericalPrj>(owner);
    copy->Assign(*this);
    return copy;
}

void TGSphericalPrj::Assign(const TGProjectionModel& source)
{
    if (const auto* sphere = dynamic_cast<const TGSphericalPrj*>(&source)) {
        matrix_ = sphere->matrix_;
        inverseMatrix_ = sphere->inverseMatrix_;
        forward_ = sphere->forward_;
        radius_ = sphere->radius_;
        radiusSquared_ = sphere->radiusSquared_;
    }
}

void TGSphericalPrj::RebuildMatrices()
{
    const TGProjector& view = Projector();
    matrix_ = QuaternionToMatrix(QuaternionFromEuler(view.XRotation(), view.YRotation(), view.ZRotation()));
    inverseMatrix_ = matrix_;
    MatrixTranspose(matrix_, inverseMatrix_);
    const double scale = view.ScaleFactor();
    MatrixScale(matrix_, scale);
    MatrixScale(inverseMatrix_, scale > 0 ? 1.0 / scale : 0.0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            forward_.Forward[row][column] = static_cast<double>(matrix_[row][column]);
}

void TGSphericalPrj::PropertyChanged(TGProjectorProperty kind)
{
    TGProjector& view = Projector();
    switch (kind) {
    case ppXRotation:
        if (view.XRotation() < -90 || view.XRotation() > 90)
            view.SetXRotation(std::clamp(view.XRotation(), -90.0, 90.0));
        break;
    case ppYRotation:
        view.SetYRotation(NormalizeDegrees(view.YRotation()));
        break;
    case ppZRotation:
        view.SetZRotation(NormalizeDegrees(view.ZRotation()));
        break;
    case ppScaleFactor:
        radius_ = static_cast<long double>(view.ScaleFactor()) * GUEarthRadius;
        radiusSquared_ = radius_ * radius_;
        break;
    default:
        return;
    }
    RebuildMatrices();
}

TGSphericalPrj::Screen3D TGSphericalPrj::Rotate(double x, double y, double z) const
{
    return forward_(x, y, z);
}

TGSphericalPrj::Screen3D TGSphericalPrj::Rotate(const TGPoint3D& v) const
{
    return Rotate(static_cast<double>(v.X), static_cast<double>(v.Y), static_cast<double>(v.Z));
}

bool TGSphericalPrj::Visible(const Screen3D& s, std::int32_t height) const
{
    if (s.z < 0)
        return true;
    // A raised point behind the globe shows beside the disc.
    return height > 0 && std::sqrt(s.x * s.x + s.y * s.y) > static_cast<double>(radius_);
}

bool TGSphericalPrj::PointLLToXY(const TGPointLL& point, TPoint& screen) const
{
    // One way to project for single points and whole chains, so both land on the same pixel.
    std::uint8_t visible = 0;
    ProjectPoints(std::span<const TGPointLL>(&point, 1), &screen, &visible, nullptr);
    return visible != 0;
}

namespace {

// The sine and cosine of the last few angles asked for, in double precision. The probes of a
// rectangle repeat their longitudes and latitudes, so most of their trigonometry is found here.
// For probes, an angle near the first one asked for is derived from it by the addition
// theorems, with the small difference's sine and cosine from their series: the probes of a
// small rectangle then cost two library calls instead of four.
class SineCosineMemo {
public:
    struct Value {
        double sine;
        double cosine;
    };

    explicit SineCosineMemo(bool deriveNearby) : deriveNearby_(deriveNearby) {}

    Value Of(std::int32_t angle)
    {
        for (std::size_t i = 0; i < used_; ++i)
            if (keys_[i] == angle)
                return values_[i];
        const std::int64_t offset = std::int64_t{angle} - (used_ > 0 ? keys_[0] : 0);
        const Value value = deriveNearby_ && used_ > 0 && offset >= -kNearby && offset <= kNearby
                                ? Turned(values_[0], static_cast<double>(offset) / kPerRadian)
                                : Value{std::sin(angle / kPerRadian), std::cos(angle / kPerRadian)};
        const std::size_t slot = used_ < kSlots ? used_++ : 1 + next_++ % (kSlots - 1);
        keys_[slot] = angle;
        values_[slot] = value;
        return value;
    }

private:
    static constexpr double kPerRadian = static_cast<double>(GUPerRadian);
    static constexpr std::int64_t kNearby = 27'000'000;  // 5 degrees: the series below is exact there
    static constexpr std::size_t kSlots = 4;

    // The sine and cosine of base + d for |d| up to 5 degrees; the first omitted terms are
    // below 1e-23.
    static Value Turned(const Value& base, double d)
    {
        // Taylor coefficients as products, not divisions: a chain of divisions would cost more
        // than the library call it replaces.
        constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880, s11 = -1.0 / 39916800;
        constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800,
                         c12 = 1.0 / 479001600;
        const double d2 = d * d;
        const double sine = d + d * d2 * (s3 + d2 * (s5 + d2 * (s7 + d2 * (s9 + d2 * s11))));
        const double cosine = 1 + d2 * (c2 + d2 * (c4 + d2 * (c6 + d2 * (c8 + d2 * (c10 + d2 * c12)))));
        return {base.sine * cosine + base.cosine * sine, base.cosine * cosine - base.sine * sine};
    }

    // Left uninitialised on purpose: only the first `used_` entries are read, and clearing
    // them would cost more than the lookups save for a short chain. Slot 0 is kept.
    std::array<std::int32_t, kSlots> keys_;
    std::array<Value, kSlots> values_;
    std::size_t used_ = 0;
    std::size_t next_ = 0;
    bool deriveNearby_;
};

}  // namespace

void TGSphericalPrj::ProjectPoints(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                                   const TGPointStore* source) const
{
    const std::vector<TGVector3>* vectors = source ? &source->GetVectors3D() : nullptr;
    Project(points, screen, visible, vectors != nullptr && vectors->size() == points.size() ? vectors : nullptr,
            false);
}

#if defined(__SSE2__)
// Chains of two points on the surface (such a chain keeps no heights) in a view where
// SurfaceInsideInt32 holds, two chains at a time. Each lane does the operations of Rotation, of
// AnchorsQuickTest and of QuickFromAnchor in the same order or exactly (integers compared as
// doubles, which hold them and their sums exactly), so every result is the scalar path's bit
// for bit. The points lie inside 32 bits once projected, so the conversion rounds as
// RoundToPixel does without its checks, and a point shows when it is in front. The view's
// values are broadcast once a batch instead of once a chain.
class TGSphericalPrj::LineKernel {
public:
    LineKernel(const Rotation& rotation, const QuickView& view)
        : xOrigin_(_mm_set1_epi32(view.XOrigin)),
          yOrigin_(_mm_set1_epi32(view.YOrigin)),
          radius_(_mm_set1_pd(view.Radius)),
          xOriginPixels_(_mm_set1_pd(view.XOrigin)),
          yOriginPixels_(_mm_set1_pd(view.YOrigin)),
          width_(_mm_set1_pd(view.Width)),
          height_(_mm_set1_pd(view.Height))
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                forward_[row][column] = _mm_set1_pd(rotation.Forward[row][column]);
    }

    // Projects the lines of a batch, writes their points even when the quick test hides them
    // (that costs less than a branch that goes either way), and what it decides to `shown`.
    void Project(std::span<const BatchLine> lines, const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible,
                 std::uint8_t* shown) const
    {
        const TGChainBatch::Entry* entries = batch.Entries().data();
        const TGPointLL* points = batch.Points().data();
        std::size_t i = 0;
        for (; i + 1 < lines.size(); i += 2)
            ProjectPair(lines[i], lines[i + 1], entries, points, screen, visible, shown);
        // The last of an odd number, paired with itself.
        if (i < lines.size())
            ProjectPair(lines[i], lines[i], entries, points, screen, visible, shown);
    }

private:
    // Both points of a line, rotated: the first in the low lane, the second in the high one.
    struct Rotated {
        __m128d X, Y, Z;
    };

    void ProjectPair(const BatchLine& a, const BatchLine& b, const TGChainBatch::Entry* entries,
                     const TGPointLL* points, TPoint* screen, std::uint8_t* visible, std::uint8_t* shown) const
    {
        const TGChainBatch::Entry& entryA = entries[a.Index];
        const TGChainBatch::Entry& entryB = entries[b.Index];
        const Rotated lineA = ProjectLine(a.Vectors, screen + entryA.First, visible + entryA.First);
        const Rotated lineB = ProjectLine(b.Vectors, screen + entryB.First, visible + entryB.First);
        // Line a in the low lane, line b in the high one: the rectangles' edges and sizes,
        // the anchors (the lines' first points) and the anchors rotated.
        static_assert(sizeof(TGMER) == 16 && offsetof(TGMER, Width) == 8);
        const __m128i rectangleA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&entryA.MER));
        const __m128i rectangleB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&entryB.MER));
        const __m128i corners = _mm_unpacklo_epi32(rectangleA, rectangleB);  // left a, left b, bottom a, bottom b
        const __m128i sizes = _mm_unpackhi_epi32(rectangleA, rectangleB);    // width a, width b, height a, height b
        const __m128d lefts = _mm_cvtepi32_pd(corners);
        const __m128d bottoms = _mm_cvtepi32_pd(_mm_unpackhi_epi64(corners, corners));
        const __m128d widths = _mm_cvtepi32_pd(sizes);
        const __m128d heights = _mm_cvtepi32_pd(_mm_unpackhi_epi64(sizes, sizes));
        static_assert(sizeof(TGPointLL) == 12);
        const __m128i anchors = _mm_unpacklo_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + entryA.First)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points + entryB.First)));  // lon a, lon b, lat a, lat b
        const __m128d longitudes = _mm_cvtepi32_pd(anchors);
        const __m128d latitudes = _mm_cvtepi32_pd(_mm_unpackhi_epi64(anchors, anchors));
        const __m128d rights = _mm_add_pd(lefts, widths);
        const __m128d tops = _mm_add_pd(bottoms, heights);
        const __m128d halfTurn = _mm_set1_pd(GU180Degrees);
        const __m128d anchored = _mm_and_pd(
            _mm_and_pd(_mm_and_pd(_mm_cmple_pd(widths, halfTurn), _mm_cmple_pd(rights, halfTurn)),
                       _mm_and_pd(_mm_cmple_pd(lefts, longitudes), _mm_cmple_pd(longitudes, rights))),
            _mm_and_pd(_mm_cmple_pd(bottoms, latitudes), _mm_cmple_pd(latitudes, tops)));
        const __m128d x = _mm_unpacklo_pd(lineA.X, lineB.X);
        const __m128d y = _mm_unpacklo_pd(lineA.Y, lineB.Y);
        const __m128d z = _mm_unpacklo_pd(lineA.Z, lineB.Z);
        const __m128d reach = _mm_add_pd(
            _mm_div_pd(_mm_mul_pd(radius_, _mm_add_pd(widths, heights)), _mm_set1_pd(static_cast<double>(GUPerRadian))),
            _mm_set1_pd(1.0));
        const __m128d behind = _mm_cmpgt_pd(z, reach);
        const __m128d nearRim = _mm_cmpge_pd(z, _mm_xor_pd(reach, _mm_set1_pd(-0.0)));
        const __m128d column = _mm_add_pd(xOriginPixels_, x);
        const __m128d row = _mm_add_pd(yOriginPixels_, y);
        const __m128d westEdge = _mm_sub_pd(column, reach);
        const __m128d eastEdge = _mm_add_pd(column, reach);
        const __m128d topEdge = _mm_sub_pd(row, reach);
        const __m128d bottomEdge = _mm_add_pd(row, reach);
        const __m128d zero = _mm_setzero_pd();
        const __m128d beside =
            _mm_or_pd(_mm_or_pd(_mm_cmplt_pd(eastEdge, zero), _mm_cmpgt_pd(westEdge, width_)),
                      _mm_or_pd(_mm_cmplt_pd(bottomEdge, zero), _mm_cmpgt_pd(topEdge, height_)));
        const __m128d inside =
            _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(westEdge, zero), _mm_cmple_pd(eastEdge, width_)),
                       _mm_and_pd(_mm_cmpge_pd(topEdge, zero), _mm_cmple_pd(bottomEdge, height_)));
        // QuickFromAnchor's order of decisions: behind, near the rim, beside the view, inside it.
        const __m128d hidden = _mm_and_pd(anchored, _mm_or_pd(behind, _mm_andnot_pd(nearRim, beside)));
        const __m128d whole =
            _mm_and_pd(anchored, _mm_andnot_pd(_mm_or_pd(_mm_or_pd(behind, nearRim), beside), inside));
        const PairAnswers& answers = kPairAnswers[_mm_movemask_pd(hidden) | _mm_movemask_pd(whole) << 2];
        // Line b last, so that a line paired with itself gets the answer of the one lane.
        shown[a.Index] = answers.A;
        shown[b.Index] = answers.B;
    }

    // What the quick tests of a pair decide, by the lanes hidden (bits 0 and 1) and shown whole
    // (bits 2 and 3).
    struct PairAnswers {
        std::uint8_t A, B;
    };
    static constexpr std::array<PairAnswers, 16> kPairAnswers = [] {
        std::array<PairAnswers, 16> answers{};
        auto answer = [](int lanes, int lane) -> std::uint8_t {
            return (lanes >> lane & 1) != 0 ? kChainHidden : (lanes >> (lane + 2) & 1) != 0 ? kChainShown : 0;
        };
        for (int lanes = 0; lanes < 16; ++lanes)
            answers[static_cast<std::size_t>(lanes)] = {answer(lanes, 0), answer(lanes, 1)};
        return answers;
    }();
    // A line's two visible flags, by the lanes in front.
    static constexpr std::array<std::array<std::uint8_t, 2>, 4> kFront = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

    Rotated ProjectLine(const TGVector3* vectors, TPoint* screen, std::uint8_t* visible) const
    {
        static_assert(sizeof(TGVector3) == 24);
        const double* v = &vectors[0].X;
        const __m128d first = _mm_loadu_pd(v);       // x0 y0
        const __m128d middle = _mm_loadu_pd(v + 2);  // z0 x1
        const __m128d last = _mm_loadu_pd(v + 4);    // y1 z1
        const __m128d xs = _mm_shuffle_pd(first, middle, 0b10);
        const __m128d ys = _mm_shuffle_pd(first, last, 0b01);
        const __m128d zs = _mm_shuffle_pd(middle, last, 0b10);
        auto row = [&](int r) {
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(forward_[r][0], xs), _mm_mul_pd(forward_[r][1], ys)),
                              _mm_mul_pd(forward_[r][2], zs));
        };
        const Rotated s{row(0), row(1), row(2)};
        const __m128i columns = _mm_add_epi32(xOrigin_, _mm_cvtpd_epi32(s.X));
        const __m128i rows = _mm_add_epi32(yOrigin_, _mm_cvtpd_epi32(s.Y));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(screen), _mm_unpacklo_epi32(columns, rows));
        std::memcpy(visible, kFront[static_cast<std::size_t>(_mm_movemask_pd(_mm_cmplt_pd(s.Z, _mm_setzero_pd())))].data(),
                    2);
        return s;
    }

    __m128d forward_[3][3];
    __m128i xOrigin_, yOrigin_;  // as 32-bit pixels
    __m128d radius_;
    __m128d xOriginPixels_, yOriginPixels_, width_, height_;  // as QuickFromAnchor reads them
};
#endif

void TGSphericalPrj::ProjectChainBatch(const TGChainBatch& batch, TPoint* screen, std::uint8_t* visible,
                                       std::uint8_t* shown, std::uint8_t* traits, int viewWidth,
                                       int viewHeight) const
{
    // ProjectPoints and QuickMERVisible in one pass a chain: the chain's cached vectors are
    // looked up once, and its first point, rotated for the quick test, is not rotated again.
    // What the loop reads of the model is held in locals: the stores to `visible` and `shown`
    // could otherwise alias it and force it to be read again.
    const Rotation rotation = forward_;
    const QuickView view = CurrentQuickView(viewWidth, viewHeight);
    const std::int64_t xOrigin = Projector().XOrigin();
    const std::int64_t yOrigin = Projector().YOrigin();
    const std::span<const TGPointLL> points = batch.Points();
    const std::span<const TGChainBatch::Entry> entries = batch.Entries();
    // The sphere has no edge to cross.
    if (traits)
        std::fill_n(traits, entries.size(), kChainOnOneSide);
#if defined(__SSE2__)
    // Chains of two points on the surface go to the kernel, in groups that stay in the cache.
    const bool linesInRange = SurfaceInsideInt32(rotation, xOrigin, yOrigin);
    const LineKernel kernel(rotation, view);
    std::array<BatchLine, 64> lines;
    std::size_t lineCount = 0;
#endif
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const TGChainBatch::Entry& entry = entries[k];
        const TGPointStore& chain = *entry.Chain;
        const std::size_t first = entry.First;
        const std::size_t count = entry.Count;
#if defined(__SSE2__)
        if (count == 2 && linesInRange && !chain.StoreHeight()) {
            const std::vector<TGVector3>& vectors = chain.GetVectors3D();
            if (vectors.size() == 2) {
                lines[lineCount++] = {k, vectors.data()};
                if (lineCount == lines.size()) {
                    kernel.Project(lines, batch, screen, visible, shown);
                    lineCount = 0;
                }
                continue;
            }
        }
#endif
        const std::vector<TGVector3>& vectors = chain.GetVectors3D();
        const bool anchored = entry.MER.Width < GU360Degrees && AnchorsQuickTest(entry.MER, chain);
        // What MERVisible decides first with the chain at hand (QuickMERVisible).
        TGQuickVisibility quick = TGQuickVisibility::Undecided;
        Screen3D anchor{};
        if (anchored) {
            anchor = rotation(vectors[0]);
            quick = QuickFromAnchor(anchor, entry.MER, view);
        }
        if (quick == TGQuickVisibility::Hidden) {
            shown[k] = kChainHidden;
            continue;
        }
        shown[k] = quick == TGQuickVisibility::Shown ? kChainShown : 0;
        if (vectors.size() != count) {
            Project(points.subspan(first, count), screen + first, visible + first, nullptr, false);
            continue;
        }
        // As Project with the vectors, the first one rotated by the quick test when it got that far.
        for (std::size_t i = 0; i < count; ++i) {
            const Screen3D s = i == 0 && anchored ? anchor : rotation(vectors[i]);
            screen[first + i] = {SaturateToInt32(xOrigin + RoundToPixel(s.x)), SaturateToInt32(yOrigin + RoundToPixel(s.y))};
            visible[first + i] = Visible(s, points[first + i].Height) ? 1 : 0;
        }
    }
#if defined(__SSE2__)
    kernel.Project(std::span<const BatchLine>(lines).first(lineCount), batch, screen, visible, shown);
#endif
}

#if defined(__SSE2__)
bool TGSphericalPrj::SurfaceInsideInt32(const Rotation& rotation, std::int64_t xOrigin, std::int64_t yOrigin)
{
    // A point on the surface has no coordinate larger than the earth's radius, so a row of the
    // rotation moves it at most the row's sum of magnitudes times the radius; a hundredth more
    // covers every rounding.
    constexpr double kLimit = 2147483647.0 - 2;
    const double radius = static_cast<double>(GUEarthRadius) * 1.01;
    auto reach = [&](int row) {
        return (std::fabs(rotation.Forward[row][0]) + std::fabs(rotation.Forward[row][1]) +
                std::fabs(rotation.Forward[row][2])) *
               radius;
    };
    const double x = reach(0);
    const double y = reach(1);
    const double z = reach(2);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) &&
           x + std::fabs(static_cast<double>(xOrigin)) < kLimit && y + std::fabs(static_cast<double>(yOrigin)) < kLimit;
}

#endif

void TGSphericalPrj::ProjectProbes(std::span<const TGPointLL> probes, TPoint* screen, std::uint8_t* visible) const
{
    Project(probes, screen, visible, nullptr, true);
}

TGProjectionModel::TGQuickVisibility TGSphericalPrj::QuickMERVisible(const TGMER& mer, const TGPointStore& chain,
                                                                     int viewWidth, int viewHeight) const
{
    if (!AnchorsQuickTest(mer, chain))
        return TGQuickVisibility::Undecided;
    return QuickFromAnchor(Rotate(chain.GetVectors3D()[0]), mer, CurrentQuickView(viewWidth, viewHeight));
}

bool TGSphericalPrj::AnchorsQuickTest(const TGMER& mer, const TGPointStore& chain)
{
    // A point of the rectangle on the globe's surface is an anchor: every probe of the
    // rectangle lies at most (width + height) of arc from it, and the projection moves no
    // screen coordinate or depth by more than that arc in pixels.
    const std::int64_t left = mer.Left;
    const std::int64_t bottom = mer.Bottom;
    const std::span<const std::int32_t> coordinates = chain.Coordinates();
    if (chain.StoreHeight() || coordinates.empty() || mer.Width > GU180Degrees || left + mer.Width > GU180Degrees)
        return false;
    const std::int32_t anchorLongitude = coordinates[0];
    const std::int32_t anchorLatitude = coordinates[1];
    return anchorLongitude >= left && anchorLongitude <= left + mer.Width && anchorLatitude >= bottom &&
           anchorLatitude <= bottom + mer.Height;
}

TGSphericalPrj::QuickView TGSphericalPrj::CurrentQuickView(int viewWidth, int viewHeight) const
{
    return {static_cast<double>(radius_), Projector().XOrigin(), Projector().YOrigin(), viewWidth, viewHeight};
}

TGProjectionModel::TGQuickVisibility TGSphericalPrj::QuickFromAnchor(const Screen3D& s, const TGMER& mer,
                                                                     const QuickView& view)
{
    // When the anchor's reach lies wholly behind the globe, or wholly in front of it and wholly
    // inside or beside the view, the probes cannot answer otherwise. One pixel more covers the
    // rounding of the probes and their faster sines.
    const double reach =
        view.Radius * (static_cast<double>(mer.Width) + mer.Height) / static_cast<double>(GUPerRadian) + 1.0;
    if (s.z > reach)
        return TGQuickVisibility::Hidden;
    if (s.z >= -reach)
        return TGQuickVisibility::Undecided;
    const double x = view.XOrigin + s.x;
    const double y = view.YOrigin + s.y;
    if (x + reach < 0 || x - reach > view.Width || y + reach < 0 || y - reach > view.Height)
        return TGQuickVisibility::Hidden;
    if (x - reach >= 0 && x + reach <= view.Width && y - reach >= 0 && y + reach <= view.Height)
        return TGQuickVisibility::Shown;
    return TGQuickVisibility::Undecided;
}

void TGSphericalPrj::Project(std::span<const TGPointLL> points, TPoint* screen, std::uint8_t* visible,
                             const std::vector<TGVector3>* vectors, bool deriveNearby) const
{
    constexpr double kEarthRadius = static_cast<double>(GUEarthRadius);
    const std::int64_t xOrigin = Projector().XOrigin();
    const std::int64_t yOrigin = Projector().YOrigin();
    SineCosineMemo longitudes(deriveNearby);
    SineCosineMemo latitudes(deriveNearby);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TGPointLL& point = points[i];
        Screen3D s;
        if (vectors) {
            s = Rotate((*vectors)[i]);
        } else {
            // The products of LLHToPoint3D.
            const auto lon = longitudes.Of(point.Longitude);
            const auto lat = latitudes.Of(point.Latitude);
            const double radius = kEarthRadius + point.Height;
            s = Rotate(radius * lat.cosine * lon.sine, radius * lat.sine, radius * lat.cosine * lon.cosine);
        }
        screen[i] = {SaturateToInt32(xOrigin + RoundToPixel(s.x)), SaturateToInt32(yOrigin + RoundToPixel(s.y))};
        visible[i] = Visible(s, point.Height) ? 1 : 0;
    }
}

bool TGSphericalPrj::XYToLL(std::int32_t x, std::int32_t y, TGPointLL& point) const
{
    const long double dx = static_cast<long double>(x) - Projector().XOrigin();
    const long double dy = static_cast<long double>(y) - Projector().YOrigin();
    const long double c = radiusSquared_ - dx * dx - dy * dy;
    if (!(c >= 0) || radius_ <= 0)
        return false;
    const long double dz = -std::sqrt(c);
    auto row = [&](int r) {
        return inverseMatrix_[r][0] * dx + inverseMatrix_[r][1] * dy + inverseMatrix_[r][2] * dz;
    };
    const long double wx = row(0);
    const long double wy = row(1);
    const long double wz = row(2);
    point = {RoundToInt32(ArcTan2(wx, wz) * GUPerRadian), RoundToInt32(ArcSin(wy / GUEarthRadius) * GUPerRadian), 0};
    return true;
}

template <typename VectorAt>
std::size_t TGSphericalPrj::RimProject(std::size_t count, VectorAt&& vectorAt, std::span<TPoint> out) const
{
    const double radius = static_cast<double>(radius_);
    std::size_t index = 0;
    TPoint previous{};
    for (std::size_t i = 0; i < count; ++i) {
        Screen3D s = Rotate(vectorAt(i));
        if (s.z > 0) {
            // The far side follows the rim, which keeps filled polygons closed.
            const double distance = std::sqrt(s.x * s.x + s.y * s.y);
            if (distance > 0) {
                s.x *= radius / distance;
                s.y *= radius / distance;
            }
        }
        const TPoint rounded{RoundToPixel(s.x), RoundToPixel(s.y)};
        if (index != 0 && rounded == previous)
            continue;
        previous = rounded;
        out[index++] = OffsetFromOrigin(Projector(), rounded.X, rounded.Y);
    }
    return index;
}

std::size_t TGSphericalPrj::PointsToXY(std::span<const TGPointLL> points, std::span<TPoint> out) const
{
    return RimProject(
        points.size(),
        [&](std::size_t i) { return LLHToPoint3D(points[i].Longitude, points[i].Latitude, points[i].Height); }, out);
}

std::size_t TGSphericalPrj::PointStoreToXY(const TGPointStore& store, std::span<TPoint> out) const
{
    const std::vector<TGVector3>& vectors = store.GetVectors3D();
    return RimProject(vectors.size(), [&](std::size_t i) -> const TGVector3& { return vectors[i]; }, out);
}

TRect TGSphericalPrj::GetWorldExtent() const
{
    return {-309'754'585, -309'754'585, 309'754'585, 309'754'585};
}

TGViewState TGSphericalPrj::SaveView(int clientWidth, int clientHeight) const
{
    const TGProjector& view = Projector();
    return {view.ScaleFactor(),
            view.XOrigin(),
            view.YOrigin(),
            {DegreesToGU(view.XRotation()), DegreesToGU(view.YRotation()), DegreesToGU(view.ZRotation())},
            clientWidth,
            clientHeight};
}

void TGSphericalPrj::RestoreView(const TGViewState& state, int clientWidth, int clientHeight)
{
    const long double saved = Hypot(state.ClientHeight, state.ClientWidth);
    if (!(saved > 0))
        return;
    const long double factor = Hypot(clientHeight, clientWidth) / saved;
    TGProjector& view = Projector();
    view.SetScaleFactor(static_cast<double>(factor * state.Scale));
    view.SetXRotation(state.Rotation[0] / static_cast<double>(GUPerDegree));
    view.SetYRotation(state.Rotation[1] / static_cast<double>(GUPerDegree));
    view.SetZRotation(state.Rotation[2] / static_cast<double>(GUPerDegree));
    view.SetOrigin({RoundToInt32(factor * state.OriginX), RoundToInt32(factor * state.OriginY)});
}

std::vector<TPoint> TGSphericalPrj::WorldOutline() const
{
    constexpr int kPoints = 180;
    const long double rim = radius_ - 1;
    std::vector<TPoint> outline;
    outline.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const long double angle = i * 2 * std::numbers::pi_v<long double> / kPoints;
        outline.push_back(OffsetFromOrigin(Projector(), static_cast<double>(rim * std::cos(angle)),
                                           static_cast<double>(rim * std::sin(angle))));
    }
    return outline;
}

int TGSphericalPrj::SurfaceDepth(double scaleFactor)
{
    return 4 + (scaleFactor > 2e-7) + (scaleFactor > 2e-6) + (scaleFactor > 2e-5);
}

void TGSphericalPrj::RenderSurfaceImage(const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const
{
    const TGPoint3D px{1, 0, 0}, nx{-1, 0, 0}, py{0, 1, 0}, ny{0, -1, 0}, pz{0, 0, 1}, nz{0, 0, -1};
    const struct {
        TGPoint3D a, b, c;
    } faces[] = {{px, pz, py}, {px, py, nz}, {ny, pz, px}, {ny, px, nz},
                 {py, nx, nz}, {py, pz, nx}, {nx, ny, nz}, {nx, pz, ny}};
    const int depth = SurfaceDepth(Projector().ScaleFactor());
    for (int face = 0; face < 8; ++face)
        RenderFace(faces[face].a, faces[face].b, faces[face].c, depth, face >= 4, bitmap, sink);
}

void TGSphericalPrj::RenderFace(const TGPoint3D& a, const TGPoint3D& b, const TGPoint3D& c, int depth, bool western,
                                const TGBitmap& bitmap, const TGSurfaceTriangleSink& sink) const
{
    if (depth > 0) {
        auto faces = [&](const TGPoint3D& v) {
            return matrix_[2][0] * v.X + matrix_[2][1] * v.Y + matrix_[2][2] * v.Z < 0;
        };
        if (!faces(a) && !faces(b) && !faces(c))
            return;
        const TGPoint3D ab = VectorMidpoint(a, b);
        const TGPoint3D bc = VectorMidpoint(b, c);
        const TGPoint3D ac = VectorMidpoint(a, c);
        RenderFace(a, ac, ab, depth - 1, western, bitmap, sink);
        RenderFace(b, ab, bc, depth - 1, western, bitmap, sink);
        RenderFace(c, bc, ac, depth - 1, western, bitmap, sink);
        RenderFace(ab, ac, bc, depth - 1, western, bitmap, sink);
        return;
    }
    const long double width = bitmap.Width() - 1;
    const long double height = bitmap.Height() - 1;
    TGSurfaceTriangle triangle;
    std::int32_t texture[6];
    const TGPoint3D corners[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        std::int32_t longitude = RoundToInt32(ArcTan2(corners[i].X, corners[i].Z) * GUPerRadian - 1);
        if (western)
            longitude = -std::abs(longitude);
        const std::int32_t latitude = RoundToInt32(ArcSin(corners[i].Y) * GUPerRadian);
        triangle.Corners[static_cast<std::size_t>(i)] = {longitude, latitude, 0};
        texture[2 * i] = RoundToInt32((longitude + static_cast<long double>(GU180Degrees)) / static_cast<long double>(GU360Degrees) * width);
        texture[2 * i + 1] = RoundToInt32(height - std::nearbyint((latitude + static_cast<long double>(GU90Degrees)) / static_cast<long double>(GU180Degrees) * height));
    }
    triangle.Texture = {texture[0], texture[1], texture[2], texture[3], texture[4], texture[5]};
    sink(triangle);
}

}  // namespace orvane::engine
