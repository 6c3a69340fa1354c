/*
 * Builds the sample page from a picture computed here and encoded as PNG, plus a fixed SVG
 * drawing, both passed to BuildSampleDocument.
 */
#include "publisher/qt/sample_pictures.h"

#include <QImage>
#include <QPainter>

#include "publisher/qt/picture_import.h"

namespace orvane::publisher {
namespace {

constexpr const char* kSampleSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="45" fill="#2a7fff" stroke="#003380" stroke-width="4"/>)"
    R"(<path d="M20 60 L50 20 L80 60 Z" fill="#ffcc00"/></svg>)";

QImage SamplePicture()
{
    QImage image(kSamplePictureWidth, kSamplePictureHeight, QImage::Format_RGB32);
    // Red rises by 3 per column and green falls by 3 per row, which keeps both within 0 to 255 at
    // 64 x 48. Blue switches between 160 and 60 in 8-pixel checks, so pixel (8, 0) is (64, 200,
    // 60).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x * 3, 200 - y * 3, (x / 8 + y / 8) % 2 ? 60 : 160));
    return image;
}

}  // namespace

void BuildSampleWithPictures(TdtpDocument& document)
{
    BuildSampleDocument(document, EncodePng(SamplePicture()), kSampleSvg);
}

}  // namespace orvane::publisher
