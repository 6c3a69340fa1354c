#pragma once

// TfrmExplorer: the Family Explorer panel. A text browser shows the pages that TGenHTML makes
// for the program's own "orvane:" addresses, generated afresh at every load and never cached.
// History holds the addresses the program itself opened (Navigate, GoHome, ShowObject); links
// followed inside a page load the same way but are not recorded, so Back and Forward walk only
// the program's own steps.
//
// The main window connects HistoryChanged to the enabled state of its Back and Forward commands,
// calls Reset after it opens or clears an atlas, and hands the frame the open atlas's database
// through SetDatabaseSource (asked at every page, so a page always reads the atlas open now).
// The map frame's PlaceClicked goes to ShowMarkerPlace.

#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/markers/marker_place.h"

namespace orvane::genealogy {
class TGenDatabase;
class TGenItem;
}  // namespace orvane::genealogy

namespace orvane::atlas {

// The browser of the frame: it loads no resources of its own (pages are set whole, and a link
// to anything outside the program opens nothing), shows no context menu, and remembers the link
// a click lands on exactly as the page wrote it.
class TExplorerBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit TExplorerBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
    // Sets a whole page as the generator wrote it, in the form the view lays out quickly
    // (explorer_view_page.h), and lays it out once, at the width it is shown at. (Plain setHtml
    // empties the document first, which hides the scroll bar; a long page is then laid out
    // at the full width, shows the bar and is laid out again at the narrower one.)
    void ShowPage(std::string_view page);
    // The href of the link being activated, as written in the page; empty outside activation.
    const QString& ActivatedHref() const { return activatedHref_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString activatedHref_;
};

class TfrmExplorer : public QWidget {
    Q_OBJECT

public:
    using TDatabaseSource = std::function<genealogy::TGenDatabase*()>;

    explicit TfrmExplorer(QWidget* parent = nullptr);
    ~TfrmExplorer() override;

    // Where pages read the genealogy from; without a source, or when it gives null, pages show
    // an empty genealogy.
    void SetDatabaseSource(TDatabaseSource source);
    // A fixed database (which must outlive the frame or be replaced before it goes).
    void SetDatabase(genealogy::TGenDatabase* database);

    // Empties History and goes home.
    void Reset();
    void GoHome();
    // Drops the forward entries, appends the address and loads it.
    void Navigate(const std::string& address);
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // The page of a genealogy item (explorer_request.h); null and anything without a page go home.
    void ShowObject(const genealogy::TGenItem* item);
    // What the map frame reports for a clicked marker: a place's page, an event's page, home for
    // a user's place marker or nothing.
    void ShowMarkerPlace(const TMarkerPlace& place);
    // Generates the page of the address and shows it, without touching History. When the page
    // cannot be made, the page shown stays and the reason goes to the log.
    void LoadURL(const std::string& address);

    const std::vector<std::string>& History() const { return history_; }
    int HistoryIndex() const { return historyIndex_; }
    // The address last loaded, link clicks included.
    const std::string& CurrentAddress() const { return currentAddress_; }
    TExplorerBrowser& Browser() { return *browser_; }

signals:
    // History or its position changed: CanGoBack and CanGoForward may answer differently.
    void HistoryChanged();

private:
    void followLink(const QUrl& url);
    void loadEntry(int index);

    TExplorerBrowser* browser_;
    TDatabaseSource databaseSource_;
    std::unique_ptr<genealogy::TGenDatabase> emptyDatabase_;
    std::vector<std::string> history_;
    int historyIndex_ = 0;
    std::string currentAddress_;
};

}  // namespace orvane::atlas
