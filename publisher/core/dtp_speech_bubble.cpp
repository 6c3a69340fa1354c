/*
 * Stores the speech bubble's tail anchor, relative to the box's top-left corner, and builds the
 * outline and handles from it. TailCrossing finds where the line from the anchor to the box centre
 * leaves the box, and BuildOutline puts the tail's base and tip into the rounded outline at that
 * edge. Anchor changes go through Change, so they record undo and rebuild the outline.
 */
#include "publisher/core/dtp_speech_bubble.h"

#include <array>
#include <cmath>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_values.h"

namespace orvane::publisher {
namespace {

// Anchor coordinates as file and undo text, parsed with default 0 and range ±4800 mm, and listed
// after the rounded rectangle's own properties.
const std::array<TdtpProperty, 2> kBubbleProperties{{
    {"AnchorX", [](const TdtpShape& s) { return FormatNumber(static_cast<const TdtpSpeechBubble&>(s).AnchorX()); },
     [](TdtpShape& s, std::string_view text) {
         static_cast<TdtpSpeechBubble&>(s).SetAnchorX(ParseNumber(text, 0, -kMaxShapePosition, kMaxShapePosition));
     }},
    {"AnchorY", [](const TdtpShape& s) { return FormatNumber(static_cast<const TdtpSpeechBubble&>(s).AnchorY()); },
     [](TdtpShape& s, std::string_view text) {
         static_cast<TdtpSpeechBubble&>(s).SetAnchorY(ParseNumber(text, 0, -kMaxShapePosition, kMaxShapePosition));
     }},
}};

double Bounded(double value)
{
    // Non-finite values become 0, and finite ones are clamped, so 6000 is stored as 4800.
    return std::isfinite(value) ? std::clamp(value, -kMaxShapePosition, kMaxShapePosition) : 0;
}

}  // namespace

void TdtpSpeechBubble::SetAnchorX(double value)
{
    Change("AnchorX", anchorX_, Bounded(value));
}

void TdtpSpeechBubble::SetAnchorY(double value)
{
    Change("AnchorY", anchorY_, Bounded(value));
}

void TdtpSpeechBubble::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    TdtpRoundRectShape::CollectProperties(properties);
    for (const auto& property : kBubbleProperties)
        properties.push_back(&property);
}

std::optional<TdtpTailCrossing> TdtpSpeechBubble::TailCrossing() const
{
    const double w = Width(), h = Height();
    const TdtpPoint a{anchorX_, anchorY_};
    const TdtpPoint c{w / 2, h / 2};
    const std::array<std::array<TdtpPoint, 2>, 4> edges{{
        {{{0, 0}, {w, 0}}},
        {{{w, 0}, {w, h}}},
        {{{w, h}, {0, h}}},
        {{{0, h}, {0, 0}}},
    }};
    // Edge: E0 + t (E1 - E0); segment: A + u (C - A).
    const double sx = c.X - a.X, sy = c.Y - a.Y;
    for (int edge = 0; edge < 4; ++edge) {
        const TdtpPoint e0 = edges[static_cast<std::size_t>(edge)][0];
        const TdtpPoint e1 = edges[static_cast<std::size_t>(edge)][1];
        const double ex = e1.X - e0.X, ey = e1.Y - e0.Y;
        // Cramer's rule gives the crossing of edge and segment, and a zero determinant means they
        // are parallel. Example: for a box of 40 x 20, anchor (30, 30) and centre (20, 10), the
        // top edge gives u = 1.5, the right edge gives t = 2.5, and the bottom edge gives t =
        // 0.375, u = 0.5, which is the point (25, 20).
        const double denominator = ex * sy - ey * sx;
        if (denominator == 0)
            continue;
        const double qx = a.X - e0.X, qy = a.Y - e0.Y;
        const double t = (qx * sy - qy * sx) / denominator;
        const double u = (qx * ey - qy * ex) / denominator;
        // Half-open ranges give a crossing exactly at a corner to the edge that starts there, and
        // the first edge in the order 0..3 wins.
        if (t >= 0 && t < 1 && u >= 0 && u < 1)
            return TdtpTailCrossing{edge, t};
    }
    return std::nullopt;
}

// One closed polygon, clockwise on the page: the four rounded corners from the top-left on, with
// the tail's base and tip between the two corners of the edge it leaves.
void TdtpSpeechBubble::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    const double w = Width(), h = Height();
    const double rx = CornerRadiusX(), ry = CornerRadiusY();
    const auto unit = QuarterArcUnitPoints(CornerSegments());
    const auto tail = TailCrossing();
    const TdtpPoint anchor{anchorX_, anchorY_};
    const auto tailOn = [&](int edge) { return tail && tail->Edge == edge; };
    // The base spans t ± 0.07 of the edge; for t = 0.375 on the 40 mm bottom edge, it runs from x
    // = 27.8 to x = 22.2.
    const double before = tail ? tail->T - kTailHalfBase : 0;
    const double after = tail ? tail->T + kTailHalfBase : 0;

    AppendQuarterArc(outline, unit, rx, ry, {0, 0}, 1, 1, true);
    if (tailOn(0))
        outline.insert(outline.end(), {{w * before, 0}, anchor, {w * after, 0}});
    AppendQuarterArc(outline, unit, rx, ry, {w, 0}, -1, 1, false);
    if (tailOn(1))
        outline.insert(outline.end(), {{w, h * before}, anchor, {w, h * after}});
    AppendQuarterArc(outline, unit, rx, ry, {w, h}, -1, -1, true);
    if (tailOn(2))
        outline.insert(outline.end(), {{w - w * before, h}, anchor, {w - w * after, h}});
    AppendQuarterArc(outline, unit, rx, ry, {0, h}, 1, -1, false);
    if (tailOn(3))
        outline.insert(outline.end(), {{0, h - h * before}, anchor, {0, h - h * after}});
}

std::vector<TdtpHandle> TdtpSpeechBubble::CreateHandles() const
{
    auto handles = TdtpRoundRectShape::CreateHandles();
    const TdtpRect box = PageBounds();
    handles.push_back({hkAnchor, {box.Left + anchorX_, box.Top + anchorY_}});
    return handles;
}

void TdtpSpeechBubble::MoveHandle(int index, TdtpPoint pagePosition)
{
    if (index != AnchorHandle()) {
        TdtpRoundRectShape::MoveHandle(index, pagePosition);
        return;
    }
    const TdtpRect box = PageBounds();
    // One step around both setters makes an anchor drag a single undo entry, and subtracting the
    // box's page origin makes the position box-relative.
    const UndoStep step(*this);
    SetAnchorX(pagePosition.X - box.Left);
    SetAnchorY(pagePosition.Y - box.Top);
}

void TdtpSpeechBubble::InsertRectFinished(const TdtpEdges& rect)
{
    const UndoStep step(*this);
    SetAnchorX((rect.Right - rect.Left) * 0.75);
    // Example: a drag from (10, 5) to (50, 25) gives the anchor (30, 30), 10 mm below the box; a
    // drag that ends above its start gives AnchorY -10.
    SetAnchorY(rect.Top < rect.Bottom ? rect.Bottom - rect.Top + 10 : -10);
    TdtpRoundRectShape::InsertRectFinished(rect);
}

}  // namespace orvane::publisher
