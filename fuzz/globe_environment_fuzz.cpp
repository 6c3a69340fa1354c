// Feeds arbitrary bytes to the globe as an environment file: the XML becomes the globe's
// colours, graticule, projector, renderer and layer tree. Besides never crashing or hanging,
// the globe must still render afterwards.
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/xml/xml_document.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TGXML_Document document("Globe");
    document.LoadFromString(text);
    TGGlobe globe(std::make_unique<TGRecordingRenderer>());
    globe.SetClientSize(64, 48);
    try {
        globe.LoadEnvironment(&document.Root());
    } catch (const std::exception&) {
        // Values that cannot be read are reported as errors; the globe stays usable.
    }
    globe.Redraw();
    globe.Paint();
    return 0;
}
