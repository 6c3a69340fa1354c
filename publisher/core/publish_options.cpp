/*
 * Holds the publishing choices and derives the page layout from them. The constructor and
 * SetDefaults end in UpdateLayout. After a caller changes a setting or calls Assign, the four
 * rectangles keep their old values until UpdateLayout runs again. Band heights depend on the
 * screen resolution fixed at construction.
 */
#include "publisher/core/publish_options.h"

namespace orvane::publisher {
namespace {

constexpr float kGap = 5;
constexpr float kLegendBand = 25.4f;       // height of a legend on top or at the bottom
constexpr float kLegendColumn = 50.8f;     // width of a legend on the left or right
constexpr double kInchesPerMm = 0.0393700787;
constexpr double kBandLineFactor = 1.75;

}  // namespace

const std::array<TPaperSize, 8>& PaperSizes()
{
    // Built on first use and shared by every caller; "Custom" starts at the A4 size.
    static const std::array<TPaperSize, 8> papers{{
        {"A3", 297, 420},
        {"A4", 210, 297},
        {"A5", 148, 210},
        {"Executive", 184.1f, 266.7f},
        {"Letter", 215.9f, 279.4f},
        {"Legal", 215.9f, 355.6f},
        {"Tabloid", 279.4f, 431.8f},
        {"Custom", 210, 297},
    }};
    return papers;
}

// A zero or negative resolution would make band heights infinite or negative, so it becomes 96.
TPublishOptions::TPublishOptions(int screenDpi) : screenDpi_(screenDpi > 0 ? screenDpi : 96)
{
    SetDefaults();
}

void TPublishOptions::SetDefaults()
{
    PaperName = "Letter";
    PaperWidth = 215.9f;
    PaperHeight = 279.4f;
    MarginLeft = MarginRight = MarginTop = MarginBottom = 12.7f;
    Landscape = true;
    LegendPosition = TLegendPosition::Left;
    TitleFont = {"Arial", 14, fsBold, engine::clBlack};
    SubtitleFont = {"Arial", 12, 0, engine::clBlack};
    LegendFont = {"Arial", 10, 0, kWindowTextColor};
    Title.clear();
    Subtitle.clear();
    Quality = 1;
    UpdateLayout();
}

void TPublishOptions::Assign(const TPublishOptions& source)
{
    PaperName = source.PaperName;
    PaperWidth = source.PaperWidth;
    PaperHeight = source.PaperHeight;
    MarginLeft = source.MarginLeft;
    MarginRight = source.MarginRight;
    MarginTop = source.MarginTop;
    MarginBottom = source.MarginBottom;
    Landscape = source.Landscape;
    LegendPosition = source.LegendPosition;
    TitleFont = source.TitleFont;
    SubtitleFont = source.SubtitleFont;
    LegendFont = source.LegendFont;
    Title = source.Title;
    Subtitle = source.Subtitle;
    Quality = source.Quality;
}

int TPublishOptions::Resolution() const
{
    switch (Quality) {
    case 0: return 75;
    case 2: return 300;
    default: return 150;
    }
}

float TPublishOptions::BandHeight(const TPublishFont& font) const
{
    // Treats the point size as logical pixels at the screen resolution, turns that into
    // millimetres and adds 75% for line spacing. Example: 14 pt at 96 dpi is 14 / 96 in = 3.70 mm,
    // and times 1.75 that is 6.48 mm.
    return static_cast<float>(font.Size / static_cast<double>(screenDpi_) / kInchesPerMm * kBandLineFactor);
}

// The free area shrinks from the top as the title and subtitle take their bands (the 5 mm gap
// follows the last of them), then the legend takes a band from the side it stands on; the map
// gets what is left.
void TPublishOptions::UpdateLayout()
{
    TPublishRect free{MarginLeft, MarginTop, 0, 0};
    // Landscape swaps the portrait paper's sides. The default Letter page gives a free area from
    // (12.7, 12.7) to (266.7, 203.2).
    free.Right = (Landscape ? PaperHeight : PaperWidth) - MarginRight;
    free.Bottom = (Landscape ? PaperWidth : PaperHeight) - MarginBottom;

    TitleRect = TPublishRect::Empty();
    if (!Title.empty()) {
        TitleRect = {free.Left, free.Top, free.Right, free.Top + BandHeight(TitleFont)};
        // The gap follows the title only when no subtitle comes next; otherwise the subtitle sits
        // directly under the title and takes the gap itself.
        free.Top = Subtitle.empty() ? TitleRect.Bottom + kGap : TitleRect.Bottom;
    }
    SubtitleRect = TPublishRect::Empty();
    if (!Subtitle.empty()) {
        SubtitleRect = {free.Left, free.Top, free.Right, free.Top + BandHeight(SubtitleFont)};
        free.Top = SubtitleRect.Bottom + kGap;
    }

    LegendRect = TPublishRect::Empty();
    if (LegendPosition != TLegendPosition::None) {
        LegendRect = free;
        switch (LegendPosition) {
        case TLegendPosition::Top:
            LegendRect.Bottom = LegendRect.Top + kLegendBand;
            free.Top = LegendRect.Bottom + kGap;
            break;
        case TLegendPosition::Bottom:
            LegendRect.Top = LegendRect.Bottom - kLegendBand;
            free.Bottom = LegendRect.Top - kGap;
            break;
        case TLegendPosition::Left:
            // With the defaults the legend column spans 12.7 to 63.5 mm, and the map runs from
            // 68.5 mm to the free area's right edge at 266.7 mm.
            LegendRect.Right = LegendRect.Left + kLegendColumn;
            free.Left = LegendRect.Right + kGap;
            break;
        case TLegendPosition::Right:
            LegendRect.Left = LegendRect.Right - kLegendColumn;
            free.Right = LegendRect.Left - kGap;
            break;
        case TLegendPosition::None: break;
        }
    }
    MapRect = free;
}

}  // namespace orvane::publisher
