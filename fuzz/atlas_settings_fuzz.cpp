// Globe.xml and the atlas options files come from atlas documents and the user's folder, which
// may be damaged or made elsewhere: any bytes must read or fail with a message, and whatever was
// read must apply to a view and a globe, draw its scale legend and write out again.
#include "atlas/core/map/globe_settings.h"
#include "atlas/core/options/atlas_options.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/projector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    atlas::TAtlasOptions options;
    try {
        options.LoadFromBytes(bytes);
    } catch (const atlas::EAppXMLError&) {
    }
    try {
        const atlas::TGlobeSettings settings = atlas::GlobeSettingsFromBytes(bytes);
        engine::TGGlobe globe(std::make_unique<engine::TGRecordingRenderer>());
        globe.SetClientSize(320, 200);
        if (settings.View)
            atlas::ApplyGlobeView(globe.Projector(), *settings.View);
        if (settings.Options)
            options = *settings.Options;
        options.ApplyToGlobe(globe);
        options.DrawScaleLegend(globe);
        (void)atlas::GlobeSettingsToBytes(atlas::GlobeViewOf(globe.Projector()), options);
    } catch (const atlas::EAppXMLError&) {
    }
    (void)options.SaveToBytes();
    return 0;
}
