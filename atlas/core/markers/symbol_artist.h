#pragma once

// TOVSymbolArtist: the symbol style of a marker set (shape, size, fill, border and connecting
// line) and the drawing of symbols and lines on a renderer, both on the globe and in previews.
//
// Every new artist takes the next default style: the next of 16 fill colours and the next of the
// four shapes, from two counters the whole process shares, so marker sets made one after another
// look different. The counters are never reset while the process runs.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/color.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {
class TGRenderer;
}

namespace orvane::atlas {

using engine::TColor;

enum TOVSymbolShape : std::uint8_t { ssCircle = 0, ssSquare = 1, ssTriangle = 2, ssDiamond = 3 };

inline constexpr int kSymbolShapeCount = 4;
inline constexpr int kDefaultFillColorCount = 16;
// The largest symbol the symbol editor offers, in pixels.
inline constexpr std::int32_t kMaxSymbolSize = 25;
// The thickest border and connecting line of a symbol, in pixels; the line thickness list offers
// "0" ("No line") to this.
inline constexpr int kMaxLineThickness = 5;

// "Circle", "Square", "Triangle", "Diamond" (the words MapItems.xml stores); empty past them.
std::string_view SymbolShapeName(std::uint8_t shape);
// The shape of the word, matched exactly; nothing for another word.
std::optional<std::uint8_t> SymbolShapeOf(std::string_view name);
// The fill colours of the default-style cycle, in order.
TColor DefaultFillColor(int index);

class TOVSymbolArtist {
public:
    // The defaults, then the next default style.
    TOVSymbolArtist();

    std::int32_t Size = 10;  // pixels
    std::uint8_t Shape = ssCircle;
    TColor FillColor = engine::clRed;
    TColor BorderColor = engine::clBlack;
    std::int32_t BorderSize = 1;  // pixels
    TColor ConnectorColor = engine::clBlack;
    std::int32_t ConnectorSize = 0;  // pixels; 0 draws no connecting lines

    void Assign(const TOVSymbolArtist& source) { *this = source; }
    // Takes the next fill colour and the next shape of the cycle.
    void NextDefaultStyle();

    // The symbol centred on `centre`, `Size` pixels wide, or `maxSize` when that is smaller and
    // not negative (a negative maxSize sets no limit).
    void DrawSymbol(engine::TGRenderer& renderer, engine::TPoint centre, std::int32_t maxSize) const;
    // A line in the connector style; nothing while ConnectorSize is 0 or less.
    void DrawConnector(engine::TGRenderer& renderer, engine::TPoint from, engine::TPoint to) const;
    // The preview of the style in a rectangle: a line across its middle and a symbol on it that
    // fits the rectangle.
    void Draw(engine::TGRenderer& renderer, const engine::TRect& rect) const;
    // The symbol on the globe: its size grows with the renderer's print scale, its border does not.
    void DrawOnRenderer(engine::TGRenderer& renderer, engine::TPoint centre, std::int32_t maxSize) const;
    // The same with the renderer's print scale already known (PrintScaleOf), for many symbols.
    void DrawOnRenderer(engine::TGRenderer& renderer, engine::TPoint centre, std::int32_t maxSize,
                        float printScale) const;
    // The pen of connecting lines: solid, ConnectorSize pixels wide, in ConnectorColor.
    const engine::TGPen& ConnectorPen() const;

private:
    void DrawSymbolOfSize(engine::TGRenderer& renderer, engine::TPoint centre, std::int32_t size,
                          std::int32_t maxSize) const;
    // The attributes drawn with, kept from call to call so that a renderer drawing many symbols
    // of one style realises them once (their change stamps stay the same while they do).
    void UpdateAttributes() const;
    mutable engine::TGPen symbolPen_;
    mutable engine::TGBrush symbolBrush_;
    mutable engine::TGPen connectorPen_;
};

}  // namespace orvane::atlas
