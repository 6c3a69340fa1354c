#pragma once

// TGRecordingRenderer keeps what it is asked to draw instead of drawing it: the clipped chains,
// the shapes, the pixels and the titles, with fixed text metrics. Projection, clipping and title
// placement can so be checked, and tools can list what a render produces, without any pixels.

#include <string>
#include <vector>

#include "engine/core/render/renderer.h"

namespace orvane::engine {

class TGRecordingRenderer : public TGRenderer {
public:
    // Every character is this wide and every line this high, whatever the font.
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 12;

    struct Chain {
        std::vector<TPoint> Points;
        bool Closed = false;
        TGPen Pen;
        TGBrush Brush;
        std::uint8_t Alpha = 255;
    };
    struct Shape {
        enum Kind { Ellipse, Rectangle } ShapeKind;
        TRect Rect;
    };
    struct Pixel {
        int X, Y;
        TColor Color;
        std::uint8_t Alpha;
    };
    struct Title {
        TRect Rect;
        std::string Text;
        TGFont Font;
    };

    std::string_view ClassName() const override { return "TGRecordingRenderer"; }
    std::unique_ptr<TGRenderer> Clone() const override
    {
        auto copy = std::make_unique<TGRecordingRenderer>();
        copy->Assign(*this);
        return copy;
    }

    const std::vector<Chain>& Chains() const { return chains_; }
    const std::vector<Shape>& Shapes() const { return shapes_; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }
    const std::vector<Title>& Titles() const { return titles_; }
    int ScanLines() const { return scanLines_; }
    int Clears() const { return clears_; }
    int Realizations() const { return realizations_; }
    void Forget();

    void Clear() override { ++clears_; }
    void Ellipse(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void SetPixel(int x, int y, TColor color, std::uint8_t alpha) override;
    void TextOut(const TRect& rect, std::string_view text) override;
    TGTextExtent MeasureText(std::string_view text) override;
    void TextureScanLine(int y, int x1, int x2, double u1, double u2, double v1, double v2,
                         const TGBitmap& bitmap) override;

protected:
    void PolyPolygon(const TGChainList& chains, bool closed) override;
    void Realize(std::uint8_t) override { ++realizations_; }

private:
    std::vector<Chain> chains_;
    std::vector<Shape> shapes_;
    std::vector<Pixel> pixels_;
    std::vector<Title> titles_;
    int scanLines_ = 0;
    int clears_ = 0;
    int realizations_ = 0;
};

// The lines of a text as the renderers split it: at CR LF, or a lone LF or CR.
std::vector<std::string_view> SplitTextLines(std::string_view text);

}  // namespace orvane::engine
