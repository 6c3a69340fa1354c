#pragma once

// Pictures the Qt commands write as PNG files: encoded in memory and written as every file is
// replaced (engine/core/base/file_replacement.h), so that a full disk keeps the old picture whole,
// a target that is no regular file is refused, and the name is the file system's own bytes.

#include <QImage>

#include <string>

namespace orvtool {

// Throws std::system_error naming the file and the cause, or std::runtime_error when the picture
// cannot be encoded.
void WritePngFile(const QImage& picture, const std::string& fileName);

}  // namespace orvtool
