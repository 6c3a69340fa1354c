/*
 * Encodes a QImage to PNG in an in-memory buffer and only then hands the bytes to
 * ReplaceFileWithBytes. An encoding failure therefore throws before the target file is touched.
 */
#include "png_file.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string_view>

#include "engine/core/base/file_replacement.h"

namespace orvtool {

void WritePngFile(const QImage& picture, const std::string& fileName)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        throw std::runtime_error("cannot write " + fileName + ": the picture cannot be encoded");
    orvane::engine::ReplaceFileWithBytes(fileName, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace orvtool
