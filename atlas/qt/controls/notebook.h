#pragma once

// TvkNotebook: a stack of pages without tabs (the options dialog's pages). Only the active page
// shows. Disabled pages are never active: activating one hands on to the next enabled page in
// the direction of the move (forward when the page lies after the active one or none is active,
// else backward), and to the other direction when there is none that way; a page that becomes
// disabled while active hands on the same way, forward first.
//
// TvkNotebookPage: one page; it fills its notebook and holds the page's controls. Its signals
// tell when it is entered, left and taken into use; they are sent only while the page is enabled.
//
// Ownership: a page is a child widget of its notebook (Qt's ownership); the notebook's page list
// does not own. A destroyed page leaves the list by itself.

#include <QWidget>

#include <stdexcept>
#include <vector>

namespace orvane::atlas {

class TvkNotebook;

// Raised by page comparisons across notebooks.
class EvkNotebookError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TvkNotebookPage : public QWidget {
    Q_OBJECT

public:
    // Creates the page on `notebook` and adds it at the end of its pages.
    explicit TvkNotebookPage(TvkNotebook* notebook);
    ~TvkNotebookPage() override;

    TvkNotebook* Notebook() const { return notebook_; }

signals:
    // The page became the active one; `previous` was active before (or null).
    void OnEnterPage(TvkNotebookPage* previous);
    // The page stops being the active one; `next` takes over (or null).
    void OnExitPage(TvkNotebookPage* next);
    // The page was taken into use while it had the focus.
    void OnPage();

protected:
    virtual void DoEnterPage(TvkNotebookPage* previous);
    virtual void DoExitPage(TvkNotebookPage* next);
    virtual void DoPage();
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TvkNotebook;
    TvkNotebook* notebook_ = nullptr;
};

class TvkNotebook : public QWidget {
    Q_OBJECT

public:
    explicit TvkNotebook(QWidget* parent = nullptr);
    ~TvkNotebook() override;

    TvkNotebookPage* ActivePage() const { return active_; }
    // Makes `page` active as the class comment says. A page of another notebook is ignored; a
    // null page leaves none active.
    void SetActivePage(TvkNotebookPage* page);
    // The page at `index`, or none when the index is out of range.
    void SetActivePageIndex(int index);
    int ActivePageIndex() const;
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    TvkNotebookPage* Page(int index) const;
    int IndexOf(const TvkNotebookPage* page) const;

    // The page found by stepping from `index` by `step` (+1 or -1) to the next page (enabled
    // when `enabledOnly`), or none when the steps leave the pages.
    TvkNotebookPage* FindNextPage(int index, int step, bool enabledOnly) const;
    // Whether `a` lies before `b`: no page counts as before any page. Throws EvkNotebookError
    // ("The pages belong to another Notebook") for pages of different notebooks.
    bool PageBefore(const TvkNotebookPage* a, const TvkNotebookPage* b) const;
    // Takes a page out of the notebook (it stays a child widget); when it was active, the next
    // enabled page after it becomes active, or none.
    void RemovePage(TvkNotebookPage* page);

    // Whether the notebook and its active page show their parent's drawing under them.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

signals:
    void ActivePageChanged(TvkNotebookPage* page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TvkNotebookPage;
    void AddPage(TvkNotebookPage* page);
    void PageDisabled(TvkNotebookPage* page);
    void ChangeActivePage(TvkNotebookPage* page);

    std::vector<TvkNotebookPage*> pages_;
    TvkNotebookPage* active_ = nullptr;
    bool transparent_ = false;
};

}  // namespace orvane::atlas
