#pragma once

// TfrmHelp, "Orvane Help": the program's help pages in a window of its own, for a desktop without
// a web browser to show them. A text browser under a tool bar of Back, Forward and Contents.
//
// It shows only pages of its help folder: a link to a page there opens it (and Back and Forward
// walk the pages seen); a link to anything else, a web address included, opens nothing.

#include <QMainWindow>

#include <filesystem>

class QAction;
class QTextBrowser;
class QUrl;

namespace orvane::atlas {

class TfrmHelp : public QMainWindow {
    Q_OBJECT

public:
    // The pages of `folder`, whose "index.html" is the contents.
    explicit TfrmHelp(std::filesystem::path folder, QWidget* parent = nullptr);

    // Shows the page (a file of the folder; nothing for any other) and brings the window up.
    void ShowPage(const std::filesystem::path& page);
    void ShowContents();

    QTextBrowser& Browser() const { return *browser_; }
    QAction& BackAction() const { return *back_; }
    QAction& ForwardAction() const { return *forward_; }
    QAction& ContentsAction() const { return *contents_; }
    // The page shown; empty before the first.
    std::filesystem::path CurrentPage() const;

private:
    void FollowLink(const QUrl& link);
    // The page a link or a path names, when it is a file of the folder.
    std::filesystem::path PageInFolder(const std::filesystem::path& path) const;
    void UpdateTitle();

    std::filesystem::path folder_;
    QTextBrowser* browser_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
};

}  // namespace orvane::atlas
