/*
 * Shows help pages from one folder in a text browser whose own link following is switched off.
 * Every clicked link therefore comes through FollowLink, and every page, whether clicked or asked
 * for through ShowPage or ShowContents, passes PageInFolder before it is set as the source. The
 * browser's history drives Back and Forward, and its availability signals enable those actions.
 * Each change of source retitles the window from the page's title.
 */
#include "atlas/qt/windows/help_window.h"

#include <QAction>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <system_error>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

QUrl UrlOf(const fs::path& page)
{
    return QUrl::fromLocalFile(QString::fromStdString(page.string()));
}

}  // namespace

TfrmHelp::TfrmHelp(fs::path folder, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Orvane Help"));
    resize(640, 560);
    browser_->setObjectName(QStringLiteral("Browser"));
    // Links are followed here, where they are checked, never by the browser itself.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Contents"));
    back_->setObjectName(QStringLiteral("actBack"));
    forward_->setObjectName(QStringLiteral("actForward"));
    contents_->setObjectName(QStringLiteral("actContents"));
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    back_->setEnabled(false);
    forward_->setEnabled(false);

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents_, &QAction::triggered, this, &TfrmHelp::ShowContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &TfrmHelp::FollowLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &TfrmHelp::UpdateTitle);
}

void TfrmHelp::ShowPage(const fs::path& page)
{
    const fs::path shown = PageInFolder(page);
    // An empty result means the page is not a file of the folder: the window still comes up,
    // showing what it showed before, and a page already shown is not set again.
    if (!shown.empty() && shown != CurrentPage())
        browser_->setSource(UrlOf(shown));
    show();
    raise();
    activateWindow();
}

void TfrmHelp::ShowContents()
{
    ShowPage(folder_ / "index.html");
}

fs::path TfrmHelp::CurrentPage() const
{
    const QUrl source = browser_->source();
    // A source that is not a local file, such as the empty URL before the first page, gives an
    // empty path.
    return source.isLocalFile() ? fs::path(source.toLocalFile().toStdString()) : fs::path();
}

void TfrmHelp::FollowLink(const QUrl& link)
{
    // A link such as "#maps" names a place on the current page only, so scrolling to it leaves the
    // page and its history as they are.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        browser_->scrollToAnchor(link.fragment());
        return;
    }
    // Relative links resolve against the page shown. The page is set without its fragment, which
    // is scrolled to once the page has loaded.
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile())
        return;
    const fs::path page = PageInFolder(fs::path(target.toLocalFile().toStdString()));
    if (page.empty())
        return;
    browser_->setSource(UrlOf(page));
    if (target.hasFragment())
        browser_->scrollToAnchor(target.fragment());
}

fs::path TfrmHelp::PageInFolder(const fs::path& path) const
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(folder_, error);
    if (error)
        return {};
    const fs::path page = fs::weakly_canonical(path, error);
    // Both paths are made canonical so that ".." and symbolic links are resolved first: with
    // folder "/h", "/h/../etc/x" becomes "/etc/x", whose parent is not "/h". The parent must equal
    // the folder itself, so pages in its subfolders are refused as well.
    if (error || !fs::is_regular_file(page, error) || page.parent_path() != folder)
        return {};
    return page;
}

void TfrmHelp::UpdateTitle()
{
    const QString title = browser_->documentTitle();
    // A page titled "Maps" gives "Orvane Help - Maps"; an untitled page, or one titled like the
    // window, keeps the plain title.
    setWindowTitle(title.isEmpty() || title == QStringLiteral("Orvane Help") ? QStringLiteral("Orvane Help")
                                                                            : QStringLiteral("Orvane Help - ") + title);
}

}  // namespace orvane::atlas
