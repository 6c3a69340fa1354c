#pragma once

// The choices of publishing a map onto a page and the page layout that follows from them: paper,
// orientation, margins, title and subtitle with their fonts, legend position and font, and map
// quality. Lengths are millimetres from the page's top-left corner, held as 32-bit floats because
// the layout's results are decided in that precision.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/drawing/color.h"

namespace orvane::publisher {

using engine::TColor;

// The desktop's window-text display colour (display colour number 8).
inline constexpr TColor kWindowTextColor = 0xFF000008;

// One named paper, portrait size in millimetres.
struct TPaperSize {
    std::string_view Name;
    float Width;
    float Height;
};

// The eight papers in the order of the paper lists; the last one, "Custom", is edited freely.
const std::array<TPaperSize, 8>& PaperSizes();

// Four edges in millimetres. The empty rectangle is (-1, -1, -1, -1); a rectangle counts as empty
// when Left < 0, Top < 0, Left >= Right or Top >= Bottom.
struct TPublishRect {
    float Left = -1;
    float Top = -1;
    float Right = -1;
    float Bottom = -1;

    static constexpr TPublishRect Empty() { return {}; }
    bool IsEmpty() const { return Left < 0 || Top < 0 || Left >= Right || Top >= Bottom; }
    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
};

// Style bits of publisher fonts.
enum TFontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPublishFont {
    std::string Name = "Arial";
    int Size = 10;  // points
    std::uint8_t Style = 0;
    TColor Color = engine::clBlack;

    bool operator==(const TPublishFont&) const = default;
};

enum class TLegendPosition : std::uint8_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

class TPublishOptions {
public:
    // Sets the defaults and lays the page out for a screen of `screenDpi` logical pixels per inch,
    // which turns font points into band heights.
    explicit TPublishOptions(int screenDpi = 96);

    std::string PaperName;
    float PaperWidth = 0;   // portrait
    float PaperHeight = 0;  // portrait
    float MarginLeft = 0;
    float MarginRight = 0;
    float MarginTop = 0;
    float MarginBottom = 0;
    bool Landscape = true;
    TLegendPosition LegendPosition = TLegendPosition::Left;
    TPublishFont TitleFont;
    TPublishFont SubtitleFont;
    TPublishFont LegendFont;
    std::string Title;
    std::string Subtitle;
    std::uint8_t Quality = 1;  // 0 low, 1 medium, 2 high

    TPublishRect TitleRect;
    TPublishRect SubtitleRect;
    TPublishRect LegendRect;
    TPublishRect MapRect;

    // Letter, landscape, margins of 12.7 mm, legend on the left, no titles, medium quality; then
    // the layout.
    void SetDefaults();

    // Copies every setting but not the four rectangles (nor the screen's resolution).
    void Assign(const TPublishOptions& source);

    // Computes the four rectangles from the settings (see the .cpp for the steps).
    void UpdateLayout();

    int ScreenDpi() const { return screenDpi_; }

    // The dots per inch of the map picture for `Quality`: 75, 150 or 300 (150 for other values).
    int Resolution() const;

private:
    float BandHeight(const TPublishFont& font) const;

    int screenDpi_;
};

}  // namespace orvane::publisher
