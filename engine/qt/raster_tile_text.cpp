/*
 * Gives the multi-resolution image data a writer that paints black text onto a tile's bitmap
 * through a QPainter over its image.
 */
#include "engine/qt/raster_tile_text.h"

#include <QPainter>
#include <QString>

#include "engine/core/objects/raster_xmr_data.h"
#include "engine/qt/bitmap_image.h"

namespace orvane::engine {

void InstallRasterTileText()
{
    TGRasterXMRData::SetNoImageDataWriter([](TGBitmap& tile, int x, int y, std::string_view text) {
        TGBitmapImage image(tile);
        QPainter painter(&image.Image());
        painter.setPen(Qt::black);
        // The explicit length means the view needs no terminating null.
        painter.drawText(x, y, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
}

}  // namespace orvane::engine
