#pragma once

// Publishing the atlas's map onto a page: the page set up from the options, the map rendered
// into a picture of the quality's resolution and placed on MapRect, the titles, and the legend of
// the marker sets shown in it. Used by the "Publish Map" dialog, orvtool and the benchmarks.

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "atlas/core/ui/progress.h"
#include "publisher/core/dtp_document.h"
#include "publisher/core/publish_options.h"
#include "publisher/core/publish_page.h"

namespace orvane::atlas {
class TOVMapItemList;
class TfrmMap;
}  // namespace orvane::atlas

namespace orvane::publisher {

inline constexpr int kPublishSteps = 4;

// Draws the map into a picture of width x height pixels with lines and symbols scaled by `scale`.
using TMapRenderer = std::function<QImage(int width, int height, float scale)>;

// The map frame's view through its render for other canvases, at `screenDpi`.
TMapRenderer MapFrameRenderer(atlas::TfrmMap& map, int screenDpi);

// The legend's entries: the marker sets of the list, in order, that are visible and shown in the
// legend.
std::vector<TLegendItem> LegendItemsOf(const atlas::TOVMapItemList& list);

// Builds the page in `document` (expected new): "Setting up document", "Generating map",
// "Adding titles", "Adding legend", one progress step each. Returns an empty string, or the
// message why nothing was published (a map picture beyond the engine's cap), in which case the
// document is left as it was. Labels size themselves through the document's text measurer.
QString PublishMapInto(TdtpDocument& document, TPublishOptions& options, const TMapRenderer& render,
                       const std::vector<TLegendItem>& legend, atlas::ProgressReporter& progress);

}  // namespace orvane::publisher
