/*
 * Clips a chain of screen points. A chain wholly inside the window is copied as it is. Otherwise
 * each point passes through four edge stages chained Left, Right, Top, Bottom; each stage hands
 * its output to the next through a callback, and the last one rounds each point and writes it,
 * skipping repeats. For a closed chain, CloseAll flushes the stages' closing edges in that same
 * order. ClipAppend then closes the ring and discards a result shorter than least.
 */
#include "engine/core/render/poly_clipper.h"

#include <array>

#include "engine/core/render/screen_round.h"

namespace orvane::engine {
namespace {

struct Vertex {
    double x;
    double y;
};

enum class Side { Left, Right, Top, Bottom };

// One edge of the window as a stage of a pipeline: every stage passes on what lies on its
// inner side, plus the points where the chain crosses its edge. Running the four stages in
// one pass needs no buffer between them and handles chains through the corners without
// special cases: a corner point arises where two stages' crossings meet.
class EdgeStage {
public:
    // Clearing hasFirst_ makes the next point the start of a new chain for this stage.
    void Reset(Side side, double bound)
    {
        side_ = side;
        bound_ = bound;
        hasFirst_ = false;
    }

    template <typename Emit>
    void Start(const Vertex& point, Emit&& emit)
    {
        first_ = point;
        previous_ = point;
        hasFirst_ = true;
        // An outside first point emits nothing; the crossing emitted later by PushEdge stands in
        // for it.
        if (Inside(point))
            emit(point);
    }

    template <typename Emit>
    void Next(const Vertex& point, Emit&& emit)
    {
        if (!hasFirst_) {
            Start(point, emit);
            return;
        }
        PushEdge(previous_, point, emit);
        previous_ = point;
    }

    template <typename Emit>
    void Close(Emit&& emit)
    {
        // The closing edge emits the first point again when it is inside, so the stage's own
        // output already comes out as a closed ring.
        if (hasFirst_)
            PushEdge(previous_, first_, emit);
    }

private:
    bool Inside(const Vertex& p) const
    {
        switch (side_) {
        // The bounds are inclusive: a point on the edge counts as inside, and AllInside uses the
        // same test.
        case Side::Left: return p.x >= bound_;
        case Side::Right: return p.x <= bound_;
        case Side::Top: return p.y >= bound_;
        case Side::Bottom: return p.y <= bound_;
        }
        return false;
    }

    Vertex Crossing(const Vertex& a, const Vertex& b) const
    {
        if (side_ == Side::Left || side_ == Side::Right) {
            // Crossing is only called when the two ends lie on different sides, so the divisor is
            // never zero. With a = (-10, 0), b = (10, 20) and a left bound of 0: t = 0.5, giving
            // (0, 10).
            const double t = (bound_ - a.x) / (b.x - a.x);
            return {bound_, a.y + t * (b.y - a.y)};
        }
        const double t = (bound_ - a.y) / (b.y - a.y);
        return {a.x + t * (b.x - a.x), bound_};
    }

    template <typename Emit>
    void PushEdge(const Vertex& from, const Vertex& to, Emit&& emit)
    {
        const bool fromInside = Inside(from);
        const bool toInside = Inside(to);
        // The crossing is emitted before the endpoint, so the points stay in order along the
        // chain.
        if (fromInside != toInside)
            emit(Crossing(from, to));
        if (toInside)
            emit(to);
    }

    Side side_ = Side::Left;
    double bound_ = 0;
    bool hasFirst_ = false;
    Vertex first_{};
    Vertex previous_{};
};

class ClipPipeline {
public:
    // start_ marks where this chain begins in out, so the repeat check in Write never compares
    // with points that were already there.
    ClipPipeline(const TRect& window, std::vector<TPoint>& out) : out_(out), start_(out.size())
    {
        stages_[0].Reset(Side::Left, window.Left);
        stages_[1].Reset(Side::Right, window.Right);
        stages_[2].Reset(Side::Top, window.Top);
        stages_[3].Reset(Side::Bottom, window.Bottom);
    }

    void Feed(const Vertex& point) { Into(0, point); }

    void CloseAll()
    {
        // Stage i closes before stage i + 1, so whatever its closing edge emits reaches stage i +
        // 1 through Next in time to be part of that stage's own closing edge.
        for (std::size_t stage = 0; stage < stages_.size(); ++stage)
            stages_[stage].Close([&](const Vertex& p) { Into(stage + 1, p); });
    }

private:
    void Into(std::size_t stage, const Vertex& point)
    {
        // An index equal to the number of stages means the point has passed all four edges.
        if (stage == stages_.size()) {
            Write(point);
            return;
        }
        stages_[stage].Next(point, [&](const Vertex& p) { Into(stage + 1, p); });
    }

    void Write(const Vertex& point)
    {
        // Two distinct crossings can round to the same pixel; the check below then drops the
        // second.
        const TPoint rounded{RoundToPixel(point.x), RoundToPixel(point.y)};
        if (out_.size() == start_ || out_.back() != rounded)
            out_.push_back(rounded);
    }

    std::array<EdgeStage, 4> stages_;
    std::vector<TPoint>& out_;
    std::size_t start_;
};

bool AllInside(std::span<const TPoint> chain, const TRect& window)
{
    for (const TPoint& point : chain)
        if (point.X < window.Left || point.X > window.Right || point.Y < window.Top || point.Y > window.Bottom)
            return false;
    return true;
}

// Appends the chain without repeats, closed when asked.
void AppendUnchanged(std::span<const TPoint> chain, bool closed, std::vector<TPoint>& out)
{
    const std::size_t start = out.size();
    for (const TPoint& point : chain)
        if (out.size() == start || out.back() != point)
            out.push_back(point);
    // A ring is closed only when it has at least two points and its ends differ, so a single point
    // stays single.
    if (closed && out.size() - start > 1 && out[start] != out.back())
        out.push_back(out[start]);
}

}  // namespace

std::size_t TGPolyClipper::Clip(std::span<const TPoint> chain, bool closed, const TRect& window,
                                std::vector<TPoint>& out)
{
    // Because out starts empty, the returned count equals out.size().
    out.clear();
    return ClipAppend(chain, closed, window, out);
}

std::size_t TGPolyClipper::ClipAppend(std::span<const TPoint> chain, bool closed, const TRect& window,
                                      std::vector<TPoint>& out, std::size_t least)
{
    const std::size_t start = out.size();
    // Most chains lie wholly inside the window: they pass unchanged, without repeats.
    if (AllInside(chain, window)) {
        AppendUnchanged(chain, closed, out);
    } else {
        ClipPipeline pipeline(window, out);
        for (const TPoint& point : chain)
            pipeline.Feed({static_cast<double>(point.X), static_cast<double>(point.Y)});
        if (closed) {
            pipeline.CloseAll();
            // The stages may already have ended the ring on its first point; in that case nothing
            // is added.
            if (out.size() - start > 1 && out[start] != out.back())
                out.push_back(out[start]);
        }
    }
    const std::size_t appended = out.size() - start;
    // With least = 3 and only 2 points appended, out is cut back to its earlier size and 0 is
    // returned.
    if (appended < least) {
        out.resize(start);
        return 0;
    }
    return appended;
}

}  // namespace orvane::engine
