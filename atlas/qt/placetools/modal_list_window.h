#pragma once

// A list window that the main window shows modally: ShowModal() returns when it closes. The
// place lists and the nearby places report are such windows.

#include "atlas/qt/windows/list_window.h"

class QToolBar;

namespace orvane::atlas {

class TModalListWindow : public TfrmList {
    Q_OBJECT

public:
    using TfrmList::TfrmList;

    // Shows the window modally to the whole program and waits until it is closed.
    void ShowModal();
    // The window's toolbar, where descendants put their commands before "&Export".
    QToolBar& ToolBar() const;
    // Inserts a command into the toolbar before "&Export".
    QAction* AddCommand(const QString& text);

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace orvane::atlas
