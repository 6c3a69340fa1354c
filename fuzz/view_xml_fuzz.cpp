// Feeds arbitrary bytes to the engine XML parser and loads pens, brushes, fonts and a projector
// from the result: every load either succeeds or throws the documented error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/base/exception.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/color.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/xml_document.h"

using namespace orvane::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        StringToColor(text);
    } catch (const EConvertError&) {
    }
    TGXML_Document document("Fuzz");
    try {
        document.LoadFromString(text);
    } catch (const EGException&) {
        return 0;
    }
    if (!document.HasRoot())
        return 0;
    const TGXML_Element& root = document.Root();
    try {
        TGPen pen;
        pen.LoadEnvironment(&root);
        TGBrush brush;
        brush.LoadEnvironment(&root);
        TGFont font;
        font.LoadEnvironment(&root);
    } catch (const EGException&) {
    } catch (const EConvertError&) {
    }
    TGFixedSizeHost host(640, 480);
    TGProjector projector(host);
    projector.LoadEnvironment(&root);
    // Whatever was loaded, the view must still work.
    TGRecordingRenderer renderer;
    renderer.Resize(640, 480);
    renderer.SetViewScale(projector.ViewScale());
    renderer.DrawPoly(projector.Model().WorldOutline(), true);
    TGPointLL point;
    projector.XYToPointLL(320, 240, point);
    return 0;
}
