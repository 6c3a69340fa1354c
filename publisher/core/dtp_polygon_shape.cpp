/*
 * Builds the outline polygons of the rectangle, ellipse, rounded rectangle and line, and hit-tests
 * them. Each setter clamps its value and hands it to Change; Rebuild clears the outline and asks
 * the subclass's BuildOutline for a new one, in the shape's own millimetres. The property tables
 * let the file and clipboard code read and write each field by name as text. Corners and ellipses
 * are approximated by quarter arcs whose segment count grows with the radius.
 */
#include "publisher/core/dtp_polygon_shape.h"

#include <array>
#include <cmath>
#include <numbers>

#include "publisher/core/dtp_values.h"

namespace orvane::publisher {
namespace {

// The static_cast holds because each table below is collected only by the CollectProperties of the
// class it names.
template <class Shape>
const Shape& As(const TdtpShape& shape)
{
    return static_cast<const Shape&>(shape);
}
template <class Shape>
Shape& As(TdtpShape& shape)
{
    return static_cast<Shape&>(shape);
}

// Each setter passes the field's default, matching the member initializer, and for numbers its
// allowed range.
const std::array<TdtpProperty, 4> kPolygonProperties{{
    {"FillUsed", [](const TdtpShape& s) { return FormatBool(As<TdtpPolygonShape>(s).FillUsed()); },
     [](TdtpShape& s, std::string_view text) { As<TdtpPolygonShape>(s).SetFillUsed(ParseBool(text, true)); }},
    {"FillColor", [](const TdtpShape& s) { return FormatColor(As<TdtpPolygonShape>(s).FillColor()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpPolygonShape>(s).SetFillColor(ParseColor(text, engine::clWhite));
     }},
    {"OutlineColor", [](const TdtpShape& s) { return FormatColor(As<TdtpPolygonShape>(s).OutlineColor()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpPolygonShape>(s).SetOutlineColor(ParseColor(text, engine::clBlack));
     }},
    {"OutlineWidth", [](const TdtpShape& s) { return FormatNumber(As<TdtpPolygonShape>(s).OutlineWidth()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpPolygonShape>(s).SetOutlineWidth(ParseNumber(text, 0.25, 0, 100));
     }},
}};

const std::array<TdtpProperty, 4> kRoundRectProperties{{
    {"RadiusX", [](const TdtpShape& s) { return FormatNumber(As<TdtpRoundRectShape>(s).RadiusX()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpRoundRectShape>(s).SetRadiusX(ParseNumber(text, 5, 0, kMaxShapeSize));
     }},
    {"RadiusY", [](const TdtpShape& s) { return FormatNumber(As<TdtpRoundRectShape>(s).RadiusY()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpRoundRectShape>(s).SetRadiusY(ParseNumber(text, 5, 0, kMaxShapeSize));
     }},
    {"RadiusInPercent", [](const TdtpShape& s) { return FormatBool(As<TdtpRoundRectShape>(s).RadiusInPercent()); },
     [](TdtpShape& s, std::string_view text) {
         As<TdtpRoundRectShape>(s).SetRadiusInPercent(ParseBool(text, false));
     }},
    {"CurveResolution", [](const TdtpShape& s) { return FormatNumber(As<TdtpRoundRectShape>(s).CurveResolution()); },
     [](TdtpShape& s, std::string_view text) {
         // The default 0 stands for a factor of 1, as CornerSegments reads it.
         As<TdtpRoundRectShape>(s).SetCurveResolution(
             ParseNumber(text, 0, 0, TdtpRoundRectShape::kMaxCurveResolution));
     }},
}};

const std::array<TdtpProperty, 1> kLineProperties{{
    {"Rising", [](const TdtpShape& s) { return FormatBool(As<TdtpLineShape>(s).Rising()); },
     [](TdtpShape& s, std::string_view text) { As<TdtpLineShape>(s).SetRising(ParseBool(text, false)); }},
}};

// Lets the setters map NaN and infinities to a fallback before clamping, since std::clamp does not
// handle NaN.
double Finite(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Projects p onto the segment and clamps the parameter to 0..1, so points beyond an end measure to
// that end. A zero-length segment gives t = 0, the distance to a.
double DistanceToSegment(TdtpPoint p, TdtpPoint a, TdtpPoint b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// Even-odd rule, as the outline is filled.
bool InsidePolygon(TdtpPoint p, const std::vector<TdtpPoint>& polygon)
{
    bool inside = false;
    // Casts a ray to the right of p and flips `inside` at each edge it crosses. Needs at least one
    // point, since j starts at size() - 1; HitTest only calls it with more than two.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TdtpPoint& a = polygon[i];
        const TdtpPoint& b = polygon[j];
        // The first test ensures a.Y differs from b.Y, so the division never divides by zero.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

}  // namespace

// --- Polygon base ---

void TdtpPolygonShape::SetFillUsed(bool value)
{
    Change("FillUsed", fillUsed_, value);
}

void TdtpPolygonShape::SetFillColor(TColor value)
{
    Change("FillColor", fillColor_, value);
}

void TdtpPolygonShape::SetOutlineColor(TColor value)
{
    Change("OutlineColor", outlineColor_, value);
}

void TdtpPolygonShape::SetOutlineWidth(double value)
{
    // A NaN or infinite width becomes 0, then the value is clamped to 0..100 mm.
    Change("OutlineWidth", outlineWidth_, std::clamp(Finite(value, 0), 0.0, 100.0));
}

void TdtpPolygonShape::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    TdtpShape::CollectProperties(properties);
    // The base's bounds properties come first, then these, so subclasses append after both.
    for (const auto& property : kPolygonProperties)
        properties.push_back(&property);
}

void TdtpPolygonShape::Rebuild()
{
    // Cleared here so that BuildOutline overrides that only append (ellipse, rounded rectangle)
    // start from an empty outline.
    outline_.clear();
    BuildOutline(outline_);
}

bool TdtpPolygonShape::HitTest(TdtpPoint pagePosition, double tolerance) const
{
    const TdtpRect box = PageBounds();
    // Half the outline width widens the reach, so a click on the drawn stroke counts even just
    // outside the box.
    const double reach = tolerance + outlineWidth_ / 2;
    // The cheap box test runs first; an empty outline never hits.
    if (!box.Contains(pagePosition, reach) || outline_.empty())
        return false;
    // The outline is relative to the shape's top-left corner, so the page position is moved into
    // those coordinates.
    const TdtpPoint local{pagePosition.X - box.Left, pagePosition.Y - box.Top};
    const bool closed = ClosedOutline();
    if (closed && fillUsed_ && outline_.size() > 2 && InsidePolygon(local, outline_))
        return true;
    // A closed outline also tests the edge from the last point back to the first; an open one,
    // such as a line with 2 points, tests n - 1 edges.
    const std::size_t edges = closed ? outline_.size() : outline_.size() - 1;
    for (std::size_t i = 0; i < edges; ++i)
        if (DistanceToSegment(local, outline_[i], outline_[(i + 1) % outline_.size()]) <= reach)
            return true;
    return false;
}

// --- Rectangle and ellipse ---

void TdtpRectangleShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    outline = {{0, 0}, {Width(), 0}, {Width(), Height()}, {0, Height()}};
}

void TdtpEllipseShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    const double rx = Width() / 2, ry = Height() / 2;
    // The segment count comes from a quarter of the circumference of the larger radius.
    const auto unit = QuarterArcUnitPoints(QuarterArcSegments(std::max(rx, ry) * std::numbers::pi / 2));
    // Each corner arc runs from one side's midpoint to the next: the top-left arc goes from (0,
    // ry) to (rx, 0), and the four calls continue clockwise.
    AppendQuarterArc(outline, unit, rx, ry, {0, 0}, 1, 1, true);
    AppendQuarterArc(outline, unit, rx, ry, {Width(), 0}, -1, 1, false);
    AppendQuarterArc(outline, unit, rx, ry, {Width(), Height()}, -1, -1, true);
    AppendQuarterArc(outline, unit, rx, ry, {0, Height()}, 1, -1, false);
}

// --- Rounded rectangle ---

void AppendQuarterArc(std::vector<TdtpPoint>& outline, const std::vector<TdtpUnitPoint>& unit, double rx, double ry,
                  TdtpPoint corner, double signX, double signY, bool forward)
{
    // With n + 1 unit points the arc has n segments; `forward` decides whether it runs from the
    // (1, 0) end or the (0, 1) end.
    const int n = static_cast<int>(unit.size()) - 1;
    for (int k = 0; k <= n; ++k) {
        const TdtpUnitPoint& u = unit[static_cast<std::size_t>(forward ? k : n - k)];
        const double x = rx * (1 - static_cast<double>(u.Cos));
        const double y = ry * (1 - static_cast<double>(u.Sin));
        outline.push_back({corner.X + signX * x, corner.Y + signY * y});
    }
}


int QuarterArcSegments(double a)
{
    // Written as a negation so NaN also gives 1 segment.
    if (!(a > 0.5))
        return 1;
    if (a < 3)
        return 2;
    if (a < 7)
        return 3;
    // Example: a radius of 5 mm gives a = 5 x pi / 2, about 7.85, so Ceil(7.85 / 5) = 2 segments.
    if (a < 100)
        return static_cast<int>(std::ceil(a / 5));
    // Above 1e6, a is capped, so the count never exceeds 100000. Example: radius 100 gives a of
    // about 157 and 16 segments.
    return static_cast<int>(std::ceil(std::min(a, 1e6) / 10));
}

std::vector<TdtpUnitPoint> QuarterArcUnitPoints(int segments)
{
    const int n = std::max(1, segments);
    std::vector<TdtpUnitPoint> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // The two ends are written exactly rather than computed, so cos(pi / 2) does not leave a tiny
    // non-zero value and the arcs meet the straight edges exactly.
    points.push_back({1, 0});
    for (int i = 1; i < n; ++i) {
        // Example for 2 segments: one middle point at 45 degrees, about (0.7071, 0.7071).
        const double angle = static_cast<double>(i) / n * std::numbers::pi / 2;
        points.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))});
    }
    points.push_back({0, 1});
    return points;
}

void TdtpRoundRectShape::SetRadiusX(double value)
{
    Change("RadiusX", radiusX_, std::clamp(Finite(value, 0), 0.0, kMaxShapeSize));
}

void TdtpRoundRectShape::SetRadiusY(double value)
{
    Change("RadiusY", radiusY_, std::clamp(Finite(value, 0), 0.0, kMaxShapeSize));
}

void TdtpRoundRectShape::SetRadiusInPercent(bool value)
{
    Change("RadiusInPercent", radiusInPercent_, value);
}

void TdtpRoundRectShape::SetCurveResolution(double value)
{
    Change("CurveResolution", curveResolution_, std::clamp(Finite(value, 0), 0.0, kMaxCurveResolution));
}

double TdtpRoundRectShape::CornerRadiusX() const
{
    // Example: width 40 and radius 10 in percent gives 4 mm; a fixed radius of 30 gives 30, capped
    // to 20, half the width.
    const double r = radiusInPercent_ ? Width() * radiusX_ / 100 : radiusX_;
    return std::min(r, Width() / 2);
}

double TdtpRoundRectShape::CornerRadiusY() const
{
    const double r = radiusInPercent_ ? Height() * radiusY_ / 100 : radiusY_;
    return std::min(r, Height() / 2);
}

int TdtpRoundRectShape::CornerSegments() const
{
    // A resolution of 0 counts as 1; larger factors give more segments for the same radius, up to
    // kMaxCurveResolution.
    const double s = curveResolution_ == 0 ? 1 : curveResolution_;
    return QuarterArcSegments(std::max(CornerRadiusX(), CornerRadiusY()) * s * std::numbers::pi / 2);
}

void TdtpRoundRectShape::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    TdtpPolygonShape::CollectProperties(properties);
    for (const auto& property : kRoundRectProperties)
        properties.push_back(&property);
}

void TdtpRoundRectShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    const double rx = CornerRadiusX(), ry = CornerRadiusY();
    const auto unit = QuarterArcUnitPoints(CornerSegments());
    // Example: width 20, height 10, radii 5: the top-left arc ends at (5, 0) and the top-right arc
    // starts at (15, 0), so the straight top edge is the gap between them.
    AppendQuarterArc(outline, unit, rx, ry, {0, 0}, 1, 1, true);
    AppendQuarterArc(outline, unit, rx, ry, {Width(), 0}, -1, 1, false);
    AppendQuarterArc(outline, unit, rx, ry, {Width(), Height()}, -1, -1, true);
    AppendQuarterArc(outline, unit, rx, ry, {0, Height()}, 1, -1, false);
}

// --- Line ---

TdtpLineShape::TdtpLineShape()
{
    // A line is never filled, so HitTest only measures distance to its one segment.
    SetFillUsed(false);
    // Builds the first outline so that Outline() has its two ends before any change.
    Rebuild();
}

void TdtpLineShape::SetRising(bool value)
{
    Change("Rising", rising_, value);
}

void TdtpLineShape::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    TdtpPolygonShape::CollectProperties(properties);
    for (const auto& property : kLineProperties)
        properties.push_back(&property);
}

void TdtpLineShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    // Rising runs from bottom-left to top-right, so Outline()[0] is the bottom-left end.
    if (rising_)
        outline = {{0, Height()}, {Width(), 0}};
    else
        outline = {{0, 0}, {Width(), Height()}};
}

std::vector<TdtpHandle> TdtpLineShape::CreateHandles() const
{
    const TdtpRect box = PageBounds();
    const auto& ends = Outline();
    // The handles follow the outline's order, not the drag's: after a drag from (10, 10) to (0, 0)
    // the start handle is at (0, 0).
    return {{hkLineStart, {box.Left + ends[0].X, box.Top + ends[0].Y}},
            {hkLineEnd, {box.Left + ends[1].X, box.Top + ends[1].Y}}};
}

void TdtpLineShape::MoveHandle(int index, TdtpPoint pagePosition)
{
    auto handles = CreateHandles();
    if (index < 0 || index > 1)
        return;
    // The handle that is not moved keeps its current page position.
    handles[static_cast<std::size_t>(index)].Position = pagePosition;
    const TdtpRect page = PageBounds();
    // The difference between page and owner coordinates is the sum of the enclosing groups'
    // offsets; it turns both handle positions back into owner coordinates.
    const TdtpPoint offset{page.Left - Left(), page.Top - Top()};
    SetEnds({handles[0].Position.X - offset.X, handles[0].Position.Y - offset.Y},
            {handles[1].Position.X - offset.X, handles[1].Position.Y - offset.Y});
}

void TdtpLineShape::InsertRectFinished(const TdtpEdges& rect)
{
    SetEnds({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
}

void TdtpLineShape::SetEnds(TdtpPoint start, TdtpPoint end)
{
    // One undo step covers the new bounds and the direction flag.
    const UndoStep step(*this);
    SetBounds(TdtpRect::FromCorners(start, end));
    // The line rises when x and y change in opposite directions. Example: (0, 10) to (10, 0) gives
    // 10 x -10 < 0, so it rises.
    SetRising((end.X - start.X) * (end.Y - start.Y) < 0);
}

}  // namespace orvane::publisher
