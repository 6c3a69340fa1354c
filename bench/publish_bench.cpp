// Publishing the map at high quality with the default options (Letter landscape, legend on the
// left): a 2341 x 2250 map picture of an atlas of 10,000 place markers in four sets, its legend
// and the page, as "&Publish" builds them. Target: under 3 s. Prints the seconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/progress.h"
#include "atlas/qt/map/map_frame.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/qt/map_publishing.h"
#include "publisher/qt/page_painter.h"

namespace {

using namespace orvane;

// The map frame is a widget: the program needs a widget application before any benchmark makes
// a plain GUI one. Never destroyed, so nothing depends on the order of exit.
[[maybe_unused]] const bool kApplication = [] {
    if (QCoreApplication::instance() != nullptr)
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}();

struct Atlas {
    Atlas() : frame(nullptr, nullptr)
    {
        frame.resize(1000, 700);
        list = std::make_unique<atlas::TOVMapItemList>(nullptr, &frame.Globe());
        std::mt19937 random(11);
        std::uniform_real_distribution<double> latitude(-60, 70);
        std::uniform_real_distribution<double> longitude(-170, 170);
        const char* const titles[] = {"Births", "Marriages", "Deaths", "Homes"};
        for (int set = 0; set < 4; ++set) {
            auto& markers = list->AddItem<atlas::TOVPlaceMarkers>();
            markers.SetTitle(titles[set]);
            markers.SymbolArtist().Shape = static_cast<std::uint8_t>(set);
            for (int i = 0; i < 2500; ++i) {
                auto place = std::make_unique<atlas::TPlaceMarker>();
                place->SetLatitude(latitude(random));
                place->SetLongitude(longitude(random));
                place->DrawLine = false;
                markers.Add(std::move(place));
            }
            markers.Rebuild();
        }
        frame.SetMapItemList(list.get());
    }
    atlas::TfrmMap frame;
    std::unique_ptr<atlas::TOVMapItemList> list;
};

void BM_PublishMapHighQuality(benchmark::State& state)
{
    publisher::RegisterPublisherShapes();
    static Atlas atlas;
    publisher::PagePainter measurer;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        publisher::TdtpDocument document;
        document.SetMeasurer(&measurer);
        publisher::TPublishOptions options(96);
        options.Quality = 2;
        atlas::NullProgress progress;
        const QString error = publisher::PublishMapInto(document, options,
                                                        publisher::MapFrameRenderer(atlas.frame, 96),
                                                        publisher::LegendItemsOf(*atlas.list), progress);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        const auto size = publisher::MapPictureSize(options);
        width = size.Width;
        height = size.Height;
        benchmark::DoNotOptimize(document.CurrentPage().Shapes().Count());
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["seconds"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PublishMapHighQuality)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
