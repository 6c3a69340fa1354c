#pragma once

// The Qt side of TGBitmap: a QImage over its pixel memory, loading from picture files, and
// drawing the bitmap onto a painter.

#include <QImage>
#include <QRect>
#include <QString>

#include "engine/core/render/bitmap.h"

class QPainter;

namespace orvane::engine {

// A QImage that paints straight into a bitmap's pixels. It is the only image over that memory
// and is never copied (a copy would detach and later drawing would land in the copy); Attach
// again after the bitmap was resized.
class TGBitmapImage {
public:
    explicit TGBitmapImage(TGBitmap& bitmap) : bitmap_(bitmap) { Attach(); }
    TGBitmapImage(const TGBitmapImage&) = delete;
    TGBitmapImage& operator=(const TGBitmapImage&) = delete;

    // Re-attaches when the bitmap's memory moved; returns the image.
    QImage& Image();

private:
    void Attach();

    TGBitmap& bitmap_;
    QImage image_;
    std::uint64_t generation_ = ~std::uint64_t{0};
};

// Loads any picture format Qt reads. A missing file leaves the bitmap unchanged and returns
// false; so does a file that is not a picture.
bool LoadBitmapFromFile(TGBitmap& bitmap, const QString& fileName);

// Copies a Qt image into the bitmap at the image's size.
void AssignImage(TGBitmap& bitmap, const QImage& image);

// Stretches the whole bitmap onto a rectangle, nearest neighbour, as the desktop's stretch copy.
void DrawBitmap(QPainter& painter, const QRect& target, const TGBitmap& bitmap);

}  // namespace orvane::engine
