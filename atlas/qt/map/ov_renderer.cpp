#include "atlas/qt/map/ov_renderer.h"

#include <QPainter>
#include <array>

#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"

namespace orvane::atlas {
namespace {

// Ellipses up to this size are drawn from pictures.
constexpr int kLargestSprite = 64;

void AppendNumber(std::string& key, std::int64_t value)
{
    key += std::to_string(value);
    key += '|';
}

// Scales the current font's size for its lifetime.
class ScaledFontSize {
public:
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
    const ScaledFontSize scaled(*this, scale_);
    engine::TGFont& font = Font();
    const engine::TGFontStyles style = font.Style();
    if (engine::HasFontStyle(style, engine::gfsHalo)) {
        font.SetStyle(static_cast<engine::TGFontStyles>(style & ~engine::FontStyleBit(engine::gfsHalo)));
        const int a = ScaledPixels(1, scale_);
        if (a > 0) {
            const engine::TColor color = font.Color();
            font.SetColor(font.BkColor());
            const std::array<engine::TPoint, 8> offsets{
                {{-a, 0}, {-a, -a}, {a, 0}, {a, -a}, {-a, a}, {a, a}, {0, -a}, {0, a}}};
            for (const engine::TPoint& offset : offsets)
                TGRenderer32::TextOut({rect.Left + offset.X, rect.Top + offset.Y, rect.Right + offset.X,
                                       rect.Bottom + offset.Y},
                                      text);
            font.SetColor(color);
        }
    }
    TGRenderer32::TextOut(rect, text);
    font.SetStyle(style);
}

engine::TRect TOVRenderer::TitleRect(int x, int y, std::string_view text, engine::TGTitleAlignment alignment, int offset)
{
    const ScaledFontSize scaled(*this, scale_);
    return TGRenderer32::TitleRect(x, y, text, alignment, offset);
}

}  // namespace orvane::atlas

namespace orvane::atlas {

const QImage* TOVRenderer::EllipseSprite(int width, int height)
{
    const engine::TGPen& pen = Pen();
    const engine::TGBrush& brush = Brush();
    if (!DrawingToBuffer() || width <= 0 || height <= 0 || width > kLargestSprite || height > kLargestSprite ||
        (pen.Style() != engine::gpsSolid && pen.Style() != engine::gpsClear) ||
        (brush.Style() != engine::gbsSolid && brush.Style() != engine::gbsClear))
        return nullptr;
    const int penPixels = UnitsToPixels(pen.Width(), pen.WidthUnit());
    if (penPixels > kLargestSprite)
        return nullptr;
    // As the engine realises them: an opaque background mode changes how Qt rasterises shapes.
    const bool opaque = brush.Style() != engine::gbsClear && brush.BkColor() != brush.Color();
    std::string key;
    for (const std::int64_t value : {std::int64_t{width}, std::int64_t{height}, std::int64_t{pen.Style()},
                                     std::int64_t{pen.Color()}, std::int64_t{penPixels}, std::int64_t{brush.Style()},
                                     std::int64_t{brush.Color()}, std::int64_t{opaque}, std::int64_t{brush.BkColor()}})
        AppendNumber(key, value);
    if (const auto found = sprites_.find(key); found != sprites_.end())
        return &found->second;
    if (sprites_.size() >= kMaxSprites)
        sprites_.clear();
    // The same painter calls as the engine's ellipse, on a transparent picture with room for the
    // pen all round; aliased drawing at a whole-pixel offset gives the same pixels anywhere.
    const int margin = penPixels + 1;
    QImage sprite(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(engine::RealizePen(pen, penPixels));
        painter.setBrush(engine::RealizeBrush(brush, opaque));
        painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(QBrush(engine::ToQColor(brush.BkColor())));
        painter.drawEllipse(QRect(margin, margin, width - 1, height - 1));
    }
    return &sprites_.emplace(std::move(key), std::move(sprite)).first->second;
}

void TOVRenderer::Ellipse(const engine::TRect& rect)
{
    const engine::TRect normal = engine::NormalizeRect(rect);
    const QImage* sprite = EllipseSprite(normal.Right - normal.Left, normal.Bottom - normal.Top);
    if (!sprite) {
        TGRenderer32::Ellipse(rect);
        return;
    }
    const int margin = (sprite->width() - (normal.Right - normal.Left)) / 2;
    Painter().drawImage(normal.Left - margin, normal.Top - margin, *sprite);
}

engine::TGTextExtent TOVRenderer::MeasureText(std::string_view text)
{
    const engine::TGFont& font = Font();
    if (!DrawingToBuffer())
        return TGRenderer32::MeasureText(text);
    // What the width depends on: the face, the height the font is realised at, the styles that
    // change the letters, and the resolution.
    std::string key = font.Name();
    key += '|';
    for (const std::int64_t value :
         {std::int64_t{UnitsToPixels(font.Size(), font.SizeUnit())}, std::int64_t{MaxTextPixels()},
          std::int64_t{MaxTextHeight()}, std::int64_t{font.Style() & (engine::FontStyleBit(engine::gfsBold) |
                                                                      engine::FontStyleBit(engine::gfsItalic))},
          std::int64_t{font.Angle()}, std::int64_t{DPI()}})
        AppendNumber(key, value);
    key += text;
    if (const auto found = measures_.find(key); found != measures_.end())
        return found->second;
    if (measures_.size() >= kMaxMeasures)
        measures_.clear();
    const engine::TGTextExtent extent = TGRenderer32::MeasureText(text);
    measures_.emplace(std::move(key), extent);
    return extent;
}

}  // namespace orvane::atlas
