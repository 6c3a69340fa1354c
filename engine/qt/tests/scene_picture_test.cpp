// The pictures of the heavy line and polygon scenes and of the world-test map, in every
// projection and in a few views that cut, cull and wrap, against fingerprints of the pictures
// kept beside this test. Work on the drawing's speed must leave every pixel as it is; a change
// of what is drawn updates the fingerprints on purpose, with ORVANE_UPDATE_SCENE_PICTURES=1 set
// while the test runs, and the pictures are looked at. A picture that differs is saved as a PNG
// in the working folder for that look.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/default_renderer.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"

namespace orvane::engine {
namespace {

const std::filesystem::path kKept =
    std::filesystem::path(ORVANE_SOURCE_DIR) / "engine/qt/tests/data/scene_pictures.txt";

struct SceneView {
    const char* Name;
    const char* Scene;
    const char* Projection;
    double XRotation = 0;
    double YRotation = 0;
    std::optional<std::pair<double, double>> Centre{};  // latitude, longitude
    double Zoom = 1;                                    // times the fitted scale
};

// FNV-1a over the rows of the picture (without the padding at the end of a row).
std::uint64_t Fingerprint(const QImage& image)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            hash ^= row[i];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

QImage Picture(const SceneView& view)
{
    const std::unique_ptr<TGFeatureContent> content =
        std::string_view(view.Scene) == "world-test" ? MakeWorldTestContent() : MakeBenchContent(view.Scene);
    TGGlobe globe(std::make_unique<TGDefaultRenderer>());
    globe.SetClientSize(1920, 1080);
    TGProjector& projector = globe.Projector();
    projector.SetProjectionClass(view.Projection);
    projector.SetXRotation(0);
    projector.SetYRotation(0);
    projector.SetZRotation(0);
    globe.FitWorld();
    if (view.XRotation != 0 || view.YRotation != 0) {
        projector.SetXRotation(view.XRotation);
        projector.SetYRotation(view.YRotation);
    }
    if (view.Centre)
        globe.CenterOnLL(RoundToInt32(view.Centre->second * GUPerDegree), RoundToInt32(view.Centre->first * GUPerDegree));
    if (view.Zoom != 1)
        projector.SetScaleFactor(projector.ScaleFactor() * view.Zoom);
    globe.Graticule().SetDrawMode(gdNone);
    globe.RootLayer()->Layers().Add(MakeFeatureLayer(globe, content->Features(), content->TitleFont()));
    globe.Redraw();
    globe.Paint();
    return static_cast<TGQtRenderer&>(globe.Renderer()).Image().copy();
}

std::map<std::string, std::string> ReadKept()
{
    std::map<std::string, std::string> kept;
    std::ifstream in(kKept);
    std::string name, hash;
    while (in >> name >> hash)
        kept[name] = hash;
    return kept;
}

std::string Hex(std::uint64_t value)
{
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

TEST(ScenePicture, EveryViewDrawsItsKeptPicture)
{
    const SceneView views[] = {
        {"lines-sphere", "bench-lines", TGSphericalPrj::kClassName},
        {"lines-mercator", "bench-lines", TGMercatorPrj::kClassName},
        {"lines-cartesian", "bench-lines", TGCartesianPrj::kClassName},
        {"polygons-sphere", "bench-polygons", TGSphericalPrj::kClassName},
        {"polygons-mercator", "bench-polygons", TGMercatorPrj::kClassName},
        {"polygons-cartesian", "bench-polygons", TGCartesianPrj::kClassName},
        // Tilted, with a rim cutting many shapes and lines, and zoomed so the viewport cuts them.
        {"lines-sphere-tilted-zoomed", "bench-lines", TGSphericalPrj::kClassName, 35, -60, {}, 3},
        {"polygons-sphere-tilted", "bench-polygons", TGSphericalPrj::kClassName, -40, 150},
        {"lines-mercator-zoomed", "bench-lines", TGMercatorPrj::kClassName, 0, 0, {{45, 170}}, 6},
        {"polygons-cartesian-dateline", "bench-polygons", TGCartesianPrj::kClassName, 0, 0, {{20, 175}}, 2},
        {"world-sphere-tilted", "world-test", TGSphericalPrj::kClassName, 50, 160},
        {"world-mercator-dateline", "world-test", TGMercatorPrj::kClassName, 0, 0, {{0, 170}}},
        {"world-cartesian", "world-test", TGCartesianPrj::kClassName},
    };
    const bool update = [] {
        const char* value = std::getenv("ORVANE_UPDATE_SCENE_PICTURES");
        return value != nullptr && std::string(value) == "1";
    }();
    const std::map<std::string, std::string> kept = ReadKept();
    std::ostringstream written;
    for (const SceneView& view : views) {
        SCOPED_TRACE(view.Name);
        const QImage picture = Picture(view);
        ASSERT_EQ(picture.size(), QSize(1920, 1080));
        const std::string hash = Hex(Fingerprint(picture));
        written << view.Name << " " << hash << "\n";
        if (update)
            continue;
        const auto found = kept.find(view.Name);
        ASSERT_NE(found, kept.end()) << "no kept picture in " << kKept;
        if (found->second != hash) {
            const std::string file = std::string("scene-picture-") + view.Name + ".png";
            picture.save(QString::fromStdString(file), "PNG");
            ADD_FAILURE() << view.Name << " draws another picture, saved as " << file;
        }
    }
    if (update) {
        std::filesystem::create_directories(kKept.parent_path());
        std::ofstream(kKept) << written.str();
    }
}

}  // namespace
}  // namespace orvane::engine
