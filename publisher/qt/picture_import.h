#pragma once

// Pictures brought into a page: image files (JPEG, GIF, PNG, BMP) and the published map's
// bitmap become PNG bitmap shapes; EMF and WMF files become SVG metafile shapes.

#include <QImage>
#include <QString>
#include <memory>

#include "publisher/core/dtp_picture_shapes.h"

namespace orvane::publisher {

struct TPictureImport {
    std::unique_ptr<TdtpShape> Shape;  // the new shape, sized from the picture at 96 dpi
    QString Error;                     // a file that was recognised but could not be read
    // False for a file that is no picture this program reads: nothing is inserted, nothing said.
    bool Recognised = true;
};

// Reads a picture file: ".emf" and ".wmf" (any case) as metafiles, anything else as an image
// when Qt recognises it. Images larger than the picture limit are refused before decoding.
TPictureImport ImportPictureFile(const QString& fileName);

// A bitmap shape holding the image as PNG (every pixel opaque when `opaque`); null when the image
// is empty or too large.
std::unique_ptr<TdtpBitmapShape> BitmapShapeFromImage(const QImage& image, bool opaque = true);

// PNG bytes of an image.
std::vector<std::uint8_t> EncodePng(const QImage& image);

}  // namespace orvane::publisher
