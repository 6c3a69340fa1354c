#pragma once

// The program's help: HTML pages in the folder "help" beside the program, one per help context
// ("1070.html" for the main window) and "index.html" for the contents, opened in the desktop's
// browser. A missing page is reported in an error box.

#include <QUrl>

#include <filesystem>
#include <functional>

namespace orvane::atlas {

class TProgramHelp {
public:
    // `openUrl` opens a page (QDesktopServices when empty).
    explicit TProgramHelp(std::filesystem::path folder, std::function<bool(const QUrl&)> openUrl = {});

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PageOf(int context) const;
    std::filesystem::path ContentsPage() const { return folder_ / "index.html"; }

    // Open the page; false (after an error box) when it is missing or cannot be opened.
    bool ShowContext(int context) const;
    bool ShowContents() const;

private:
    bool ShowPage(const std::filesystem::path& page) const;

    std::filesystem::path folder_;
    std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace orvane::atlas
