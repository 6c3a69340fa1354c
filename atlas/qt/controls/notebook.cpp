/*
 * Pages register with their notebook on construction and unregister on destruction; the notebook
 * keeps them in order, sized to its own rectangle, and shows only the active one. SetActivePage
 * resolves a disabled target to an enabled neighbour, then ChangeActivePage does the switch: exit
 * signal and hide for the old page, enter signal, raise and show for the new one, then
 * ActivePageChanged. A page that becomes disabled or is removed while active calls back into the
 * notebook to hand over first.
 */
#include "atlas/qt/controls/notebook.h"

#include "atlas/qt/util/parent_background.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace orvane::atlas {

TvkNotebookPage::TvkNotebookPage(TvkNotebook* notebook) : QWidget(notebook)
{
    // Hidden until made active; AddPage may show it straight away as the first enabled page.
    hide();
    if (notebook != nullptr)
        notebook->AddPage(this);
}

TvkNotebookPage::~TvkNotebookPage()
{
    // Null when the notebook went first or the page was already removed.
    if (notebook_ != nullptr)
        notebook_->RemovePage(this);
}

void TvkNotebookPage::DoEnterPage(TvkNotebookPage* previous)
{
    if (isEnabled())
        emit OnEnterPage(previous);
}

void TvkNotebookPage::DoExitPage(TvkNotebookPage* next)
{
    if (isEnabled())
        emit OnExitPage(next);
}

void TvkNotebookPage::DoPage()
{
    if (!isEnabled())
        return;
    if (notebook_ != nullptr)
        notebook_->update();
    emit OnPage();
}

void TvkNotebookPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the active page needs a hand-over; inactive disabled pages are skipped later by the
    // enabled-only search.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && notebook_ != nullptr && notebook_->ActivePage() == this)
        notebook_->PageDisabled(this);
}

void TvkNotebookPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Children paint after their parent, so the parent's drawing lies under the page's controls.
    if (notebook_ != nullptr && notebook_->Transparent()) {
        QPainter painter(this);
        DrawParentBackground(*this, painter);
    }
}

TvkNotebook::TvkNotebook(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets the notebook itself hold the focus, one of the cases in which a newly
    // active page takes it.
    setFocusPolicy(Qt::StrongFocus);
}

TvkNotebook::~TvkNotebook()
{
    // The pages are destroyed after this part of the notebook, as its children.
    for (TvkNotebookPage* page : pages_)
        page->notebook_ = nullptr;
}

void TvkNotebook::AddPage(TvkNotebookPage* page)
{
    page->notebook_ = this;
    // Every page, hidden ones too, fills the notebook.
    page->setGeometry(rect());
    pages_.push_back(page);
    // A notebook shows its first enabled page as soon as it has one.
    if (active_ == nullptr && page->isEnabled())
        SetActivePage(page);
}

TvkNotebookPage* TvkNotebook::Page(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int TvkNotebook::IndexOf(const TvkNotebookPage* page) const
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

int TvkNotebook::ActivePageIndex() const
{
    return IndexOf(active_);
}

TvkNotebookPage* TvkNotebook::FindNextPage(int index, int step, bool enabledOnly) const
{
    // The do-while steps at least once, so the start page is never returned. Example: pages 0 to 3
    // with 2 disabled, index 1, step +1, enabled only: page 2 is skipped and page 3 is returned;
    // from index 3 the step leaves the range and gives null.
    do {
        index += step;
    } while (index >= 0 && index < GetPageCount() && enabledOnly && !Page(index)->isEnabled());
    return Page(index);
}

bool TvkNotebook::PageBefore(const TvkNotebookPage* a, const TvkNotebookPage* b) const
{
    if (a != nullptr && b != nullptr && a->notebook_ != b->notebook_)
        throw EvkNotebookError("The pages belong to another Notebook");
    if (a == nullptr)
        return b != nullptr;
    if (b == nullptr)
        return false;
    return IndexOf(a) < IndexOf(b);
}

void TvkNotebook::SetActivePage(TvkNotebookPage* page)
{
    if (page != nullptr && page->notebook_ != this)
        return;
    if (page == active_)
        return;
    if (page != nullptr && !page->isEnabled()) {
        // Forward when the move goes forward, else backward; then the other way.
        const int step = PageBefore(active_, page) ? 1 : -1;
        const int index = IndexOf(page);
        TvkNotebookPage* replacement = FindNextPage(index, step, true);
        if (replacement == nullptr)
            replacement = FindNextPage(index, -step, true);
        page = replacement;
        if (page == active_)
            return;
    }
    ChangeActivePage(page);
}

void TvkNotebook::ChangeActivePage(TvkNotebookPage* page)
{
    TvkNotebookPage* previous = active_;
    if (previous != nullptr) {
        // The exit signal comes while the old page still shows, before it is hidden.
        previous->DoExitPage(page);
        previous->hide();
    }
    // The new page takes the focus only when the focus was in the old page, on the new page or on
    // the notebook; otherwise the switch leaves the focus where it is.
    const bool hadFocus = previous != nullptr && previous->isAncestorOf(QApplication::focusWidget());
    active_ = page;
    if (page != nullptr) {
        page->DoEnterPage(previous);
        page->setGeometry(rect());
        // Raising keeps the active page above its sibling pages in the stack.
        page->raise();
        page->show();
        if (hadFocus || QApplication::focusWidget() == page || QApplication::focusWidget() == this) {
            page->DoPage();
            page->focusNextChild();
        }
    }
    // Sent also when no page is left active.
    emit ActivePageChanged(page);
}

void TvkNotebook::SetActivePageIndex(int index)
{
    SetActivePage(Page(index));
}

void TvkNotebook::RemovePage(TvkNotebookPage* page)
{
    const int index = IndexOf(page);
    if (index < 0)
        return;
    // The hand-over runs while the page is still listed, so the search starts from its index and
    // its exit signal names the next page.
    if (active_ == page) {
        TvkNotebookPage* next = FindNextPage(index, 1, true);
        ChangeActivePage(next != page ? next : nullptr);
    }
    pages_.erase(pages_.begin() + index);
    page->notebook_ = nullptr;
}

void TvkNotebook::PageDisabled(TvkNotebookPage* page)
{
    const int index = IndexOf(page);
    // Forward first, then backward; when neither finds an enabled page, none stays active.
    TvkNotebookPage* next = FindNextPage(index, 1, true);
    if (next == nullptr)
        next = FindNextPage(index, -1, true);
    ChangeActivePage(next);
}

void TvkNotebook::SetTransparent(bool transparent)
{
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    // The active page covers the whole notebook, so it is the one to repaint.
    if (active_ != nullptr)
        active_->update();
    else
        update();
}

void TvkNotebook::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (TvkNotebookPage* page : pages_)
        page->setGeometry(rect());
}

void TvkNotebook::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (transparent_) {
        QPainter painter(this);
        DrawParentBackground(*this, painter);
    }
}

}  // namespace orvane::atlas
