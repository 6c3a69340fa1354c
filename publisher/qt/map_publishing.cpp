/*
 * Publishes the atlas map onto a page. The map frame is wrapped as a renderer, and visible markers
 * flagged for the legend become legend entries. PublishMapInto first checks the picture size, then
 * sets up the page, places the rendered map on MapRect, and adds titles and legend. Its four
 * progress steps run between BeginUpdate and EndUpdate.
 */
#include "publisher/qt/map_publishing.h"

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/qt/map/map_frame.h"
#include "publisher/qt/picture_import.h"

namespace orvane::publisher {

TMapRenderer MapFrameRenderer(atlas::TfrmMap& map, int screenDpi)
{
    // The map is captured by reference, so the renderer must not outlive the frame.
    return [&map, screenDpi](int width, int height, float scale) {
        return map.RenderToImage(width, height, scale, screenDpi);
    };
}

std::vector<TLegendItem> LegendItemsOf(const atlas::TOVMapItemList& list)
{
    std::vector<TLegendItem> items;
    for (int i = 0; i < list.Count(); ++i) {
        const auto* marker = dynamic_cast<const atlas::TOVMarker*>(&list.Items(i));
        // Items that are not markers are skipped.
        if (marker == nullptr || !marker->Visible() || !marker->ShowInLegend)
            continue;
        const atlas::TOVSymbolArtist& artist = marker->SymbolArtist();
        items.push_back({marker->Title(), artist.Shape, artist.FillColor, artist.BorderColor, artist.BorderSize,
                         artist.Size});
    }
    return items;
}

QString PublishMapInto(TdtpDocument& document, TPublishOptions& options, const TMapRenderer& render,
                       const std::vector<TLegendItem>& legend, atlas::ProgressReporter& progress)
{
    options.UpdateLayout();
    const TPixelSize pictureSize = MapPictureSize(options);
    // A size error returns before BeginUpdate, so the document stays untouched.
    if (const auto error = MapPictureSizeError(pictureSize))
        return QString::fromStdString(*error);

    document.BeginUpdate();
    progress.SetStatus("Setting up document");
    SetUpPublishedPage(document, options);
    progress.StepIt();

    progress.SetStatus("Generating map");
    // At a resolution of 300 and a screen of 96 dpi, the scale is 3.125, so lines and symbols grow
    // with the pixel count.
    const float scale = static_cast<float>(options.Resolution()) / static_cast<float>(options.ScreenDpi());
    QImage picture = render(pictureSize.Width, pictureSize.Height, scale);
    // A failed render leaves the page without a map, but titles and legend are still added.
    if (!picture.isNull()) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        if (auto shape = BitmapShapeFromImage(picture, true)) {
            TdtpShape& added = document.AddShape(std::move(shape));
            const TPublishRect& map = options.MapRect;
            // Edges are rounded to thousandths of a millimetre, so 12.34567 becomes 12.346. Width
            // and height are differences of the rounded edges.
            const auto mm = [](float value) { return std::round(static_cast<double>(value) * 1000) / 1000; };
            added.SetBounds({mm(map.Left), mm(map.Top), mm(map.Right) - mm(map.Left), mm(map.Bottom) - mm(map.Top)});
        }
    }
    progress.StepIt();

    progress.SetStatus("Adding titles");
    AddTitles(document, options);
    progress.StepIt();

    progress.SetStatus("Adding legend");
    if (options.LegendPosition != TLegendPosition::None)
        AddLegend(document, options, legend);
    progress.StepIt();

    // Clearing selection and undo means the page's construction cannot be undone step by step.
    document.ClearSelection();
    document.ClearUndo();
    document.EndUpdate();
    return {};
}

}  // namespace orvane::publisher
