/*
 * Loads the bitmap through the raster's object source on first draw and renders it as one tile.
 */
#include "engine/core/objects/raster_bitmap_data.h"

#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/object_source.h"

namespace orvane::engine {

void TGRasterBitmapData::Load()
{
    if (Name().empty())
        return;
    if (TGObjectSource* source = Raster().GetObjectSource()) {
        // Set before loading, so a load that fails leaves the bitmap empty and is not tried again.
        tried_ = true;
        std::string fileName = Name();
        source->LoadImage(bitmap_, fileName);
    }
}

void TGRasterBitmapData::Render(TGGlobeContext& globe)
{
    if (!tried_)
        Load();
    if (bitmap_.Empty())
        return;
    Raster().RenderTile(globe, bitmap_, TRect{0, 0, Width(), Height()}, TRect{0, Height(), Width(), 0});
}

}  // namespace orvane::engine
