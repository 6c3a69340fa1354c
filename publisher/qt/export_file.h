#pragma once

// The files the Publisher exports (page pictures, PDF pages): written whole as every file the
// program writes is replaced (engine/core/base/file_replacement.h), so that a failure leaves an
// existing file as it was and a target that is no regular file (a named pipe, a device, a
// folder) is refused and left alone.

#include <QByteArray>
#include <QString>

namespace orvane::publisher {

// An empty string, or "Cannot write NAME: CAUSE" with the system's words for the cause ("No
// space left on device").
QString WriteExportFile(const QString& fileName, const QByteArray& bytes);

// The same message for a target that cannot be replaced at all (no regular file, or read-only),
// for exports to say before they draw the page; empty otherwise.
QString ExportTargetError(const QString& fileName);

}  // namespace orvane::publisher
