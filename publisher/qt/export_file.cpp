/*
 * Turns a Qt file name into a filesystem path and passes it to the engine's file replacement
 * functions. Their std::system_error becomes a "Cannot write" message, and an empty string means
 * success.
 */
#include "publisher/qt/export_file.h"

#include <QFile>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/base/file_replacement.h"

namespace orvane::publisher {

namespace {

std::filesystem::path PathOf(const QString& fileName)
{
    // QFile::encodeName yields the name in the local 8-bit file name encoding, the same bytes Qt
    // itself would use to open the file.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString CannotWrite(const QString& fileName, const std::system_error& error)
{
    return QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromStdString(error.code().message()));
}

}  // namespace

QString WriteExportFile(const QString& fileName, const QByteArray& bytes)
{
    try {
        // The string_view gets its size explicitly, so image bytes that contain zeros are written
        // whole.
        engine::ReplaceFileWithBytes(PathOf(fileName),
                                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::system_error& error) {
        return CannotWrite(fileName, error);
    }
    return {};
}

QString ExportTargetError(const QString& fileName)
{
    try {
        // Only checks the target and writes nothing.
        engine::CheckReplaceableTarget(PathOf(fileName));
    } catch (const std::system_error& error) {
        return CannotWrite(fileName, error);
    }
    return {};
}

}  // namespace orvane::publisher
