/*
 * Turns the glyph runs of a text line, painted once per drawing with its own colour, offset and
 * clip, into a list of pixels that gives the painter's result without calling the painter.
 * MaskGlyphs records the grey coverage of each glyph. Make folds the drawings into one entry per
 * touched pixel: either a fixed colour or a chain of blends over whatever the pixel held. It then
 * checks that list against the painter itself over noise. Apply writes the list into an image; a
 * pixel that depends on its background remembers the last background and result, so a repeated
 * background is blended once.
 */
#include "engine/qt/text_picture.h"

#include <QImage>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace orvane::engine {
namespace {

// The painter's blend of an opaque colour into a pixel at a coverage of 1 to 254, channel by
// channel two at a time, rounding as it rounds.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    // Red and blue sit 16 bits apart, so one multiply scales both without their products meeting.
    // Adding the high byte and 0x80 before the shift divides by 255 with rounding. For a channel
    // of 255 at a coverage of 128: 32640 + 127 + 128 = 32895, shifted by 8 gives 128.
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    // Alpha and green take the same steps in their own lanes, and the result is left in the high
    // byte of each lane, where those channels belong.
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & ~0xff00ffu;
    return x | t;
}

// One glyph of the line and the grey coverage it leaves, relative to the line's origin.
struct GlyphMask {
    QRect Box;  // empty for a glyph that covers nothing
    std::vector<std::uint8_t> Coverage;  // row by row over Box

    // Returns zero outside the box, which is every point for a glyph without ink.
    std::uint8_t At(int x, int y) const
    {
        if (!Box.contains(x, y))
            return 0;
        return Coverage[static_cast<std::size_t>(y - Box.top()) * static_cast<std::size_t>(Box.width()) +
                        static_cast<std::size_t>(x - Box.left())];
    }
};

// The coverage of every glyph, each drawn by itself in white on black: the painter's grey
// coverage is then the value of each channel. False when a glyph is drawn in colour fringes or
// reaches past the room it was given.
bool MaskGlyphs(const QList<QGlyphRun>& runs, QPainter::RenderHints hints, std::vector<GlyphMask>& masks)
{
    constexpr int kRoom = 4;  // pixels round a glyph's box searched for its ink
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype count = std::min(glyphs.size(), positions.size());
        for (qsizetype i = 0; i < count; ++i) {
            const QRectF outline = font.boundingRect(glyphs[i]).translated(positions[i]);
            const QRect search(QPoint(static_cast<int>(std::floor(outline.left())) - kRoom,
                                      static_cast<int>(std::floor(outline.top())) - kRoom),
                               QPoint(static_cast<int>(std::ceil(outline.right())) + kRoom,
                                      static_cast<int>(std::ceil(outline.bottom())) + kRoom));
            // A glyph whose search area passes 4096 pixels either way fails the whole picture
            // instead of allocating a huge scratch image.
            if (search.width() > 4096 || search.height() > 4096)
                return false;
            // Drawn at a whole-pixel offset, the glyph covers what it covers at the origin.
            QImage scratch(search.size(), QImage::Format_RGB32);
            scratch.fill(Qt::black);
            {
                QPainter painter(&scratch);
                painter.setRenderHints(hints);
                painter.setPen(Qt::white);
                QGlyphRun one;
                one.setRawFont(font);
                one.setGlyphIndexes({glyphs[i]});
                one.setPositions({positions[i]});
                // Shifting by the search area's top-left corner puts that corner on the scratch
                // image's first pixel.
                painter.drawGlyphRun(QPointF(-search.left(), -search.top()), one);
            }
            int left = scratch.width(), top = scratch.height(), right = -1, bottom = -1;
            for (int y = 0; y < scratch.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
                for (int x = 0; x < scratch.width(); ++x) {
                    // Only the colour counts here; black means no coverage.
                    const QRgb pixel = row[x] & 0xffffffu;
                    if (pixel == 0)
                        continue;
                    // Unequal channels mean subpixel colour fringes, which a single grey coverage
                    // cannot reproduce.
                    if (qRed(pixel) != qGreen(pixel) || qRed(pixel) != qBlue(pixel))
                        return false;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            GlyphMask mask;
            if (right >= 0) {
                // Ink on the scratch image's border may continue past it, so the coverage would be
                // incomplete.
                if (left == 0 || top == 0 || right == scratch.width() - 1 || bottom == scratch.height() - 1)
                    return false;
                mask.Box = QRect(QPoint(left, top), QPoint(right, bottom)).translated(search.topLeft());
                mask.Coverage.reserve(static_cast<std::size_t>(mask.Box.width()) *
                                      static_cast<std::size_t>(mask.Box.height()));
                for (int y = top; y <= bottom; ++y) {
                    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
                    for (int x = left; x <= right; ++x)
                        mask.Coverage.push_back(static_cast<std::uint8_t>(qBlue(row[x])));
                }
            }
            masks.push_back(std::move(mask));
        }
    }
    return true;
}

// A picture of noise, the same for the same size.
QImage Noise(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed means every check of the same size sees the same noise; alpha is forced opaque
    // and the top 24 bits of the state give the colour.
    std::uint32_t state = 0x9e3779b9u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

// Draws the sequence with the painter itself, as the renderer draws it, at `origin`.
void PaintDrawings(QImage& image, QPoint origin, const QList<QGlyphRun>& runs,
                   std::span<const TGTextPicture::Drawing> drawings, QPainter::RenderHints hints)
{
    QPainter painter(&image);
    painter.setRenderHints(hints);
    for (const TGTextPicture::Drawing& drawing : drawings) {
        // A null clip means the drawing is unclipped; save and restore keep one drawing's clip
        // from narrowing the next.
        const bool clipped = !drawing.Clip.isNull();
        if (clipped) {
            painter.save();
            painter.setClipRect(QRectF(drawing.Clip.translated(origin)), Qt::IntersectClip);
        }
        painter.setPen(QColor::fromRgb(drawing.Color));
        // Later drawings paint over earlier ones, which is the order Make's blend chains follow.
        for (const QGlyphRun& run : runs)
            painter.drawGlyphRun(QPointF(origin + drawing.Offset), run);
        if (clipped)
            painter.restore();
    }
}

}  // namespace

std::optional<TGTextPicture> TGTextPicture::Make(const QList<QGlyphRun>& runs, std::span<const Drawing> drawings,
                                                 QPainter::RenderHints hints)
{
    // Step holds a drawing's index in one byte, so at most 255 drawings fit; with none there is
    // nothing to draw.
    if (drawings.empty() || drawings.size() > 255)
        return std::nullopt;
    // ByteMul blends only an opaque colour.
    for (const Drawing& drawing : drawings)
        if (qAlpha(drawing.Color) != 255)
            return std::nullopt;
    std::vector<GlyphMask> masks;
    if (!MaskGlyphs(runs, hints, masks))
        return std::nullopt;

    TGTextPicture picture;
    // The union of all glyph boxes in line coordinates; each drawing shifts it by its offset and
    // cuts it by its clip.
    QRect lineInk;
    for (const GlyphMask& mask : masks)
        lineInk |= mask.Box;
    for (const Drawing& drawing : drawings) {
        const QRect ink = lineInk.translated(drawing.Offset);
        picture.bounds_ |= drawing.Clip.isNull() ? ink : ink & drawing.Clip;
    }
    // Pixels that far from the origin do not fit the picture's coordinates.
    const QRect& bounds = picture.bounds_;
    // Pixel stores its coordinates as 16-bit integers.
    if (bounds.left() < -30000 || bounds.top() < -30000 || bounds.right() > 30000 || bounds.bottom() > 30000)
        return std::nullopt;

    struct Step {
        std::uint8_t Coverage;
        std::uint8_t Drawing;
    };
    std::vector<Step> steps;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            steps.clear();
            // Steps are gathered in painting order: drawing by drawing, and within a drawing glyph
            // by glyph.
            for (std::size_t at = 0; at < drawings.size(); ++at) {
                const Drawing& drawing = drawings[at];
                if (!drawing.Clip.isNull() && !drawing.Clip.contains(x, y))
                    continue;
                const QPoint inLine = QPoint(x, y) - drawing.Offset;
                for (const GlyphMask& mask : masks)
                    if (const std::uint8_t coverage = mask.At(inLine.x(), inLine.y()))
                        steps.push_back({coverage, static_cast<std::uint8_t>(at)});
            }
            if (steps.empty())
                continue;
            Pixel pixel{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 0, 0, 0};
            // A step at full coverage replaces everything beneath it, so only the steps after the
            // last such step matter. The reverse iterator's base() points just past that step.
            // With no full step, the chain starts at the first step and blends over the
            // background.
            const auto lastWhole = std::find_if(steps.rbegin(), steps.rend(),
                                                [](const Step& step) { return step.Coverage == 255; });
            const auto blendFrom = lastWhole == steps.rend() ? steps.begin() : lastWhole.base();
            for (auto step = blendFrom; step != steps.end(); ++step)
                picture.blends_.push_back(
                    {ByteMul(drawings[step->Drawing].Color, step->Coverage), 255u - step->Coverage});
            const auto blends = static_cast<std::size_t>(steps.end() - blendFrom);
            if (lastWhole != steps.rend()) {
                // Whatever lay beneath is gone: the pixel ends as a colour known now.
                const std::uint32_t first = drawings[lastWhole->Drawing].Color;
                // The blends are held only long enough to compute the final colour from the full
                // step's colour. They are then cut from blends_, so the pixel keeps just its
                // value, and with Blends at zero Apply never recomputes it.
                pixel.FirstBlend = static_cast<std::uint32_t>(picture.blends_.size() - blends);
                pixel.Blends = static_cast<std::uint16_t>(blends);
                pixel.Value = picture.Blended(pixel, first);
                picture.blends_.resize(pixel.FirstBlend);
                pixel.Blends = 0;
                pixel.FirstBlend = 0;
            } else {
                // Blends holds its count in 16 bits.
                if (blends > 65535)
                    return std::nullopt;
                pixel.Blends = static_cast<std::uint16_t>(blends);
                pixel.FirstBlend = static_cast<std::uint32_t>(picture.blends_.size() - blends);
                // A pixel of no colour at all: the first one found is told from it.
                pixel.Found = 0;
                // Value is the result over a found value of 0, so Found and Value agree from the
                // start for the cache in Apply.
                pixel.Value = picture.Blended(pixel, 0);
            }
            picture.pixels_.push_back(pixel);
        }

    // The painter itself, over noise, must leave what the picture leaves, to the last pixel:
    // with room all round, and cut by every edge of the picture.
    constexpr int kMargin = 16;
    // Places the bounds kMargin pixels inside the noise on every side, so Apply takes the
    // ApplyInside path.
    const QPoint inside(kMargin - bounds.left(), kMargin - bounds.top());
    QImage drawn = Noise(bounds.size() + QSize(2 * kMargin, 2 * kMargin));
    QImage written = drawn.copy();
    PaintDrawings(drawn, inside, runs, drawings, hints);
    picture.Apply(written, inside);
    // Any difference means the list does not reproduce the painter for these runs, hints and
    // drawings.
    if (drawn != written)
        return std::nullopt;
    if (bounds.width() > 2 && bounds.height() > 2) {
        // An image two pixels smaller, with the origin moved back by one, cuts a row or column off
        // each edge and so exercises ApplyCut.
        const QPoint cut(-1 - bounds.left(), -1 - bounds.top());
        drawn = Noise(bounds.size() - QSize(2, 2));
        written = drawn.copy();
        PaintDrawings(drawn, cut, runs, drawings, hints);
        picture.Apply(written, cut);
        if (drawn != written)
            return std::nullopt;
    }
    return picture;
}

std::uint32_t TGTextPicture::Blended(const Pixel& pixel, std::uint32_t found) const
{
    // Each step adds its colour, already scaled by coverage, to the old value scaled by what
    // remains. For a channel of 200 at coverage 128 over a found 0: ByteMul gives 25600 + 100 +
    // 128 = 25828, shifted by 8 gives 100, plus nothing, so 100.
    std::uint32_t value = found;
    const Blend* step = blends_.data() + pixel.FirstBlend;
    for (const Blend* end = step + pixel.Blends; step != end; ++step)
        value = step->Color + ByteMul(value, step->Stays);
    return value;
}

void TGTextPicture::Apply(QImage& image, QPoint origin)
{
    // When the whole bounds land inside the image, the per-pixel edge test is skipped.
    if (QRect(QPoint(0, 0), image.size()).contains(bounds_.translated(origin)))
        ApplyInside(image, origin);
    else
        ApplyCut(image, origin);
}

void TGTextPicture::ApplyInside(QImage& image, QPoint origin)
{
    // Each pixel is written as 32 bits, so the image must use a 32-bit format.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (Pixel& pixel : pixels_) {
        auto* const target =
            reinterpret_cast<std::uint32_t*>(bits + (origin.y() + pixel.Y) * stride) + origin.x() + pixel.X;
        // A blended pixel is recomputed only when its background differs from the last one met, so
        // a run of the same background costs one blend chain.
        if (pixel.Blends != 0 && *target != pixel.Found) {
            pixel.Found = *target;
            pixel.Value = Blended(pixel, pixel.Found);
        }
        *target = pixel.Value;
    }
}

void TGTextPicture::ApplyCut(QImage& image, QPoint origin)
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    for (Pixel& pixel : pixels_) {
        const int x = origin.x() + pixel.X;
        const int y = origin.y() + pixel.Y;
        // Pixels outside the image are skipped; the rest are written as in ApplyInside.
        if (x < 0 || y < 0 || x >= width || y >= height)
            continue;
        auto* const target = reinterpret_cast<std::uint32_t*>(bits + y * stride) + x;
        if (pixel.Blends != 0 && *target != pixel.Found) {
            pixel.Found = *target;
            pixel.Value = Blended(pixel, pixel.Found);
        }
        *target = pixel.Value;
    }
}

}  // namespace orvane::engine
