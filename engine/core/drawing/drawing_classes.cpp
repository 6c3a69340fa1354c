/*
 * Registers the pen, brush and font classes with the engine's class registry, each under its class
 * name and a display name.
 */
#include "engine/core/drawing/drawing_classes.h"

#include "engine/core/base/class_registry.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"

namespace orvane::engine {

void RegisterDrawingClasses()
{
    RegisterEngineClass<TGPen>("TGPen", "Globe Pen");
    RegisterEngineClass<TGBrush>("TGBrush", "Globe Brush");
    RegisterEngineClass<TGFont>("TGFont", "Globe Font");
}

}  // namespace orvane::engine
