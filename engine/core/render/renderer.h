#pragma once

// TGRenderer: the abstract drawing surface of a globe. Callers set the current pen, brush and
// font, project points into the point buffer, and ask for polygons, polylines, ellipses,
// rectangles, pixels, text and textured triangles. The base clips every chain to the viewport,
// converts lengths in units of measure to device pixels, places titles by alignment and walks
// textured triangles row by row; concrete renderers supply the pixels.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/root.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/geometry/units.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/render/poly_clipper.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

// The DPI that pixel sizes are given in. Screens count as 96 DPI whatever the desktop says, so
// one pixel of a pen is one logical pixel everywhere and printed sizes never depend on the
// user's screen.
inline constexpr int kScreenDPI = 96;

// Bits of SelectedFlags: which attributes are realised on the canvas.
inline constexpr std::uint8_t kSelectFont = 2;
inline constexpr std::uint8_t kSelectPen = 4;
inline constexpr std::uint8_t kSelectBrush = 8;

class TGRenderer : public TGENVPersistent {
public:
    // The point buffers start at this size and grow on demand.
    static constexpr std::size_t kInitialPointBufferSize = 262'144;

    TGRenderer();
    ~TGRenderer() override = default;
    TGRenderer(const TGRenderer&) = delete;
    TGRenderer& operator=(const TGRenderer&) = delete;

    // The base saves only "Class" (the name the renderer is made again by) and loads nothing.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element*) override {}

    // A renderer of the same class with this one's settings, for drawing onto another target.
    virtual std::unique_ptr<TGRenderer> Clone() const = 0;

    // Copies the settings of another renderer: opacity, zoom, size, DPI, the five attributes,
    // double buffering and the text height limits.
    virtual void Assign(const TGRenderer& source);

    // --- size, resolution and view ---------------------------------------------------------
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void Resize(int width, int height);
    void SetWidth(int width) { Resize(width, height_); }
    void SetHeight(int height) { Resize(width_, height); }

    int DPI() const { return dpi_; }
    void SetDPI(int dpi);

    // The view's scale, which converts ground units to pixels, and its viewing distance, the
    // default zoom. Whoever draws into the renderer hands them over before each frame; without
    // them only pixel units have a size.
    void SetViewScale(const TGViewScale& scale) { viewScale_ = scale; }
    const TGViewScale& ViewScale() const { return viewScale_; }

    std::int32_t Zoom() const { return zoom_; }
    void SetZoom(std::int32_t zoom) { zoom_ = zoom; }
    // Zoom when set, else the view's viewing distance.
    std::int32_t GetZoom() const;

    bool DoubleBuffer() const { return doubleBuffer_; }
    virtual void SetDoubleBuffer(bool value) { doubleBuffer_ = value; }

    int MinTextHeight() const { return minTextHeight_; }
    int MaxTextHeight() const { return maxTextHeight_; }
    void SetMinTextHeight(int pixels) { minTextHeight_ = pixels; }
    void SetMaxTextHeight(int pixels) { maxTextHeight_ = pixels; }
    int MinTextPixels() const;
    int MaxTextPixels() const;

    // Colour of Clear, which the globe sets to its background.
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor color) { backgroundColor_ = color; }

    // Length in device pixels: pixels scale by DPI / 96, other units by the view's scale
    // (a unit worth less than half a globe unit gives 0).
    std::int32_t UnitsToPixels(std::int32_t value, TGUnitTypes units) const;

    // --- attributes ------------------------------------------------------------------------
    // Makes an attribute current; copies it only when its change stamp differs from the copy's.
    // Null selects the defaults: white solid brush, white 9-pixel "Arial", black 1-pixel pen.
    void SetPen(const TGPen* pen);
    void SetBrush(const TGBrush* brush);
    void SetFont(const TGFont* font);
    // The current attributes; changing one directly makes the next drawing realise it again.
    TGPen& Pen() { return pen_; }
    TGBrush& Brush() { return brush_; }
    TGFont& Font() { return font_; }
    const TGPen& Pen() const { return pen_; }
    const TGBrush& Brush() const { return brush_; }
    const TGFont& Font() const { return font_; }
    TGPen& SelectedPen() { return selectedPen_; }
    TGBrush& SelectedBrush() { return selectedBrush_; }

    std::uint8_t Alpha() const { return alpha_; }
    void SetAlpha(std::uint8_t alpha)
    {
        if (alpha != alpha_)
            FlushHeldChains();
        alpha_ = alpha;
    }

    // Opacity 255 and the default attributes; run at the start of each render.
    virtual void ResetAttributes();
    // Realises those of the font (2), pen (4) and brush (8) that are not realised yet.
    void SelectAttributes(std::uint8_t flags);
    void PrepareCanvas() { SelectAttributes(kSelectFont | kSelectPen | kSelectBrush); }
    std::uint8_t SelectedFlags() const { return selectedFlags_; }

    // --- point buffer and chains -----------------------------------------------------------
    // Where projections write screen points. It grows to hold any index written, so a chain of
    // any length can be drawn.
    std::span<TPoint> PointBuffer() { return pointBuffer_; }
    void SetPoint(std::size_t index, TPoint point)
    {
        if (index >= pointBuffer_.size())
            GrowPointBuffer(index + 1);
        pointBuffer_[index] = point;
    }
    void EnsurePointCapacity(std::size_t count)
    {
        if (count > pointBuffer_.size())
            GrowPointBuffer(count);
    }
    std::span<const TPoint> ClipBuffer() const { return clipBuffer_; }

    // The clipping window: the viewport grown by a margin on every side.
    void SetClipMargin(int margin);
    const TRect& ClipWindow() const { return clipWindow_; }
    // Clips the first `count` points of the point buffer into the clip buffer and returns the
    // number of points there. The window is the viewport grown by twice `margin` (2 for 0).
    std::size_t ClipPoly(std::size_t count, bool closed, int margin);

    void BeginPolyPoly(bool closed);
    // Clips the first `count` points of the point buffer and collects the result as a chain
    // when it has at least two points.
    void AddPoly(std::size_t count, int margin);
    // AddPoly of a chain of two points, given here instead of in the point buffer. A batch of
    // small objects hands most of its chains over as lines within the window: those are taken
    // here, as the clipper would take them (as they are, unless their ends meet).
    void AddLine(TPoint from, TPoint to, int margin)
    {
        const std::int64_t windowMargin = margin == 0 ? 2 : std::int64_t{2} * margin;
        if (chainsClosed_ || windowMargin != clipWindowMargin_ || !InClipWindow(from) || !InClipWindow(to)) {
            AddClippedLine(from, to, margin);
            return;
        }
        if (from != to)
            AppendLine(from, to);
    }
    // AddLine of many lines with one margin, line k running from points[starts[k]] to the point
    // after it, with room made once for all of them.
    void AddLines(std::span<const TPoint> points, std::span<const std::size_t> starts, int margin);
    // Draws the collected chains with the current attributes and forgets them; while open
    // chains are held, open chains stay collected.
    void EndPolyPoly();
    bool ChainsClosed() const { return chainsClosed_; }
    // While held, the open chains of many objects drawn one after another with the same
    // attributes are collected and drawn in one poly-polyline: the pixels are those of drawing
    // each object on its own (polylines never join), without the cost of a drawing call for
    // each. A change of pen, brush or opacity draws what was collected first; releasing draws
    // the rest. The caller releases before anything else is drawn.
    void HoldOpenChains(bool hold)
    {
        if (!hold)
            FlushHeldChains();
        holdOpenChains_ = hold;
    }
    void DrawPoly(std::span<const TPoint> points, bool closed);

    // False for fewer than two points, or when their bounding box lies wholly beyond one edge
    // of the viewport.
    bool PolyVisible(std::span<const TPoint> points) const;

    // --- shapes, pixels and text -----------------------------------------------------------
    virtual void Clear() = 0;
    virtual void Ellipse(const TRect& rect) = 0;
    virtual void Rectangle(const TRect& rect) = 0;
    virtual void SetPixel(int x, int y, TColor color, std::uint8_t alpha) = 0;
    virtual void TextOut(const TRect& rect, std::string_view text) = 0;
    // Width of the widest line and height of all lines, with the current font on this device.
    virtual TGTextExtent MeasureText(std::string_view text) = 0;
    // Between the two only text is drawn (SetFont and TextOut). A renderer may hold the text
    // back and draw it, in the same order and with the same pixels, at the latest at the end.
    virtual void BeginTextBatch() {}
    virtual void EndTextBatch() {}

    // The rectangle a title takes when placed by alignment about (x, y), `offset` pixels away.
    // Renderers that draw text larger than its font says measure it that large here.
    virtual TRect TitleRect(int x, int y, std::string_view text, TGTitleAlignment alignment, int offset);
    void TitleOut(int x, int y, std::string_view text, TGTitleAlignment alignment, int offset);

    // Maps a triangle of a texture onto a triangle of the screen, row by row.
    void TextureTriangle(const TGTriangle& texturePoints, const TGTriangle& screenPoints, const TGBitmap& bitmap);
    virtual void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                                 const TGBitmap& bitmap);
    // Copies a bitmap pixel for pixel with its top-left corner at (x, y), one texture span a row,
    // so every renderer that draws textures draws it; the bitmap's transparent colour and
    // opacity apply as they do to textures.
    void CopyBitmap(int x, int y, const TGBitmap& bitmap);

protected:
    // Draws chains as polygons (closed) or polylines with the current attributes.
    virtual void PolyPolygon(const TGChainList& chains, bool closed) = 0;
    // Realises one attribute on the drawing surface (kSelectFont, kSelectPen or kSelectBrush).
    virtual void Realize(std::uint8_t attribute) = 0;

private:
    void GrowPointBuffer(std::size_t count);
    void DrawChains();
    void FlushHeldChains()
    {
        if (holdOpenChains_ && collectedChains_ != 0)
            DrawChains();
    }
    // Makes the clip window of AddPoly's margin, unless it is made already.
    void UseClipMargin(int margin);
    // Clips the first `count` points of the point buffer into the collected chains.
    void ClipIntoChains(std::size_t count);
    // AddLine of a line that the window does not hold whole, or with another margin.
    void AddClippedLine(TPoint from, TPoint to, int margin);
    // The window includes its right and bottom edges, as for the clipper.
    bool InClipWindow(TPoint point) const
    {
        return point.X >= clipWindow_.Left && point.X <= clipWindow_.Right && point.Y >= clipWindow_.Top &&
               point.Y <= clipWindow_.Bottom;
    }
    // Collects a line as it is, written in place (see collectedPoints_).
    void AppendLine(TPoint from, TPoint to)
    {
        if (collectedPoints_ + 2 > chains_.Points.size() || collectedChains_ == chains_.Counts.size()) [[unlikely]]
            MakeRoomForLine();
        TPoint* points = chains_.Points.data() + collectedPoints_;
        points[0] = from;
        points[1] = to;
        chains_.Counts[collectedChains_] = 2;
        collectedPoints_ += 2;
        ++collectedChains_;
    }
    // Kept out of AppendLine, which otherwise saves and restores the registers this needs for
    // every line.
    [[gnu::noinline]] void MakeRoomForLine();
    // Cuts chains_'s arrays back to what is collected.
    void TrimCollected();
    void AttributeChanged(std::uint8_t bit) { selectedFlags_ = static_cast<std::uint8_t>(selectedFlags_ & ~bit); }
    bool NeedsRealize(std::uint8_t bit) const;

    int width_ = 0;
    int height_ = 0;
    std::int32_t zoom_ = 0;
    int dpi_ = kScreenDPI;
    bool doubleBuffer_ = true;
    int minTextHeight_ = 5;
    int maxTextHeight_ = 50;
    TColor backgroundColor_ = clWhite;
    TGViewScale viewScale_;

    std::uint8_t selectedFlags_ = 0;
    std::int32_t penZoom_ = 0;
    std::int32_t fontZoom_ = 0;
    TGBrush brush_;
    TGFont font_;
    TGPen pen_;
    TGBrush selectedBrush_;
    TGPen selectedPen_;
    std::uint8_t alpha_ = 255;

    TRect clipWindow_;
    // The margin clipWindow_ was made with (SetClipMargin's argument), so that chain after chain
    // clipped with the same margin does not make it again.
    int clipWindowMargin_ = 0;
    std::vector<TPoint> pointBuffer_;
    std::vector<TPoint> clipBuffer_;
    TGPolyClipper clipper_;
    // The collected chains are the first collectedPoints_ points and collectedChains_ counts of
    // chains_: lines are written into arrays sized ahead, without a size check for each value
    // appended. Everything else that touches chains_ trims them first.
    TGChainList chains_;
    std::size_t collectedPoints_ = 0;
    std::size_t collectedChains_ = 0;
    bool chainsClosed_ = false;
    bool holdOpenChains_ = false;
};

}  // namespace orvane::engine
