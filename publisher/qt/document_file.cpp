/*
 * Reads and writes publisher map files for the Qt side. Loading checks that the name exists, is a
 * regular file and is within kMaxFileBytes, then opens it and passes the bytes to ReadDocument.
 * Saving serialises with WriteDocument and writes through engine::ReplaceFileWithBytes; a
 * std::system_error from that becomes the returned message, and only a save that succeeds clears
 * the modified flag.
 */
#include "publisher/qt/document_file.h"

#include <QFile>
#include <QFileInfo>

#include <system_error>

#include "engine/core/base/file_replacement.h"

namespace orvane::publisher {

TdtpReadResult LoadDocumentFile(TdtpDocument& document, const QString& fileName)
{
    TdtpReadResult result;
    const QFileInfo info(fileName);
    if (!info.exists()) {
        result.Error = "Cannot find " + fileName.toStdString();
        return result;
    }
    if (!info.isFile() || info.size() > static_cast<qint64>(kMaxFileBytes)) {
        // The cap is shown in whole MiB by shifting out 20 bits; a cap of 16777216 bytes reads as
        // 16.
        result.Error = "The file " + fileName.toStdString() + " is not a publisher map of at most " +
                       std::to_string(kMaxFileBytes >> 20) + " MiB.";
        return result;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = "Cannot open " + fileName.toStdString() + ": " + file.errorString().toStdString();
        return result;
    }
    // One byte beyond the cap is requested, so a file that grew after the size check does not
    // arrive cut to exactly kMaxFileBytes.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxFileBytes) + 1);
    return ReadDocument(document, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString SaveDocumentFile(TdtpDocument& document, const QString& fileName)
{
    // QFile::encodeName gives the name in the file system's own byte encoding, which the path
    // overload then uses unchanged.
    return SaveDocumentFile(document, std::filesystem::path(QFile::encodeName(fileName).toStdString()));
}

QString SaveDocumentFile(TdtpDocument& document, const std::filesystem::path& fileName)
{
    const std::string text = WriteDocument(document);
    try {
        engine::ReplaceFileWithBytes(fileName, text);
    } catch (const std::system_error& error) {
        // The cause as the system words it, after the file's name the error starts with.
        return QStringLiteral("Cannot save %1: %2")
            .arg(QFile::decodeName(QByteArray::fromStdString(fileName.string())),
                 QString::fromStdString(error.code().message()));
    }
    // Reached only when the replacement did not throw, so a failed save leaves the document marked
    // modified.
    document.SetModified(false);
    return {};
}

}  // namespace orvane::publisher
