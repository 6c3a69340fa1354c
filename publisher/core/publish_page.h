#pragma once

// Publishing a map onto a new page, the parts that need no drawing: the page's size and margins,
// the map picture's pixel size, the title shapes and the legend built from the marker sets. The
// map picture itself is rendered by the window side and added as a bitmap shape on MapRect.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/publish_options.h"

namespace orvane::publisher {

// Font points in millimetres (25.4 / 72).
inline constexpr double kPointsToMm = 0.35277778;
inline constexpr double kInchesPerMm = 0.0393700787;
inline constexpr std::string_view kUntitledLegendEntry = "(Untitled)";

// One marker set as the legend shows it: its title and its symbol's shape (0 circle, 1 square,
// 2 triangle, 3 diamond; anything else draws a square), colours, border width and size in pixels.
struct TLegendItem {
    std::string Title;
    std::uint8_t Shape = 0;
    TColor FillColor = engine::clRed;
    TColor BorderColor = engine::clBlack;
    int BorderSize = 1;
    int Size = 10;
};

// A colour a page can hold: display colours (the desktop's window text, for one) become black.
TColor PagePlainColor(TColor color);

// The page takes the paper's size (swapped when landscape) and the options' margins as its
// default margins.
void SetUpPublishedPage(TdtpDocument& document, const TPublishOptions& options);

struct TPixelSize {
    int Width = 0;
    int Height = 0;
    std::int64_t Pixels() const { return std::int64_t{Width} * Height; }
};

// The map picture for MapRect at the quality's resolution: Round(mm x 0.0393700787 x dpi) each way.
TPixelSize MapPictureSize(const TPublishOptions& options);

// Why the picture cannot be made (empty map area, or more pixels than the drawing engine's cap),
// naming its size; nothing when it can.
std::optional<std::string> MapPictureSizeError(const TPixelSize& size);

// A text shape with the text and the font's name, size, style and colour, the editing hint shown
// and a character spacing of 0.1 mm, on top of the current page.
TdtpTextShape& AddTextShape(TdtpDocument& document, std::string text, const TPublishFont& font);

// " " + title + " " centred on TitleRect, and the subtitle on SubtitleRect, each only when not
// empty; automatic sizing off.
void AddTitles(TdtpDocument& document, const TPublishOptions& options);

// The legend on LegendRect: one entry (symbol and label) per item, in order, laid out in a column
// (left or right) or in rows (top or bottom); entries that do not fit the band are left out. A
// legend with no entries, or with no area, is not added. Returns the legend group or null.
// Labels size themselves through the document's text measurer.
TdtpGroupShape* AddLegend(TdtpDocument& document, const TPublishOptions& options,
                          const std::vector<TLegendItem>& items);

}  // namespace orvane::publisher
