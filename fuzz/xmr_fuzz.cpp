// Feeds arbitrary bytes to the multi-resolution image reader: the first two bytes give the
// length of the description (".XMR"), the rest is the tile file (".dmr"). The image is drawn
// through the recording renderer on a flat view. Nothing may crash, hang or allocate without
// bound, whatever the description claims about sizes, levels and tile offsets.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/context/globe_context.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/raster_tile_cache.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/projector.h"

using namespace orvane::engine;

namespace {

class FlatGlobe : public TGGlobeContext {
public:
    FlatGlobe() : host(360, 180), projector(host)
    {
        projector.SetProjectionClass("TGCartesianPrj");
        projector.SetScaleFactor(0);
        renderer.Resize(360, 180);
        renderer.SetViewScale(projector.ViewScale());
    }
    const TGProjector& Projector() const override { return projector; }
    TGRenderer& Renderer() override { return renderer; }
    const TGRenderer& Renderer() const override { return renderer; }

    TGFixedSizeHost host;
    TGProjector projector;
    TGRecordingRenderer renderer;
};

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const std::string base = "/tmp/orvane_xmr_fuzz_" + std::to_string(::getpid());
    const std::size_t split = std::min<std::size_t>(size - 2, data[0] | (std::size_t{data[1]} << 8));
    writeFile(base + ".XMR", data + 2, split);
    writeFile(base + ".dmr", data + 2 + split, size - 2 - split);

    TGRasterTileCache::Instance().Clear();
    static FlatGlobe globe;
    const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    raster->GetMorph().SetScales(100'000, 100'000);
    raster->SetImageName(base + ".XMR");
    raster->GetMER();
    raster->PointInObject(TGPointLL{0, 0, 0}, 0);
    raster->Render(globe);
    globe.renderer.Forget();
    return 0;
}
