#pragma once

// Publisher map files on disk: read with a size cap, written whole through a temporary file that
// replaces the target only when everything was written (engine/core/base/file_replacement.h: a
// link stays a link, a read-only file is refused, and what a killed save left goes).

#include <QString>

#include <filesystem>

#include "publisher/core/dtp_file.h"

namespace orvane::publisher {

// Loads the file into the document (see ReadDocument); a file that cannot be read, is not a
// regular file or is larger than kMaxFileBytes gives an error and leaves the document as it was.
TdtpReadResult LoadDocumentFile(TdtpDocument& document, const QString& fileName);

// Saves the document; returns an empty string or the message. The document becomes unmodified.
QString SaveDocumentFile(TdtpDocument& document, const QString& fileName);
// The same for a name of the file system's own bytes (which need not be UTF-8).
QString SaveDocumentFile(TdtpDocument& document, const std::filesystem::path& fileName);

}  // namespace orvane::publisher
