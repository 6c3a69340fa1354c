#pragma once

// The program's help: HTML pages in the folder "help" beside the program, one per help context
// ("1070.html" for the main window) and "index.html" for the contents. A page opens in the
// desktop's web browser; on a desktop without one (the browser cannot be started) it opens in
// the program's own help window (TfrmHelp), so help works everywhere. A missing page is reported
// in an error box.
//
// F1 anywhere in the program asks for the help of the part that has the focus (the widget the key
// was delivered to): the first "helpContext" property found on it or its parents, else the
// contents. Once
// RouteHelpKey has run, this holds for every window, modal dialogs included (the main window
// also routes its own F1 to ShowContext).

#include <QPointer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>

#include "atlas/qt/windows/help_window.h"

class QObject;
class QWidget;

namespace orvane::atlas {

class TProgramHelp {
public:
    // `openUrl` opens a page in the desktop's browser and says whether it could (QDesktopServices
    // when empty).
    explicit TProgramHelp(std::filesystem::path folder, std::function<bool(const QUrl&)> openUrl = {});
    ~TProgramHelp();
    TProgramHelp(const TProgramHelp&) = delete;
    TProgramHelp& operator=(const TProgramHelp&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PageOf(int context) const;
    std::filesystem::path ContentsPage() const { return folder_ / "index.html"; }

    // Opens the page; false (after an error box) when it is missing.
    bool ShowContext(int context);
    bool ShowContents();

    // Makes F1 ask for help in every window of the program, until this help goes.
    void RouteHelpKey();
    // The help context of a widget: its own "helpContext" property or its nearest parent's; 0
    // when none has one.
    static int ContextOf(const QWidget* widget);
    // The help of the part's context, or the contents when it has none.
    void ShowHelpOf(const QWidget* part);

    // The program's own help window, once a page was shown in it.
    TfrmHelp* HelpWindow() const { return window_.data(); }

private:
    bool ShowPage(const std::filesystem::path& page);
    void ShowInOwnWindow(const std::filesystem::path& page);

    std::filesystem::path folder_;
    std::function<bool(const QUrl&)> openUrl_;
    QPointer<TfrmHelp> window_;
    std::unique_ptr<QObject> helpKey_;
};

}  // namespace orvane::atlas
