/*
 * Gives a list window a modal show, a helper that adds toolbar commands ahead of the export
 * action, and a Closed signal emitted only when a close is accepted.
 */
#include "atlas/qt/placetools/modal_list_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QToolBar>

namespace orvane::atlas {

void TModalListWindow::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &TModalListWindow::Closed, &loop, &QEventLoop::quit);
    show();
    // Blocks in a local event loop until closeEvent emits Closed; a refused close keeps the loop
    // running.
    loop.exec();
}

QToolBar& TModalListWindow::ToolBar() const { return *findChild<QToolBar*>(); }

QAction* TModalListWindow::AddCommand(const QString& text)
{
    auto* action = new QAction(text, this);
    ToolBar().insertAction(ExportAction(), action);
    return action;
}

void TModalListWindow::closeEvent(QCloseEvent* event)
{
    TfrmList::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}

}  // namespace orvane::atlas
