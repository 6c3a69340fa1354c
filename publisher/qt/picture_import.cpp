/*
 * Turns picture files and in-memory images into page shapes. ImportPictureFile picks the path by
 * extension: EMF and WMF go through MetafileShape to SVG, everything else through QImageReader and
 * BitmapShapeFromImage, which stores PNG bytes from EncodePng. Both paths refuse oversized input
 * before decoding.
 */
#include "publisher/qt/picture_import.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "publisher/core/metafile_convert.h"

namespace orvane::publisher {
namespace {

// 96 pixels per inch: an 800-pixel-wide image becomes 800 x 25.4 / 96, about 211.7 mm wide.
constexpr double kMmPerScreenPixel = 25.4 / 96;

std::unique_ptr<TdtpShape> MetafileShape(const QString& fileName, TMetafileKind kind, QString& error)
{
    QFile file(fileName);
    // Checked before the file is opened, so an oversized file is never read; a missing file
    // reports size 0 and fails at open.
    if (QFileInfo(fileName).size() > static_cast<qint64>(kMaxPictureBytes)) {
        error = QStringLiteral("%1 is larger than 256 MiB.").arg(fileName);
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    const TMetafileConversion converted = ConvertMetafileToSvg(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}, kind);
    if (!converted.Error.empty()) {
        error = QString::fromStdString(converted.Error);
        return nullptr;
    }
    auto shape = std::make_unique<TdtpExposedMetafile>();
    shape->SetSvg(converted.Svg);
    // Metafiles start at fixed 50 x 50 bounds, whatever the drawing's own size.
    shape->SetBounds({0, 0, 50, 50});
    return shape;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return {bytes.begin(), bytes.end()};
}

std::unique_ptr<TdtpBitmapShape> BitmapShapeFromImage(const QImage& image, bool opaque)
{
    if (image.isNull())
        return nullptr;
    const QImage stored = opaque ? image.convertToFormat(QImage::Format_RGB32) : image;
    auto shape = std::make_unique<TdtpBitmapShape>();
    if (!shape->SetPng(EncodePng(stored)))
        return nullptr;
    shape->SetBounds({0, 0, image.width() * kMmPerScreenPixel, image.height() * kMmPerScreenPixel});
    return shape;
}

TPictureImport ImportPictureFile(const QString& fileName)
{
    TPictureImport result;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("emf") || extension == QLatin1String("wmf")) {
        result.Shape = MetafileShape(fileName, extension == QLatin1String("emf") ? TMetafileKind::Emf : TMetafileKind::Wmf,
                                     result.Error);
        return result;
    }
    QImageReader reader(fileName);
    if (!reader.canRead()) {
        result.Recognised = false;
        return result;
    }
    const QSize size = reader.size();
    // Uses the header's size alone, before any pixel is decoded; the product is taken in 64 bits
    // so large dimensions cannot overflow, and an unknown size is refused too.
    if (!size.isValid() || static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) >
                               kMaxPicturePixels) {
        result.Error = QStringLiteral("%1 is larger than %2 pixels.").arg(fileName).arg(kMaxPicturePixels);
        return result;
    }
    // The reader's limit is in megabytes, so the pixel limit times 4 bytes per pixel is shifted
    // down by 20 bits.
    reader.setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 >> 20));
    const QImage image = reader.read();
    if (image.isNull()) {
        result.Error = QStringLiteral("Cannot read %1: %2").arg(fileName, reader.errorString());
        return result;
    }
    // Only images with an alpha channel keep it; the rest are stored as RGB32.
    result.Shape = BitmapShapeFromImage(image, !image.hasAlphaChannel());
    if (result.Shape == nullptr)
        result.Error = QStringLiteral("Cannot read %1.").arg(fileName);
    return result;
}

}  // namespace orvane::publisher
