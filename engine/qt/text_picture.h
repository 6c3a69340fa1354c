#pragma once

// TGTextPicture: what drawing one line of text several times over leaves on a picture, worked out
// once and then written into the picture's pixels wherever the line goes.
//
// An outlined map label is its line drawn in the outline colour at eight places around the text,
// then in the text colour over them: nine times the painter's work for a few hundred pixels. The
// painter blends each glyph's grey coverage into the pixels one glyph at a time, so the result
// of the whole sequence at each pixel follows from the pixel it found and the coverages that
// reach it, in order. A pixel that some drawing covers wholly ends as a colour known beforehand;
// the others (most of them: small letters are mostly edge) depend on what lay beneath, through
// the blends that reach them, in order. The picture keeps exactly that: one colour for the first
// kind, the blends for the second, and for each of these the last pixel it found and what it
// made of it, since a label mostly lies on plain ground, the same from frame to frame.
//
// Glyphs lie at the same places within the line wherever it is drawn at a whole-pixel offset, so
// a picture serves every place. Make checks its picture against the painter itself, the whole
// sequence drawn over noise, inside a picture and cut by its four edges, and gives none when a
// single pixel differs (text the painter draws in colour fringes, a painter that blends some
// other way): such text is drawn by the painter as before.

#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QImage;

namespace orvane::engine {

class TGTextPicture {
public:
    // One drawing of the whole line: at its origin moved by Offset, in an opaque Color, and, when
    // Clip is not null, only within Clip (relative to the origin, the offset included), as the
    // painter's clip rectangle cuts it.
    struct Drawing {
        QPoint Offset;
        QRgb Color = 0;
        QRect Clip;

        friend bool operator==(const Drawing&, const Drawing&) = default;
    };

    // The picture of drawing the glyph runs (laid out from the origin (0, 0)) once for each of
    // the drawings, in order, with the painter's render hints; none when it cannot be kept (see
    // the file comment).
    static std::optional<TGTextPicture> Make(const QList<QGlyphRun>& runs, std::span<const Drawing> drawings,
                                             QPainter::RenderHints hints);

    // The pixels the drawings change, relative to the origin.
    const QRect& Bounds() const { return bounds_; }

    // Writes the picture with its origin at `origin` into an image of 32-bit pixels (RGB32 or
    // premultiplied ARGB32) whose rows it may write directly; what falls outside the image is
    // cut off. It remembers what it found beneath for the next time.
    void Apply(QImage& image, QPoint origin);

private:
    // A pixel the drawings change, at (X, Y) from the origin: set to Value when Blends is 0, or
    // blended with the Blends steps from FirstBlend on, in order; then Found is the pixel last
    // found there and Value what the steps made of it.
    struct Pixel {
        std::int16_t X;
        std::int16_t Y;
        std::uint16_t Blends;
        std::uint32_t FirstBlend;
        std::uint32_t Found;
        std::uint32_t Value;
    };
    // One blend of a drawing's colour at a coverage of 1 to 254: the colour's part, worked out,
    // and the share of the pixel beneath that stays.
    struct Blend {
        std::uint32_t Color;
        std::uint32_t Stays;
    };

    std::uint32_t Blended(const Pixel& pixel, std::uint32_t found) const;
    void ApplyInside(QImage& image, QPoint origin);
    void ApplyCut(QImage& image, QPoint origin);

    QRect bounds_;
    std::vector<Pixel> pixels_;
    std::vector<Blend> blends_;
};

}  // namespace orvane::engine
