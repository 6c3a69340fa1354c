// What the globe context tells presenters of the layer they draw for; defined here, where
// layers are known, so that presenters need not include them.

#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"

namespace orvane::engine {

std::uint8_t TGGlobeContext::LayerAlpha(const TGLayer& layer) { return layer.EffectiveAlpha(); }

bool TGGlobeContext::LoadLayerImage(TGLayer& layer, TGBitmap& bitmap, std::string& fileName)
{
    return layer.LoadImage(bitmap, fileName);
}

}  // namespace orvane::engine
