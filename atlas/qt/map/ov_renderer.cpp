/*
 * Adds scaling, outlined text and two caches to the engine's 32-bit renderer. Ellipse asks
 * EllipseSprite for a picture keyed by size, pen and brush. A solid picture is copied run by run
 * into the painter's own image by CopySprite; any other picture is drawn by the painter, and with
 * no picture at all the engine draws the ellipse. MeasureText looks up the current font's table
 * from MeasuresOfFont. Both caches work only while DrawingToBuffer() holds, and each is emptied
 * whole when it fills.
 */
#include "atlas/qt/map/ov_renderer.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"

namespace orvane::atlas {
namespace {

// Ellipses up to this size are drawn from pictures.
constexpr int kLargestSprite = 64;

// Scales the current font's size for its lifetime.
class ScaledFontSize {
public:
    // Keeps a reference to the font and its unscaled size so that the destructor can restore it on
    // every return path of TextOut and TitleRect; copying is deleted so the size is restored
    // exactly once.
    ScaledFontSize(engine::TGRenderer& renderer, float scale)
        : font_(renderer.Font()), size_(font_.Size())
    {
        font_.SetSize(ScaledPixels(size_, scale));
    }
    ~ScaledFontSize() { font_.SetSize(size_); }
    ScaledFontSize(const ScaledFontSize&) = delete;
    ScaledFontSize& operator=(const ScaledFontSize&) = delete;

private:
    engine::TGFont& font_;
    std::int32_t size_;
};

}  // namespace

// The copy goes through Assign, so the print scale travels with the engine's settings; an engine
// renderer passed to Assign leaves scale_ as it was.
std::unique_ptr<engine::TGRenderer> TOVRenderer::Clone() const
{
    auto copy = std::make_unique<TOVRenderer>();
    copy->Assign(*this);
    return copy;
}

void TOVRenderer::Assign(const engine::TGRenderer& source)
{
    if (const auto* own = dynamic_cast<const TOVRenderer*>(&source))
        scale_ = own->scale_;
    TGRenderer32::Assign(source);
}

void TOVRenderer::TextOut(const engine::TRect& rect, std::string_view text)
{
    // Lives until the function returns, so both branches draw at the scaled size; in the plain
    // branch the style is restored first and the size afterwards.
    const ScaledFontSize scaled(*this, scale_);
    // The halo's offset in pixels: at scale 1 it is 1; at a scale small enough to round it to 0,
    // the plain branch draws the text.
    const int a = ScaledPixels(1, scale_);
    if (!engine::HasFontStyle(Font().Style(), engine::gfsHalo) || a <= 0) {
        // The engine's own halo is not this one: the style is left out while the text is drawn.
        engine::TGFont& font = Font();
        const engine::TGFontStyles style = font.Style();
        font.SetStyle(static_cast<engine::TGFontStyles>(style & ~engine::FontStyleBit(engine::gfsHalo)));
        TGRenderer32::TextOut(rect, text);
        font.SetStyle(style);
        return;
    }
    // The four sides and four corners at distance a: with a = 2 the copies lie at (-2,0), (-2,-2),
    // (2,0), (2,-2), (-2,2), (2,2), (0,-2) and (0,2), a ring 2 pixels wide around the glyphs.
    const std::array<engine::TPoint, 8> offsets{{{-a, 0}, {-a, -a}, {a, 0}, {a, -a}, {-a, a}, {a, a}, {0, -a}, {0, a}}};
    TextOutWithCopies(rect, text, offsets, Font().BkColor());
}

// Label placement uses this rectangle, so it is measured at the same scaled size that TextOut
// draws at.
engine::TRect TOVRenderer::TitleRect(int x, int y, std::string_view text, engine::TGTitleAlignment alignment, int offset)
{
    const ScaledFontSize scaled(*this, scale_);
    return TGRenderer32::TitleRect(x, y, text, alignment, offset);
}

}  // namespace orvane::atlas

namespace orvane::atlas {

// Multiplies and xors value by value, so order matters: a 20x10 ellipse and a 10x20 ellipse hash
// differently.
std::size_t TOVRenderer::SpriteKeyHash::operator()(const SpriteKey& key) const
{
    std::size_t hash = 0;
    for (const std::int64_t value : key)
        hash = hash * 1000003u ^ std::hash<std::int64_t>{}(value);
    return hash;
}

const TOVRenderer::Sprite* TOVRenderer::EllipseSprite(int width, int height)
{
    const engine::TGPen& pen = Pen();
    const engine::TGBrush& brush = Brush();
    // Only shapes from 1 to 64 pixels each way, with solid or clear pens and brushes, are kept,
    // and only while drawing into the renderer's own buffer.
    if (!DrawingToBuffer() || width <= 0 || height <= 0 || width > kLargestSprite || height > kLargestSprite ||
        (pen.Style() != engine::gpsSolid && pen.Style() != engine::gpsClear) ||
        (brush.Style() != engine::gbsSolid && brush.Style() != engine::gbsClear))
        return nullptr;
    // The pen's width is resolved to pixels, so pens given in different units but with the same
    // pixel width share one picture.
    const int penPixels = UnitsToPixels(pen.Width(), pen.WidthUnit());
    if (penPixels > kLargestSprite)
        return nullptr;
    // As the engine realises them: an opaque background mode changes how Qt rasterises shapes.
    const bool opaque = brush.Style() != engine::gbsClear && brush.BkColor() != brush.Color();
    const SpriteKey key{width,         height,       std::int64_t{pen.Style()},   std::int64_t{pen.Color()},
                        penPixels,     brush.Style(), std::int64_t{brush.Color()}, std::int64_t{opaque},
                        std::int64_t{brush.BkColor()}};
    // The pointer stays valid only until the next call, because a full cache is cleared below;
    // Ellipse uses it at once.
    if (const auto found = sprites_.find(key); found != sprites_.end())
        return &found->second;
    // Once 256 styles are kept, the next new one empties the whole cache instead of evicting a
    // single entry.
    if (sprites_.size() >= kMaxSprites)
        sprites_.clear();
    // The same painter calls as the engine's ellipse, on a transparent picture with room for the
    // pen all round; aliased drawing at a whole-pixel offset gives the same pixels anywhere.
    const int margin = penPixels + 1;
    Sprite sprite;
    sprite.Picture = QImage(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    sprite.Picture.fill(Qt::transparent);
    {
        QPainter painter(&sprite.Picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(engine::RealizePen(pen, penPixels));
        painter.setBrush(engine::RealizeBrush(brush, opaque));
        painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(QBrush(engine::ToQColor(brush.BkColor())));
        painter.drawEllipse(QRect(margin, margin, width - 1, height - 1));
    }
    sprite.Solid = true;
    for (int y = 0; y < sprite.Picture.height() && sprite.Solid; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(sprite.Picture.constScanLine(y));
        for (int x = 0; x < sprite.Picture.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha != 0 && alpha != 255) {
                sprite.Solid = false;
                break;
            }
            if (alpha == 0)
                continue;
            // Adjacent covered pixels on one row extend the last run: pixels 5, 6 and 7 of row 3
            // give {3,5,6}, then Past 7, then {3,5,8}.
            if (!sprite.Runs.empty() && sprite.Runs.back().Row == y && sprite.Runs.back().Past == x)
                sprite.Runs.back().Past = x + 1;
            else
                sprite.Runs.push_back({y, x, x + 1});
        }
    }
    // A picture with any partly transparent pixel keeps no runs; the painter blends it whole.
    if (!sprite.Solid)
        sprite.Runs.clear();
    return &sprites_.emplace(key, std::move(sprite)).first->second;
}

bool TOVRenderer::CopySprite(const Sprite& sprite, int x, int y)
{
    if (!sprite.Solid)
        return false;
    QPainter& painter = Painter();
    QPaintDevice* device = painter.device();
    // Any transform, clip, partial opacity or other composition mode would make a plain copy
    // differ from what the painter draws; with SourceOver, a fully opaque source pixel simply
    // replaces the destination.
    if (!device || device->devType() != QInternal::Image || !painter.deviceTransform().isIdentity() ||
        painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* image = static_cast<QImage*>(device);
    // Only an image that shares its pixels with no other copy is written where the painter
    // writes; the formats are those in which a covering pixel is stored as it is.
    if (!image->isDetached() ||
        (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32))
        return false;
    const int width = image->width();
    const int height = image->height();
    // The image is detached: bits() hands out the painter's own pixels without copying them.
    auto* const pixels = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const auto* const picture = sprite.Picture.constBits();
    const qsizetype pictureStride = sprite.Picture.bytesPerLine();
    for (const Sprite::Run& run : sprite.Runs) {
        const int row = y + run.Row;
        // Runs are clipped to the image: with x = -3, a run over columns 1 to 6 gives left 3 and
        // right 6, which writes image columns 0 to 2.
        const int left = std::max(run.First, -x);
        const int right = std::min(run.Past, width - x);
        if (row < 0 || row >= height || left >= right)
            continue;
        const auto* from = reinterpret_cast<const QRgb*>(picture + run.Row * pictureStride);
        // to is shifted by x, so to[column] is image column x + column and lines up with
        // from[column] in the picture.
        auto* to = reinterpret_cast<QRgb*>(pixels + row * stride) + x;
        for (int column = left; column < right; ++column)
            to[column] = from[column];
    }
    return true;
}

void TOVRenderer::Ellipse(const engine::TRect& rect)
{
    // Normalising first gives positive sizes for a rectangle given right to left; the engine
    // fallback still receives the rectangle as passed.
    const engine::TRect normal = engine::NormalizeRect(rect);
    const Sprite* sprite = EllipseSprite(normal.Right - normal.Left, normal.Bottom - normal.Top);
    if (!sprite) {
        TGRenderer32::Ellipse(rect);
        return;
    }
    // Gets the picture's margin back from its width: a 20-pixel-wide ellipse on a 28-pixel picture
    // has a margin of 4, so the picture is placed 4 pixels up and to the left.
    const int margin = (sprite->Picture.width() - (normal.Right - normal.Left)) / 2;
    if (!CopySprite(*sprite, normal.Left - margin, normal.Top - margin))
        Painter().drawImage(normal.Left - margin, normal.Top - margin, sprite->Picture);
}

TOVRenderer::TextExtents& TOVRenderer::MeasuresOfFont()
{
    const engine::TGFont& font = Font();
    // Only bold and italic are keyed, as the style bits that change the letters; the size is
    // resolved to pixels, so equal sizes given in different units share one table.
    const std::array<std::int64_t, 6> values{
        UnitsToPixels(font.Size(), font.SizeUnit()),
        MaxTextPixels(),
        MaxTextHeight(),
        font.Style() & (engine::FontStyleBit(engine::gfsBold) | engine::FontStyleBit(engine::gfsItalic)),
        font.Angle(),
        DPI()};
    for (auto& [known, extents] : measures_)
        if (known.Values == values && known.Name == font.Name())
            return extents;
    // The 17th font clears every table; the count is reset with them because it totals entries
    // across all fonts.
    if (measures_.size() >= kMaxMeasureFonts) {
        measures_.clear();
        measureCount_ = 0;
    }
    measures_.push_back({MeasureFont{font.Name(), values}, {}});
    return measures_.back().second;
}

engine::TGTextExtent TOVRenderer::MeasureText(std::string_view text)
{
    if (!DrawingToBuffer())
        return TGRenderer32::MeasureText(text);
    TextExtents* extents = &MeasuresOfFont();
    // The text hash and equal_to<> look up the string_view directly, without building a string.
    if (const auto found = extents->find(text); found != extents->end())
        return found->second;
    // When 65536 measures are held across all fonts, the tables are emptied but the fonts are
    // kept, so extents still points to the current font's table.
    if (measureCount_ >= kMaxMeasures) {
        for (auto& font : measures_)
            font.second.clear();
        measureCount_ = 0;
    }
    const engine::TGTextExtent extent = TGRenderer32::MeasureText(text);
    extents->emplace(std::string(text), extent);
    ++measureCount_;
    return extent;
}

}  // namespace orvane::atlas
