/*
 * Implements the shared part of every renderer: unit and DPI conversion, attribute selection with
 * lazy realisation, collection of clipped chains, title placement and textured triangle walking.
 * Projected points go into the point buffer; AddPoly, AddLine and AddLines clip them into chains_
 * between BeginPolyPoly and EndPolyPoly, and DrawChains hands the batch to the subclass's
 * PolyPolygon. Attributes are copied only when their change stamp differs, and realised through
 * Realize only when drawing needs them and their bit in selectedFlags_ is clear or the zoom has
 * moved.
 */
#include "engine/core/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/base/log.h"
#include "engine/core/base/vector_state.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

// value * numerator / denominator rounded half to even, saturated to 32 bits. Exact integer
// arithmetic (32-bit factors cannot overflow 64 bits): every pen and font size of every object
// passes through here.
std::int32_t MulDivRounded(std::int32_t value, std::int32_t numerator, std::int32_t denominator)
{
    // A zero denominator gives 0 instead of dividing.
    if (denominator == 0)
        return 0;
    std::int64_t product = std::int64_t{value} * numerator;
    std::int64_t divisor = denominator;
    // With the divisor made positive, the remainder's sign follows the product alone.
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    std::int64_t quotient = product / divisor;
    std::int64_t remainder = product % divisor;
    // C++ division truncates towards zero; this turns it into floor division so the remainder is
    // always 0 up to divisor - 1.
    if (remainder < 0) {  // towards minus infinity
        quotient -= 1;
        remainder += divisor;
    }
    // Ties go to the even quotient: 3 * 144 / 96 = 4.5 gives quotient 4, remainder 48, a tie with
    // 4 even, so 4; 7 / 2 gives 3 remainder 1, a tie with 3 odd, so 4.
    if (2 * remainder > divisor || (2 * remainder == divisor && (quotient & 1) != 0))
        quotient += 1;
    return SaturateToInt32(quotient);
}

}  // namespace

// The change callbacks clear an attribute's realised bit whenever it is edited in place. The
// SetX(nullptr) calls at the end install the default attributes.
TGRenderer::TGRenderer() : pointBuffer_(kInitialPointBufferSize)
{
    clipBuffer_.reserve(kInitialPointBufferSize);
    brush_.SetOnChange([this](TGAttribute&) { AttributeChanged(kSelectBrush); });
    font_.SetOnChange([this](TGAttribute&) { AttributeChanged(kSelectFont); });
    pen_.SetOnChange([this](TGAttribute&) { AttributeChanged(kSelectPen); });
    selectedBrush_.Define(clYellow, clYellow, gbsSolid);
    selectedPen_.Define(clRed, gpsSolid, 1, guPixel);
    SetBrush(nullptr);
    SetFont(nullptr);
    SetPen(nullptr);
}

void TGRenderer::Assign(const TGRenderer& source)
{
    alpha_ = source.alpha_;
    // The effective zoom is taken, so a source with zoom 0 passes on its view distance as a fixed
    // zoom.
    zoom_ = source.GetZoom();
    Resize(source.width_, source.height_);
    dpi_ = source.dpi_;
    brush_.Assign(source.brush_);
    font_.Assign(source.font_);
    pen_.Assign(source.pen_);
    selectedBrush_.Assign(source.selectedBrush_);
    selectedPen_.Assign(source.selectedPen_);
    SetDoubleBuffer(source.doubleBuffer_);
    maxTextHeight_ = source.maxTextHeight_;
    minTextHeight_ = source.minTextHeight_;
    backgroundColor_ = source.backgroundColor_;
    viewScale_ = source.viewScale_;
}

void TGRenderer::SaveEnvironment(TGXML_Element& element) const { element.SetAttribute("Class", ClassName()); }

void TGRenderer::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Resizing remakes the clip window for the new size with margin 1 and clears every realised
    // bit, so the next drawing realises all attributes again.
    SetClipMargin(1);
    selectedFlags_ = 0;
}

void TGRenderer::SetDPI(int dpi)
{
    // Sizes are multiplied by DPI / 96; a device without a sensible resolution draws as a screen.
    dpi_ = dpi > 0 ? dpi : kScreenDPI;
    // Pixel sizes of pens and fonts depend on the DPI, so every attribute must be realised again.
    selectedFlags_ = 0;
}

std::int32_t TGRenderer::GetZoom() const
{
    return zoom_ != 0 ? zoom_ : viewScale_.ViewDistance;
}

// At 192 DPI the default limits 5 and 50 become 10 and 100 pixels.
int TGRenderer::MinTextPixels() const { return MulDivRounded(minTextHeight_, dpi_, kScreenDPI); }
int TGRenderer::MaxTextPixels() const { return MulDivRounded(maxTextHeight_, dpi_, kScreenDPI); }

std::int32_t TGRenderer::UnitsToPixels(std::int32_t value, TGUnitTypes units) const
{
    if (units == guPixel)
        return dpi_ == kScreenDPI ? value : MulDivRounded(value, dpi_, kScreenDPI);
    // Unit values past the table give 0 rather than reading beyond GUPerUnit.
    if (units >= UnitTypeCount)
        return 0;
    const long double perUnit = std::nearbyint(static_cast<long double>(GUPerUnit[units]));
    // Globe units per unit are rounded to a whole number first, then multiplied by the value and
    // the view's pixels per globe unit, and rounded into 32 bits.
    return RoundToInt32(perUnit * value * static_cast<long double>(viewScale_.ScaleFactor));
}

// --- attributes ---------------------------------------------------------------------------

void TGRenderer::SetPen(const TGPen* pen)
{
    // A pen that will replace the current one draws the held chains first, so they keep the pen
    // they were collected with. A stamp of 0 is never taken as equal, so such a pen is always
    // copied.
    if (pen == nullptr || pen->ChangeStamp() != pen_.ChangeStamp() || pen->ChangeStamp() == 0)
        FlushHeldChains();
    if (pen == nullptr) {
        pen_.Define(clBlack, gpsSolid, 1, guPixel);
    } else if (pen->ChangeStamp() != pen_.ChangeStamp() || pen->ChangeStamp() == 0) {
        pen_.CopyWithStamp(*pen);
    } else {
        // Same non-zero stamp: the pen is current already and its realised bit stays set.
        return;
    }
    AttributeChanged(kSelectPen);
}

void TGRenderer::SetBrush(const TGBrush* brush)
{
    if (brush == nullptr || brush->ChangeStamp() != brush_.ChangeStamp() || brush->ChangeStamp() == 0)
        FlushHeldChains();
    if (brush == nullptr) {
        brush_.Define(clWhite, clBlack, gbsSolid);
    } else if (brush->ChangeStamp() != brush_.ChangeStamp() || brush->ChangeStamp() == 0) {
        brush_.CopyWithStamp(*brush);
    } else {
        return;
    }
    AttributeChanged(kSelectBrush);
}

void TGRenderer::SetFont(const TGFont* font)
{
    if (font == nullptr) {
        font_.Define("Arial", clWhite, clBlack, 9, guPixel, 0, 0, 255);
    } else if (font->ChangeStamp() != font_.ChangeStamp() || font->ChangeStamp() == 0) {
        font_.CopyWithStamp(*font);
    } else {
        return;
    }
    AttributeChanged(kSelectFont);
}

void TGRenderer::ResetAttributes()
{
    alpha_ = 255;
    SetBrush(nullptr);
    SetFont(nullptr);
    SetPen(nullptr);
}

// A cleared bit always needs realising. A set bit still needs it for a pen or font sized in ground
// units when the zoom has moved since it was realised, as its pixel size has changed; a brush
// stays realised.
bool TGRenderer::NeedsRealize(std::uint8_t bit) const
{
    if ((selectedFlags_ & bit) == 0)
        return true;
    // Ground units change their pixel size with the zoom.
    if (bit == kSelectPen)
        return pen_.WidthUnit() != guPixel && penZoom_ != GetZoom();
    if (bit == kSelectFont)
        return font_.SizeUnit() != guPixel && fontZoom_ != GetZoom();
    return false;
}

void TGRenderer::SelectAttributes(std::uint8_t flags)
{
    // Bits are realised in the order font, pen, brush, whatever order the caller's flags suggest.
    for (const std::uint8_t bit : {kSelectFont, kSelectPen, kSelectBrush}) {
        if ((flags & bit) == 0 || !NeedsRealize(bit))
            continue;
        Realize(bit);
        // The zoom at realisation is remembered so NeedsRealize can tell when a ground-unit size
        // has gone stale.
        if (bit == kSelectPen)
            penZoom_ = GetZoom();
        if (bit == kSelectFont)
            fontZoom_ = GetZoom();
        selectedFlags_ = static_cast<std::uint8_t>(selectedFlags_ | bit);
    }
}

// --- chains -------------------------------------------------------------------------------

void TGRenderer::GrowPointBuffer(std::size_t count)
{
    // Doubling keeps repeated SetPoint calls cheap over time; count wins when it is larger.
    // Existing points are kept.
    pointBuffer_.resize(std::max(count, pointBuffer_.size() * 2));
}

void TGRenderer::SetClipMargin(int margin)
{
    const std::int64_t m = margin;
    clipWindowMargin_ = margin;
    // The sums are 64-bit so width_ + margin cannot overflow, and each edge is saturated to 32
    // bits. Width 800, height 600 and margin 2 give the window -2,-2 to 802,602.
    clipWindow_ = {SaturateToInt32(-m), SaturateToInt32(-m), SaturateToInt32(width_ + m), SaturateToInt32(height_ + m)};
}

std::size_t TGRenderer::ClipPoly(std::size_t count, bool closed, int margin)
{
    // The window margin is twice the caller's, or 2 for 0, the same rule as UseClipMargin and
    // AddLine. The count is capped to the buffer size.
    SetClipMargin(margin == 0 ? 2 : SaturateToInt32(std::int64_t{2} * margin));
    count = std::min(count, pointBuffer_.size());
    return clipper_.Clip(std::span<const TPoint>(pointBuffer_.data(), count), closed, clipWindow_, clipBuffer_);
}

void TGRenderer::BeginPolyPoly(bool closed)
{
    // Open chains following open chains while held stay collected; anything else draws the
    // previous batch first, so closed and open chains never share a PolyPolygon call.
    const bool addsToHeld = holdOpenChains_ && !closed && !chainsClosed_;
    if (collectedChains_ != 0 && !addsToHeld)
        DrawChains();
    chainsClosed_ = closed;
}

void TGRenderer::UseClipMargin(int margin)
{
    const int windowMargin = margin == 0 ? 2 : SaturateToInt32(std::int64_t{2} * margin);
    // Remaking only on a change keeps clipWindowMargin_ matching the window, which AddLine
    // compares against for its fast path.
    if (windowMargin != clipWindowMargin_)
        SetClipMargin(windowMargin);
}

void TGRenderer::AddPoly(std::size_t count, int margin)
{
    // Fewer than two points make no chain; exactly two take the line path, which may skip the
    // clipper.
    if (count < 2)
        return;
    count = std::min(count, pointBuffer_.size());
    if (count == 2) {
        AddLine(pointBuffer_[0], pointBuffer_[1], margin);
        return;
    }
    UseClipMargin(margin);
    ClipIntoChains(count);
}

void TGRenderer::AddClippedLine(TPoint from, TPoint to, int margin)
{
    UseClipMargin(margin);
    // Closed chains always go through the clipper, which appends them straight into the collected
    // arrays.
    if (!chainsClosed_ && InClipWindow(from) && InClipWindow(to)) {
        // The commonest chain, a line, taken as the clipper takes it when both ends lie in the
        // window: as it is, unless its ends meet.
        if (from != to)
            AppendLine(from, to);
        return;
    }
    // The point buffer always holds two points at least.
    pointBuffer_[0] = from;
    pointBuffer_[1] = to;
    ClipIntoChains(2);
}

namespace {

// Room for `more` values after the first `used` of `values`, made by doubling the array's size
// (within the room it already has, first), so that sizing it ahead costs little per value.
template <class T>
void MakeRoom(std::vector<T>& values, std::size_t used, std::size_t more)
{
    // Growth goes first to the capacity already allocated, at most double the size, so resize does
    // not reallocate; only when that is short does it go to used + more. Size 10, capacity 16,
    // used 9 and 2 more resize to 16.
    if (used + more > values.size())
        values.resize(std::max(used + more, std::min(values.capacity(), 2 * values.size())));
}

}  // namespace

void TGRenderer::MakeRoomForLine()
{
    MakeRoom(chains_.Points, collectedPoints_, 2);
    MakeRoom(chains_.Counts, collectedChains_, 1);
}

void TGRenderer::AddLines(std::span<const TPoint> points, std::span<const std::size_t> starts, int margin)
{
    UseClipMargin(margin);
    // Closed chains cannot use the in-place path, so each line goes through AddClippedLine on its
    // own.
    if (chainsClosed_) {
        for (const std::size_t start : starts)
            AddClippedLine(points[start], points[start + 1], margin);
        return;
    }
    // The lines within the window are written in place through locals, which the stores cannot
    // alias; one that needs the clipper goes through it with the counts written back.
    const TRect window = clipWindow_;
    const auto inWindow = [&window](TPoint point) {
        return point.X >= window.Left && point.X <= window.Right && point.Y >= window.Top && point.Y <= window.Bottom;
    };
    for (std::size_t k = 0; k < starts.size();) {
        // Room for every remaining line is made once, so the inner loop writes without checks; the
        // data pointers are taken afterwards because resize may move the arrays.
        MakeRoom(chains_.Points, collectedPoints_, 2 * (starts.size() - k));
        MakeRoom(chains_.Counts, collectedChains_, starts.size() - k);
        TPoint* const out = chains_.Points.data();
        int* const counts = chains_.Counts.data();
        std::size_t collectedPoints = collectedPoints_;
        std::size_t collectedChains = collectedChains_;
        for (; k < starts.size(); ++k) {
            const TPoint from = points[starts[k]];
            const TPoint to = points[starts[k] + 1];
            // The first line not wholly inside the window stops the fast loop.
            if (!inWindow(from) || !inWindow(to))
                break;
            // As the clipper takes a line within the window: as it is, unless its ends meet.
            if (from == to)
                continue;
            out[collectedPoints] = from;
            out[collectedPoints + 1] = to;
            counts[collectedChains] = 2;
            collectedPoints += 2;
            ++collectedChains;
        }
        // Counts are stored back before ClipIntoChains, which works on the members.
        collectedPoints_ = collectedPoints;
        collectedChains_ = collectedChains;
        if (k == starts.size())
            break;
        // The line that left the window is clipped alone; the outer loop then makes room again, as
        // ClipIntoChains may have changed the arrays' sizes.
        pointBuffer_[0] = points[starts[k]];
        pointBuffer_[1] = points[starts[k] + 1];
        ClipIntoChains(2);
        ++k;
    }
}

void TGRenderer::ClipIntoChains(std::size_t count)
{
    const std::span<const TPoint> chain(pointBuffer_.data(), count);
    if (chainsClosed_) {
        // Straight into the collected chains, cut to what is collected first: room made for
        // lines that were then not kept may lie after it.
        TrimCollected();
        const std::size_t clipped = clipper_.ClipAppend(chain, true, clipWindow_, chains_.Points, 2);
        // A count is added only for a result of two points or more.
        if (clipped >= 2)
            chains_.Counts.push_back(static_cast<int>(clipped));
        // After the trim and append the arrays hold exactly the collected chains, so their sizes
        // are the new counts.
        collectedPoints_ = chains_.Points.size();
        collectedChains_ = chains_.Counts.size();
        return;
    }
    // Open chains go among lines written in place, after what is collected.
    const std::size_t clipped = clipper_.Clip(chain, false, clipWindow_, clipBuffer_);
    if (clipped < 2)
        return;
    MakeRoom(chains_.Points, collectedPoints_, clipped);
    MakeRoom(chains_.Counts, collectedChains_, 1);
    std::copy_n(clipBuffer_.begin(), clipped, chains_.Points.begin() + static_cast<std::ptrdiff_t>(collectedPoints_));
    chains_.Counts[collectedChains_] = static_cast<int>(clipped);
    collectedPoints_ += clipped;
    ++collectedChains_;
}

void TGRenderer::TrimCollected()
{
    // Drops the room made ahead past the collected values.
    chains_.Points.resize(collectedPoints_);
    chains_.Counts.resize(collectedChains_);
}

void TGRenderer::EndPolyPoly()
{
    // Held open chains wait for the next object; an attribute change or HoldOpenChains(false)
    // draws them.
    if (holdOpenChains_ && !chainsClosed_)
        return;
    DrawChains();
}

void TGRenderer::DrawChains()
{
    if (collectedChains_ == 0)
        return;
    // PolyPolygon gets arrays holding only the collected chains, with no room past them.
    TrimCollected();
    const TGWideVectorStateGuard cleanVectorState;
    try {
        PolyPolygon(chains_, chainsClosed_);
    } catch (...) {
        // One object that cannot be drawn must not stop the rest of the map.
        LogCaughtError("An object is not drawn");
    }
    // The chains are forgotten even when drawing threw, so a failed batch is not drawn again with
    // the next object.
    chains_.Clear();
    collectedPoints_ = 0;
    collectedChains_ = 0;
}

void TGRenderer::DrawPoly(std::span<const TPoint> points, bool closed)
{
    BeginPolyPoly(closed);
    EnsurePointCapacity(points.size());
    std::copy(points.begin(), points.end(), pointBuffer_.begin());
    // Margin 1 gives a clip window 2 pixels beyond the viewport.
    AddPoly(points.size(), 1);
    EndPolyPoly();
}

bool TGRenderer::PolyVisible(std::span<const TPoint> points) const
{
    if (points.size() < 2)
        return false;
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
    // The tests are strict, so a box that only touches an edge, such as maxX at 0, counts as
    // visible.
    return !(maxX->X < 0 || minX->X > width_ || maxY->Y < 0 || minY->Y > height_);
}

// --- titles -------------------------------------------------------------------------------

TRect TGRenderer::TitleRect(int x, int y, std::string_view text, TGTitleAlignment alignment, int offset)
{
    // The font is realised first so MeasureText measures with it.
    SelectAttributes(kSelectFont);
    const TGTextExtent extent = MeasureText(text);
    const std::int64_t w = extent.Width;
    const std::int64_t h = extent.Height;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    // A 40 by 12 title at (100, 50) with taTopRight and offset 4 gets dx 4 and dy -16, so its box
    // runs from 104,34 to 144,46. taNone puts the top-left corner at (x, y).
    const std::int64_t centre = -(w / 2);
    const std::int64_t middle = -(h / 2);
    switch (alignment) {
    case taNone: break;
    case taCenter: dx = centre; dy = middle; break;
    case taLeft: dx = -offset - w; dy = middle; break;
    case taRight: dx = offset; dy = middle; break;
    case taTopLeft: dx = -offset - w; dy = -h - offset; break;
    case taTop: dx = centre; dy = -h - offset; break;
    case taTopRight: dx = offset; dy = -h - offset; break;
    case taBottomLeft: dx = -offset - w; dy = offset; break;
    case taBottom: dx = centre; dy = offset; break;
    case taBottomRight: dx = offset; dy = offset; break;
    }
    if (font_.Angle() != 0) {
        // Text turns about its top-left corner; move the box so that it turns about its centre.
        const double angle = -font_.Angle() / 10.0 * std::numbers::pi / 180.0;
        const std::int64_t halfWidth = w / 2;
        const std::int64_t halfHeight = h / 2;
        // For an angle of 900 (sin -1, cos 0) and a 40 by 12 box, r is -20 and t is 6, moving the
        // box 14 right and 26 down.
        const std::int64_t r = RoundToInt32(std::sin(angle) * halfWidth + std::cos(angle) * halfHeight);
        const std::int64_t t = RoundToInt32(halfWidth * std::cos(angle) - std::sin(angle) * halfHeight);
        dx += halfWidth - t;
        dy += halfHeight - r;
    }
    // 64-bit sums, saturated last, keep boxes far off screen from wrapping around.
    const std::int64_t left = std::int64_t{x} + dx;
    const std::int64_t top = std::int64_t{y} + dy;
    return {SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(left + w), SaturateToInt32(top + h)};
}

void TGRenderer::TitleOut(int x, int y, std::string_view text, TGTitleAlignment alignment, int offset)
{
    TextOut(TitleRect(x, y, text, alignment, offset), text);
}

// --- textured triangles -------------------------------------------------------------------

namespace {

// One side of a triangle walked downwards, one row per step.
struct TriangleEdge {
    // x, u and v are the values on the current row and dx, du and dv their change per row; rows
    // counts the rows left before the edge ends, and end is the corner it runs to.
    double x = 0, u = 0, v = 0;
    double dx = 0, du = 0, dv = 0;
    std::int64_t rows = 0;
    int end = 0;

    void Step(std::int64_t count)
    {
        x += dx * static_cast<double>(count);
        u += du * static_cast<double>(count);
        v += dv * static_cast<double>(count);
        rows -= count;
    }
};

struct Corner {
    double x, y, u, v;
};

TriangleEdge MakeEdge(const Corner (&corners)[3], int from, int to)
{
    const Corner& a = corners[from];
    const Corner& b = corners[to];
    TriangleEdge edge;
    edge.x = a.x;
    edge.u = a.u;
    edge.v = a.v;
    // Rows are truncated; an edge of zero or fewer rows keeps zero increments and is spent at
    // once.
    edge.rows = static_cast<std::int64_t>(b.y - a.y);
    edge.end = to;
    if (edge.rows > 0) {
        const double rows = static_cast<double>(edge.rows);
        edge.dx = (b.x - a.x) / rows;
        edge.du = (b.u - a.u) / rows;
        edge.dv = (b.v - a.v) / rows;
    }
    return edge;
}

int TruncateToInt(double value)
{
    // The negated comparisons send NaN to INT32_MIN; values out of range saturate rather than
    // being converted.
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int>(value);
}

}  // namespace

void TGRenderer::TextureTriangle(const TGTriangle& texturePoints, const TGTriangle& screenPoints,
                                 const TGBitmap& bitmap)
{
    const TPoint screen[] = {{screenPoints.X1, screenPoints.Y1},
                             {screenPoints.X2, screenPoints.Y2},
                             {screenPoints.X3, screenPoints.Y3}};
    std::copy(std::begin(screen), std::end(screen), pointBuffer_.begin());
    if (!PolyVisible(screen))
        return;
    const Corner corners[] = {
        {double(screenPoints.X1), double(screenPoints.Y1), double(texturePoints.X1), double(texturePoints.Y1)},
        {double(screenPoints.X2), double(screenPoints.Y2), double(texturePoints.X2), double(texturePoints.Y2)},
        {double(screenPoints.X3), double(screenPoints.Y3), double(texturePoints.X3), double(texturePoints.Y3)}};
    // The walk starts at the topmost corner, with the two edges leaving it for the other two
    // corners.
    int top = 0;
    for (int i = 1; i < 3; ++i)
        if (corners[i].y < corners[top].y)
            top = i;
    TriangleEdge first = MakeEdge(corners, top, (top + 1) % 3);
    TriangleEdge second = MakeEdge(corners, top, (top + 2) % 3);
    std::int64_t y = static_cast<std::int64_t>(corners[top].y);
    for (int switches = 0;;) {
        // Rows above the picture are skipped in one step, rows below end the walk: the loop
        // never runs longer than the picture is high, however far the corners lie.
        if (y < 0) {
            // The skip never passes the end of either edge, so the edge switch below can still
            // follow.
            const std::int64_t skip = std::min({-y, first.rows, second.rows});
            first.Step(skip);
            second.Step(skip);
            y += skip;
        }
        while (first.rows > 0 && second.rows > 0 && y < height_) {
            // Rows still above the picture, after a skip stopped at an edge's end, are stepped
            // without drawing.
            if (y >= 0)
                TextureScanLine(static_cast<int>(y), TruncateToInt(first.x), TruncateToInt(second.x), first.u,
                                second.u, first.v, second.v, bitmap);
            first.Step(1);
            second.Step(1);
            ++y;
        }
        // The walk ends at the bottom of the picture or after the rows of the second switch; each
        // switch replaces the spent edge with the one from its end corner to the other edge's end.
        if (y >= height_ || switches == 2)
            return;
        // The side that ran out continues along the third side of the triangle.
        if (first.rows <= 0)
            first = MakeEdge(corners, first.end, second.end);
        else
            second = MakeEdge(corners, second.end, first.end);
        ++switches;
    }
}

// The base draws no textures; renderers that draw them override this.
void TGRenderer::TextureScanLine(int, int, int, double, double, double, double, const TGBitmap&) {}

void TGRenderer::CopyBitmap(int x, int y, const TGBitmap& bitmap)
{
    // right is 64-bit so x plus the width cannot overflow; nothing is drawn when the bitmap lies
    // wholly left or right of the picture.
    const std::int64_t right = std::int64_t{x} + bitmap.Width();
    if (bitmap.Empty() || x >= width_ || right <= 0)
        return;
    // first and last bound the bitmap rows inside the picture: with y -5 drawing starts at row 5;
    // with y 590, height 600 and a 20-row bitmap, rows 0 to 9 are drawn.
    const auto first = static_cast<int>(std::clamp<std::int64_t>(-std::int64_t{y}, 0, bitmap.Height()));
    const auto last = static_cast<int>(std::min<std::int64_t>(bitmap.Height(), std::int64_t{height_} - y));
    // Spans cut to the picture keep one texture column a pixel.
    const int left = std::max(x, 0);
    const auto end = static_cast<int>(std::min<std::int64_t>(right, width_));
    // The texture starts where the span was cut: with x -3, the first pixel drawn takes texture
    // column 3.
    const auto u1 = static_cast<double>(std::int64_t{left} - x);
    const auto u2 = static_cast<double>(std::int64_t{end} - x);
    for (int row = first; row < last; ++row)
        TextureScanLine(y + row, left, end, u1, u2, row, row, bitmap);
}

}  // namespace orvane::engine
