/*
 * Implements the Explorer panel. TExplorerBrowser shows pages that are set whole and records the
 * href under a mouse release. TfrmExplorer keeps a list of addresses and a position in it:
 * Navigate, GoBack and GoForward move that position and emit HistoryChanged, then call LoadURL.
 * LoadURL asks the source for a database, parses the address and generates the page. Clicked links
 * reach followLink, which prefers the href the browser recorded during the release and loads the
 * address through LoadURL alone.
 */
#include "atlas/qt/explorer/explorer_frame.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTextOption>
#include <QVBoxLayout>

#include <exception>
#include <variant>

#include "atlas/core/explorer/explorer_request.h"
#include "atlas/core/explorer/gen_html.h"
#include "atlas/qt/explorer/explorer_view_page.h"
#include "atlas/qt/util/qt_text.h"
#include "engine/core/base/log.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

TExplorerBrowser::TExplorerBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // With link opening off, QTextBrowser only emits anchorClicked and never navigates by itself,
    // so followLink alone decides what loads.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    // Names and dates stay whole in a narrow side bar: a table wider than the pane scrolls
    // sideways rather than splitting "Kowalski" into "Kow" and "alski".
    setWordWrapMode(QTextOption::WordWrap);
}

// Every resource a page refers to comes back empty, so only the text set by ShowPage is ever
// shown.
QVariant TExplorerBrowser::loadResource(int /*type*/, const QUrl& /*name*/) { return {}; }

void TExplorerBrowser::ShowPage(std::string_view page)
{
    // The bar stays while the page is replaced; a page that turns out short loses it afterwards
    // and is laid out again, which costs little for a short page.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    // Only an AsNeeded policy is forced on; a policy the caller fixed at AlwaysOn or AlwaysOff is
    // left alone and restored unchanged afterwards.
    if (policy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHtml(ExplorerViewHtml(page));
    setVerticalScrollBarPolicy(policy);
}

void TExplorerBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    // QUrl would lower-case the host (the page name) and may re-encode the parameter; the
    // frame reads the link as the page wrote it.
    activatedHref_ = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    // Cleared afterwards, so a later keyboard activation finds it empty and falls back to the
    // cursor's anchor.
    activatedHref_.clear();
}

// Accepting the event stops it from passing to a parent, so no ancestor's menu appears either.
void TExplorerBrowser::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

TfrmExplorer::TfrmExplorer(QWidget* parent)
    : QWidget(parent), browser_(new TExplorerBrowser(this)),
      emptyDatabase_(std::make_unique<genealogy::TGenDatabase>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    connect(browser_, &QTextBrowser::anchorClicked, this, &TfrmExplorer::followLink);
}

TfrmExplorer::~TfrmExplorer() = default;

void TfrmExplorer::SetDatabaseSource(TDatabaseSource source) { databaseSource_ = std::move(source); }

void TfrmExplorer::SetDatabase(genealogy::TGenDatabase* database)
{
    // The lambda captures the pointer itself, so the source hands back that same database at every
    // page.
    databaseSource_ = [database] { return database; };
}

void TfrmExplorer::Reset()
{
    // With History empty, GoHome's Navigate skips the resize and home becomes the only entry, at
    // index 0.
    history_.clear();
    historyIndex_ = 0;
    GoHome();
}

void TfrmExplorer::GoHome() { Navigate(std::string(kExplorerHome)); }

void TfrmExplorer::Navigate(const std::string& address)
{
    // This drops the forward entries. For example, with [A, B, C] at index 0, resize(1) leaves [A]
    // and pushing D gives [A, D] at index 1. The emptiness test matters because resize(1) on an
    // empty list would add an empty address.
    if (!history_.empty())
        history_.resize(static_cast<std::size_t>(historyIndex_) + 1);
    history_.push_back(address);
    historyIndex_ = static_cast<int>(history_.size()) - 1;
    // Emitted before the page loads, so Back and Forward reflect the new position even when
    // generating the page fails.
    emit HistoryChanged();
    LoadURL(address);
}

void TfrmExplorer::GoBack()
{
    if (CanGoBack())
        loadEntry(historyIndex_ - 1);
}

void TfrmExplorer::GoForward()
{
    if (CanGoForward())
        loadEntry(historyIndex_ + 1);
}

bool TfrmExplorer::CanGoBack() const { return historyIndex_ > 0; }

// With an empty History the right side is -1, so index 0 answers false.
bool TfrmExplorer::CanGoForward() const { return historyIndex_ < static_cast<int>(history_.size()) - 1; }

void TfrmExplorer::loadEntry(int index)
{
    historyIndex_ = index;
    emit HistoryChanged();
    LoadURL(history_[static_cast<std::size_t>(index)]);
}

void TfrmExplorer::ShowObject(const genealogy::TGenItem* item)
{
    // A missing source and a source that gives null both pass null on to ExplorerAddressOf.
    genealogy::TGenDatabase* database = databaseSource_ ? databaseSource_() : nullptr;
    Navigate(ExplorerAddressOf(item, database));
}

void TfrmExplorer::ShowMarkerPlace(const TMarkerPlace& place)
{
    // Only places and events have pages here; any other alternative of the variant goes home.
    if (const auto* genPlace = std::get_if<const genealogy::TGenPlace*>(&place))
        ShowObject(*genPlace);
    else if (const auto* event = std::get_if<const genealogy::TGenEvent*>(&place))
        ShowObject(*event);
    else
        GoHome();
}

void TfrmExplorer::LoadURL(const std::string& address)
{
    try {
        genealogy::TGenDatabase* database = databaseSource_ ? databaseSource_() : nullptr;
        // Falls back to the frame's own empty database, so a page can still be generated when no
        // atlas is open.
        if (database == nullptr)
            database = emptyDatabase_.get();
        const TExplorerRequest request = ParseRequest(address);
        const std::string page = GenerateExplorerPage(*database, request.PageName, request.Param);
        browser_->ShowPage(page);
        // Set only after the page was shown; when generation throws, the address of the page still
        // on screen is kept.
        currentAddress_ = address;
    } catch (const std::exception& error) {
        engine::LogError("Family Explorer: the page " + address + " could not be made: " + error.what());
    }
}

void TfrmExplorer::followLink(const QUrl& url)
{
    QString href = browser_->ActivatedHref();
    // The fallbacks run in order: the href recorded at the mouse release, then the anchor under
    // the text cursor, then the encoded form of QUrl.
    if (href.isEmpty())
        href = browser_->textCursor().charFormat().anchorHref();  // a link activated with the keyboard
    if (href.isEmpty())
        href = url.toString(QUrl::FullyEncoded);
    const std::string address = ToUtf8(href);
    // An address the program does not recognise is dropped, so nothing loads and the current page
    // stays.
    if (IsExplorerAddress(address))
        LoadURL(address);
}

}  // namespace orvane::atlas
