// Where the titles of a whole map land: every queued title's layer, object, rectangle and text
// after a real render, for the world-test map and the 10,000-symbol benchmark scene, against the
// listing kept beside this test. Work on the speed of measuring, placing or drawing titles must
// leave these listings as they are; a change of placement updates them on purpose, with
// ORVANE_UPDATE_TITLE_PLACEMENT=1 set while the test runs, and the difference is reviewed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/default_renderer.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"
#include "testing/kept_text.h"

namespace orvane::engine {
namespace {

const std::filesystem::path kKept = std::filesystem::path(ORVANE_SOURCE_DIR) / "engine/qt/tests/data/title_placement";

struct PlacementCase {
    const char* Scene;
    const char* Projection;
    int Width, Height;
    std::optional<double> CentreLongitude;
    const char* Listing;
};

// Line breaks and backslashes written visibly, so one title stays one line of the listing.
std::string Visible(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\\')
            shown += "\\\\";
        else
            shown += c;
    }
    return shown;
}

// The queued titles of one render of the scene, one line each, in queue order.
std::string PlacedTitles(const PlacementCase& probe)
{
    const std::unique_ptr<TGFeatureContent> content =
        std::string_view(probe.Scene) == "world-test" ? MakeWorldTestContent() : MakeBenchContent(probe.Scene);
    TGGlobe globe(std::make_unique<TGDefaultRenderer>());
    globe.SetClientSize(probe.Width, probe.Height);
    globe.Projector().SetProjectionClass(probe.Projection);
    globe.Projector().SetXRotation(0);
    globe.Projector().SetYRotation(0);
    globe.Projector().SetZRotation(0);
    globe.FitWorld();
    if (probe.CentreLongitude)
        globe.CenterOnLL(RoundToInt32(*probe.CentreLongitude * GUPerDegree), 0);
    globe.Graticule().SetDrawMode(gdNone);
    globe.RootLayer()->Layers().Add(MakeFeatureLayer(globe, content->Features(), content->TitleFont()));
    globe.Redraw();
    globe.Paint();
    std::ostringstream listing;
    const auto& layers = globe.LabelRenderer()->Layers();
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        for (const TGTitleData& title : layers[layer].Titles)
            listing << layer << ' ' << title.ObjectID << ' ' << title.Rect.Left << ' ' << title.Rect.Top << ' '
                    << title.Rect.Right << ' ' << title.Rect.Bottom << ' ' << Visible(title.Title) << '\n';
    return listing.str();
}

using kept_text::FirstDifference;
using kept_text::ReadWhole;

TEST(TitlePlacementProbe, EveryTitleKeepsItsRectangleAndText)
{
    const PlacementCase cases[] = {
        {"world-test", TGSphericalPrj::kClassName, 1920, 1080, std::nullopt, "world-test-spherical.txt"},
        {"world-test", TGSphericalPrj::kClassName, 800, 800, 150.0, "world-test-spherical-150e.txt"},
        {"world-test", TGMercatorPrj::kClassName, 1920, 1080, std::nullopt, "world-test-mercator.txt"},
        {"bench-symbols", TGSphericalPrj::kClassName, 1920, 1080, std::nullopt, "bench-symbols-spherical.txt"},
        {"bench-symbols", TGMercatorPrj::kClassName, 1920, 1080, std::nullopt, "bench-symbols-mercator.txt"},
    };
    const char* update = std::getenv("ORVANE_UPDATE_TITLE_PLACEMENT");
    for (const PlacementCase& probe : cases) {
        SCOPED_TRACE(probe.Listing);
        const std::string placed = PlacedTitles(probe);
        ASSERT_FALSE(placed.empty());
        const std::filesystem::path kept = kKept / probe.Listing;
        if (update != nullptr && std::string(update) == "1") {
            std::filesystem::create_directories(kept.parent_path());
            std::ofstream(kept, std::ios::binary) << placed;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
        const std::string expected = ReadWhole(kept);
        EXPECT_TRUE(placed == expected) << probe.Listing << " differs at " << FirstDifference(expected, placed);
    }
}

}  // namespace
}  // namespace orvane::engine
