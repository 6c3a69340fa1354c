/*
 * Moves shapes between a document and the system clipboard. The shapes travel as the text that the
 * document's CopySelection and CutSelection produce and its Paste reads, always under the
 * document's MIME type, and an empty text means there is no selection.
 */
#include "publisher/qt/shape_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvane::publisher {
namespace {

QString MimeType()
{
    // The length is passed explicitly, so the view does not need to end in a null.
    return QString::fromLatin1(TdtpDocument::kClipboardMimeType.data(),
                               static_cast<qsizetype>(TdtpDocument::kClipboardMimeType.size()));
}

void Put(const std::string& text)
{
    // Ownership of the QMimeData passes to the clipboard in setMimeData.
    auto* data = new QMimeData;
    data->setData(MimeType(), QByteArray::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

bool CopySelectionToClipboard(const TdtpDocument& document)
{
    const std::string text = document.CopySelection();
    if (text.empty())
        return false;
    Put(text);
    return true;
}

bool CutSelectionToClipboard(TdtpDocument& document)
{
    const std::string text = document.CutSelection();
    if (text.empty())
        return false;
    Put(text);
    return true;
}

bool ClipboardHasShapes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(MimeType());
}

int PasteFromClipboard(TdtpDocument& document)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The format is checked before reading, so plain text or data from another program pastes
    // nothing and returns 0.
    if (data == nullptr || !data->hasFormat(MimeType()))
        return 0;
    const QByteArray bytes = data->data(MimeType());
    return document.Paste(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace orvane::publisher
