/*
 * Encodes a QImage in memory as JPEG through libjpeg, GIF through giflib, or PNG and BMP through
 * QImageWriter, and then writes the result with WriteExportFile. Write picks the format from the
 * file's extension alone. Each encoder returns nullopt and fills the error string when it fails.
 * The file is touched only after encoding has succeeded, so a failed encoding leaves any existing
 * file as it was.
 */
#include "publisher/qt/image_filer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>

#include "publisher/qt/export_file.h"

namespace orvane::publisher {
namespace {

// libjpeg reports errors through this manager: the message is kept and control jumps back to
// the encoder instead of the library's default, which ends the process.
struct JpegErrorManager {
    // base must be the first member, so that the error manager pointer libjpeg passes back can be
    // cast to the whole struct in JpegErrorExit.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // Returns to the setjmp in EncodeJpegRows, which then sees 1.
    std::longjmp(manager->jump, 1);
}

// Encodes 8-bit RGB rows. Only plain C objects live across the jump, so nothing is skipped.
bool EncodeJpegRows(const unsigned char* rgb, int width, int height, unsigned char** out, unsigned long* size,
                    char* message)
{
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegErrorExit;
    // setjmp returns 0 on the first pass; after an error jump it tears down the compressor and
    // copies the formatted message out.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    // With *out null, libjpeg allocates the output buffer itself with malloc; EncodeJpeg frees it
    // with std::free.
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, TdtpImageFiler::kJpegQuality, TRUE);
    // 200 dots per centimetre equals 508 dots per inch.
    info.density_unit = 2;  // dots per centimetre: 20 px/mm
    info.X_density = info.Y_density = 200;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each row starts at scanline × width × 3 bytes; for example, at width 100 row 2 starts at
        // byte 600.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

std::optional<QByteArray> EncodeJpeg(const QImage& image, QString& error)
{
    // RGB888 matches the 3 components and JCS_RGB set for the compressor.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Rows without padding.
    std::vector<unsigned char> rows(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()) * 3);
    // QImage pads each scanline to a multiple of 4 bytes, so only width × 3 bytes of each line are
    // copied; at width 5 that is 15 of 16 bytes.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb.width()) * 3, rgb.constScanLine(y),
                    static_cast<std::size_t>(rgb.width()) * 3);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = EncodeJpegRows(rows.data(), rgb.width(), rgb.height(), &out, &size, message);
    std::optional<QByteArray> bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    else
        error = QStringLiteral("The JPEG image could not be written: %1").arg(QString::fromLocal8Bit(message));
    // Runs on success and failure alike; freeing a null pointer does nothing.
    std::free(out);
    return bytes;
}

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length reports every byte as written.
int WriteGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

std::optional<QByteArray> EncodeGif(const QImage& image, QString& error)
{
    // Qt keeps up to 256 exact colours and otherwise reduces to its own palette with dithering.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    QByteArray bytes;
    int status = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteGifBytes, &status);
    if (gif == nullptr) {
        error = QStringLiteral("The GIF image could not be written: %1").arg(QString::fromLatin1(GifErrorString(status)));
        return std::nullopt;
    }
    const QList<QRgb> table = indexed.colorTable();
    // GIF palettes have a power of two of entries.
    int bits = 1;
    // The smallest bits, at least 1, with 2^bits ≥ the table size; 5 colours give bits 3 and 8
    // entries, 256 colours give 8.
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject* palette = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < (1 << bits); ++i) {
        // Entries past the image's colour table are filled with black.
        const QRgb color = i < table.size() ? table[i] : 0;
        palette->Colors[i] = {static_cast<GifByteType>(qRed(color)), static_cast<GifByteType>(qGreen(color)),
                              static_cast<GifByteType>(qBlue(color))};
    }
    // The screen descriptor carries the palette as the global colour map with background index 0;
    // the image descriptor is not interlaced and has no local map.
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, palette) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Stops at the first line that fails.
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // The error code is read here because EGifCloseFile frees gif.
    const int lastError = gif->Error;
    GifFreeMapObject(palette);
    int closeStatus = 0;
    // The close is evaluated first, so the file is closed even when an earlier step failed.
    ok = EGifCloseFile(gif, &closeStatus) == GIF_OK && ok;
    if (!ok) {
        error = QStringLiteral("The GIF image could not be written: %1")
                    .arg(QString::fromLatin1(GifErrorString(lastError != 0 ? lastError : closeStatus)));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<TImageFormat> TdtpImageFiler::FormatOf(const QString& fileName)
{
    // The suffix after the last dot, lowercased, so "Page.JPG" is JPEG; a name with no suffix
    // gives nullopt.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("png"))
        return TImageFormat::Png;
    if (extension == QLatin1String("bmp"))
        return TImageFormat::Bmp;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return TImageFormat::Jpeg;
    if (extension == QLatin1String("gif"))
        return TImageFormat::Gif;
    return std::nullopt;
}

std::optional<QByteArray> TdtpImageFiler::Encode(const QImage& image, TImageFormat format, QString& error)
{
    switch (format) {
    case TImageFormat::Jpeg: return EncodeJpeg(image, error);
    case TImageFormat::Gif: return EncodeGif(image, error);
    case TImageFormat::Png:
    case TImageFormat::Bmp: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format == TImageFormat::Png ? "png" : "bmp");
        // BMP is written from RGB32, which drops any alpha; PNG is written in the image's own
        // format.
        if (!writer.write(format == TImageFormat::Bmp ? image.convertToFormat(QImage::Format_RGB32) : image)) {
            error = QStringLiteral("The image could not be written: %1").arg(writer.errorString());
            return std::nullopt;
        }
        return bytes;
    }
    }
    // Reached only for a value outside the enum's four formats.
    return std::nullopt;
}

QString TdtpImageFiler::Write(const QImage& image, const QString& fileName)
{
    const auto format = FormatOf(fileName);
    if (!format)
        return QStringLiteral("Unknown image format: %1 (use .jpg, .jpeg, .gif, .png or .bmp)").arg(fileName);
    QString error;
    const auto bytes = Encode(image, *format, error);
    if (!bytes)
        return error;
    return WriteExportFile(fileName, *bytes);
}

}  // namespace orvane::publisher
