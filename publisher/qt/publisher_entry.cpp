/*
 * Entry points the main window calls. Each one builds its window on the stack, runs it modally and
 * destroys it on return, so every call starts fresh.
 */
#include "publisher/qt/publisher_entry.h"

#include "publisher/qt/publish_map_dialog.h"
#include "publisher/qt/publisher_window.h"

namespace orvane::publisher {

void ShowPublisher(QWidget* owner, const QString& fileName)
{
    TfrmPublisher publisher(owner);
    publisher.OpenDocument(fileName);
    publisher.ShowModal();
}

bool ShowPublishMap(QWidget* owner, atlas::TfrmMap& map, const atlas::TOVMapItemList* items)
{
    TfrmPublishMap dialog(map, items, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool IsPublisherFile(const QString& fileName)
{
    // The match ignores case, so "PLAN.ORVM" counts.
    return fileName.endsWith(QStringLiteral(".orvm"), Qt::CaseInsensitive);
}

}  // namespace orvane::publisher
