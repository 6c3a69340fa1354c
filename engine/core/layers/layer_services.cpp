// What the globe context tells presenters and the label renderer of the layers they draw for; defined here, where
// layers are known, so that presenters need not include them.

#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"

namespace orvane::engine {

std::uint8_t TGGlobeContext::LayerAlpha(const TGLayer& layer) { return layer.EffectiveAlpha(); }

bool TGGlobeContext::LoadLayerImage(TGLayer& layer, TGBitmap& bitmap, std::string& fileName)
{
    return layer.LoadImage(bitmap, fileName);
}

bool TGGlobeContext::LayerShown(const TGLayer& layer) { return layer.Visible() && layer.Enabled(); }

TGObjectSource& TGGlobeContext::LayerSource(const TGLayer& layer) { return layer.GetObjectSource(); }

}  // namespace orvane::engine
