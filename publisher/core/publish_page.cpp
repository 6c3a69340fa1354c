/*
 * Builds a published map page in a DTP document from the publishing options: the page size and
 * margins, centred title and subtitle texts, and a legend group of symbol-and-label entries. It
 * also gives the pixel size of the map picture. Layout values arrive as 32-bit floats in
 * millimetres and are rounded to micrometres before they reach the shapes. AddLegend first creates
 * every entry, then PlaceEntries lays them out from (0, 0) and removes those that do not fit.
 */
#include "publisher/core/publish_page.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/render/bitmap.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_symbol_shapes.h"

namespace orvane::publisher {
namespace {

// The layout is decided in 32-bit floats; the page holds the values the user would type, to the
// micrometre, so 279.4f stays 279.4 mm.
double Mm(float value)
{
    // 279.4f is 279.399994 as a double; times 1000 that rounds to 279400, which gives 279.4 back.
    return std::round(static_cast<double>(value) * 1000) / 1000;
}

TdtpRect PageRect(const TPublishRect& rect)
{
    // Left and top are followed by the two differences, each taken between rounded edges, so the
    // far edge lands on its rounded value.
    return {Mm(rect.Left), Mm(rect.Top), Mm(rect.Right) - Mm(rect.Left), Mm(rect.Bottom) - Mm(rect.Top)};
}

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

std::unique_ptr<TdtpPolygonShape> LegendSymbolShape(std::uint8_t shape)
{
    // Shape code 0 is an ellipse, 2 a triangle and 3 a diamond; 1 and any other code give a
    // rectangle.
    switch (shape) {
    case 0:
        return std::make_unique<TdtpEllipseShape>();
    case 2:
        return std::make_unique<TdtpTriangleShape>();
    case 3:
        return std::make_unique<TdtpDiamondShape>();
    default:
        return std::make_unique<TdtpRectangleShape>();
    }
}

void SetFont(TdtpTextShape& shape, const TPublishFont& font)
{
    shape.SetFontName(font.Name);
    shape.SetFontSize(font.Size);
    shape.SetFontStyle(font.Style);
    shape.SetFontColor(PagePlainColor(font.Color));
}

// One entry group: the symbol centred on the first line, the label after a gap.
TdtpGroupShape& AddLegendEntry(TdtpDocument& document, TdtpGroupShape& legend, const TLegendItem& item,
                               const TPublishOptions& options)
{
    const TPublishFont& font = options.LegendFont;
    const bool column =
        options.LegendPosition == TLegendPosition::Left || options.LegendPosition == TLegendPosition::Right;
    // The label starts one font size plus 5 points from the entry's left, which leaves room for
    // the symbol, never wider than the font size.
    const double gap = (font.Size + 5) * kPointsToMm;
    const double lineHeight = font.Size * kPointsToMm;
    const double legendWidth = Mm(options.LegendRect.Right) - Mm(options.LegendRect.Left);

    document.ClearSelection();
    auto& entry = static_cast<TdtpGroupShape&>(document.AddShapeTo(&legend, std::make_unique<TdtpGroupShape>()));

    auto& symbol = static_cast<TdtpPolygonShape&>(document.AddShapeTo(&entry, LegendSymbolShape(item.Shape)));
    symbol.SetFillColor(PagePlainColor(item.FillColor));
    symbol.SetOutlineColor(PagePlainColor(item.BorderColor));
    symbol.SetOutlineWidth(item.BorderSize * kPointsToMm);
    // Example: a 10 pt font and a 6 pt item give a 6 pt square placed 2 pt below the line's top.
    const double side = std::min(item.Size, font.Size) * kPointsToMm;
    symbol.SetBounds({0, (lineHeight - side) / 2, side, side});

    std::unique_ptr<TdtpTextShape> labelShape;
    // Side legends use memos that wrap to the legend's width minus the symbol gap; top and bottom
    // legends keep single-line texts.
    if (column)
        labelShape = std::make_unique<TdtpMemoShape>();
    else
        labelShape = std::make_unique<TdtpTextShape>();
    auto& label = static_cast<TdtpTextShape&>(document.AddShapeTo(&entry, std::move(labelShape)));
    label.SetAutoSize(false);
    if (column) {
        label.SetWordWrap(true);
        label.SetWidth(legendWidth - gap);
    }
    label.SetCharSpacing(0.1);
    SetFont(label, font);
    // An empty title gets the untitled placeholder text, and the trailing space is measured with
    // the text.
    label.SetText((item.Title.empty() ? std::string(kUntitledLegendEntry) : item.Title) + " ");
    // The label takes the size of its text once and keeps it.
    label.SetAutoSize(true);
    label.SetAutoSize(false);
    label.SetHeight(label.Height() + 0.1);
    label.SetLeft(gap);
    entry.FitToChildren();
    return entry;
}

void PlaceEntries(TdtpDocument& document, const std::vector<TdtpGroupShape*>& entries, const TPublishOptions& options)
{
    const double legendWidth = Mm(options.LegendRect.Right) - Mm(options.LegendRect.Left);
    const double legendHeight = Mm(options.LegendRect.Bottom) - Mm(options.LegendRect.Top);
    const double gap = (options.LegendFont.Size + 5) * kPointsToMm;
    const bool column =
        options.LegendPosition == TLegendPosition::Left || options.LegendPosition == TLegendPosition::Right;
    double x = 0;
    double y = 0;
    for (TdtpGroupShape* entry : entries) {
        const double w = entry->Width();
        const double h = entry->Height();
        // In rows, an entry that would pass the legend's right edge starts a new row, lowered by
        // its own height plus 2 mm.
        if (!column && x + w > legendWidth) {
            x = 0;
            y += h + 2;
        }
        // An entry that would pass the legend's bottom is removed and does not advance the
        // position, so a later, shorter entry may still be placed.
        if (y + h > legendHeight) {
            document.RemoveShape(*entry);
            continue;
        }
        entry->SetLeft(x);
        entry->SetTop(y);
        if (column)
            y += h + 2;
        else
            x += w + gap;
    }
}

}  // namespace

TColor PagePlainColor(TColor color)
{
    if (color == engine::clNone)
        return color;
    // clNone is tested first and kept as it is. Other colours with a nonzero top byte, such as the
    // window-text colour 0xFF000008, become black.
    return (color & 0xFF000000u) != 0 ? engine::clBlack : color;
}

void SetUpPublishedPage(TdtpDocument& document, const TPublishOptions& options)
{
    const double width = Mm(options.PaperWidth);
    const double height = Mm(options.PaperHeight);
    if (options.Landscape)
        document.CurrentPage().SetSize(height, width);
    else
        document.CurrentPage().SetSize(width, height);
    document.DefaultMargins = {Mm(options.MarginLeft), Mm(options.MarginTop), Mm(options.MarginRight),
                               Mm(options.MarginBottom)};
}

TPixelSize MapPictureSize(const TPublishOptions& options)
{
    const TPublishRect& map = options.MapRect;
    if (map.IsEmpty())
        return {};
    const double dpi = options.Resolution();
    // Example with the defaults: the map is 198.2 x 190.5 mm, which is 7.803 x 7.5 inches; at 150
    // dpi that gives 1170 x 1125 pixels.
    return {RoundHalfEven(static_cast<double>(map.Right - map.Left) * kInchesPerMm * dpi),
            RoundHalfEven(static_cast<double>(map.Bottom - map.Top) * kInchesPerMm * dpi)};
}

std::optional<std::string> MapPictureSizeError(const TPixelSize& size)
{
    // An empty map rectangle gives a zero size, and so this message.
    if (size.Width <= 0 || size.Height <= 0)
        return "The margins, titles and legend leave no room for the map on this page.";
    if (size.Pixels() <= engine::TGBitmap::kMaxPixels)
        return std::nullopt;
    return "The map would be a picture of " + std::to_string(size.Width) + " x " + std::to_string(size.Height) +
           " pixels, more than the " + std::to_string(engine::TGBitmap::kMaxPixels) +
           " pixels a picture can hold. Choose a smaller page or a lower map quality.";
}

TdtpTextShape& AddTextShape(TdtpDocument& document, std::string text, const TPublishFont& font)
{
    auto& shape = static_cast<TdtpTextShape&>(document.AddShape(std::make_unique<TdtpTextShape>()));
    SetFont(shape, font);
    shape.SetShowHint(true);
    shape.SetCharSpacing(0.1);
    shape.SetText(std::move(text));
    return shape;
}

void AddTitles(TdtpDocument& document, const TPublishOptions& options)
{
    const auto add = [&](const std::string& text, const TPublishFont& font, const TPublishRect& rect) {
        if (text.empty())
            return;
        // The text is padded with a space on each side and centred in a shape with a fixed size
        // equal to its band.
        TdtpTextShape& shape = AddTextShape(document, " " + text + " ", font);
        shape.SetAutoSize(false);
        shape.SetAlignment(taCenter);
        shape.SetBounds(PageRect(rect));
    };
    add(options.Title, options.TitleFont, options.TitleRect);
    add(options.Subtitle, options.SubtitleFont, options.SubtitleRect);
}

TdtpGroupShape* AddLegend(TdtpDocument& document, const TPublishOptions& options,
                          const std::vector<TLegendItem>& items)
{
    // Nothing is added to the document when there is no legend or when its rectangle is empty.
    if (options.LegendPosition == TLegendPosition::None || options.LegendRect.IsEmpty())
        return nullptr;
    document.ClearSelection();
    auto& legend = static_cast<TdtpGroupShape&>(document.AddShapeTo(nullptr, std::make_unique<TdtpGroupShape>()));
    std::vector<TdtpGroupShape*> entries;
    entries.reserve(items.size());
    for (const TLegendItem& item : items)
        entries.push_back(&AddLegendEntry(document, legend, item, options));
    PlaceEntries(document, entries, options);

    document.ClearSelection();
    // The group is fitted to the entries that remain before it is moved to the legend rectangle's
    // top-left corner.
    legend.FitToChildren();
    legend.SetLeft(Mm(options.LegendRect.Left));
    legend.SetTop(Mm(options.LegendRect.Top));
    // A legend whose entries were all removed, or that has no size, is taken out again, and the
    // caller gets nullptr.
    if (legend.Shapes().Empty() || legend.Width() <= 0 || legend.Height() <= 0) {
        document.RemoveShape(legend);
        return nullptr;
    }
    return &legend;
}

}  // namespace orvane::publisher
