/*
 * Connects TGBitmap with QImage. TGBitmapImage wraps the bitmap's pixel memory in place and wraps
 * it again whenever the bitmap's memory generation changes. AssignImage and LoadBitmapFromFile
 * copy a picture into the bitmap, and DrawBitmap wraps the bitmap read-only to paint it.
 */
#include "engine/qt/bitmap_image.h"

#include <QFileInfo>
#include <QPainter>

namespace orvane::engine {

void TGBitmapImage::Attach()
{
    generation_ = bitmap_.MemoryGeneration();
    if (bitmap_.Empty()) {
        image_ = QImage();
        return;
    }
    auto* bits = reinterpret_cast<uchar*>(bitmap_.Bits().data());
    // The non-const pointer makes QImage draw into the bitmap's memory without copying it; each
    // row is Width() * 4 bytes.
    image_ = QImage(bits, bitmap_.Width(), bitmap_.Height(), bitmap_.Width() * 4, QImage::Format_RGB32);
}

QImage& TGBitmapImage::Image()
{
    if (generation_ != bitmap_.MemoryGeneration())
        Attach();
    return image_;
}

void AssignImage(TGBitmap& bitmap, const QImage& image)
{
    const QImage converted = image.convertToFormat(QImage::Format_RGB32);
    bitmap.SetSize(converted.width(), converted.height());
    for (int y = 0; y < converted.height(); ++y) {
        const auto* line = reinterpret_cast<const TGPixel*>(converted.constScanLine(y));
        // Copying line by line reads each source row from its own scan-line start, so the copy
        // does not depend on Qt's row length matching the bitmap's.
        std::copy(line, line + converted.width(), bitmap.ScanLine(y));
    }
}

bool LoadBitmapFromFile(TGBitmap& bitmap, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    QImage image;
    if (!image.load(fileName))
        return false;
    // AssignImage is reached only after a successful load, so a failure leaves the bitmap as it
    // was.
    AssignImage(bitmap, image);
    return true;
}

void DrawBitmap(QPainter& painter, const QRect& target, const TGBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    // A read-only view: the const constructor never writes to the pixels.
    const QImage view(reinterpret_cast<const uchar*>(bitmap.Bits().data()), bitmap.Width(), bitmap.Height(),
                      bitmap.Width() * 4, QImage::Format_RGB32);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing is switched off to get nearest-neighbour scaling and is restored afterwards, so
    // the caller's painter keeps its own hint.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace orvane::engine
