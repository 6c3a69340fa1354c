#pragma once

// TdtpImageFiler: writes a page image to a file whose extension picks the format: ".png" and
// ".bmp" through Qt's writers, ".jpg" and ".jpeg" as JPEG of quality 90, ".gif" as GIF after
// reducing the picture to 256 colours. The file is written as every export is (export_file.h).

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace orvane::publisher {

enum class TImageFormat { Png, Bmp, Jpeg, Gif };

class TdtpImageFiler {
public:
    static constexpr int kJpegQuality = 90;

    // The format for a file name's extension (any case), or nothing for another extension.
    static std::optional<TImageFormat> FormatOf(const QString& fileName);

    // Writes the image; returns an empty string, or the error message.
    static QString Write(const QImage& image, const QString& fileName);

    // The encoded bytes of a format, or nothing (with the message) when encoding failed.
    static std::optional<QByteArray> Encode(const QImage& image, TImageFormat format, QString& error);
};

}  // namespace orvane::publisher
