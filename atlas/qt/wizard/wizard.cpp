/*
 * Holds the pages in order with one active page and five bar buttons indexed by their kind. Every
 * change of page goes through ChangePage, which lets the old page exit, replaces a disabled target
 * by an enabled neighbour, enters the new page, sizes the bar, refreshes the buttons and queues
 * the page's shown notice. Clicks reach PressButton, and pages report additions, removals and
 * changes of enabled state or buttons through the private hooks. The rules for finding pages,
 * button states and button positions come from the navigation functions, which work on a list of
 * enabled flags.
 */
#include "atlas/qt/wizard/wizard.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvane::atlas {

namespace {

// Help has no return of its own and falls through to the last line, as does any value outside the
// enum.
const char* ButtonCaption(TvkWizardButtonKind kind)
{
    switch (kind) {
    case TvkWizardButtonKind::bkBack:
        return "< &Back";
    case TvkWizardButtonKind::bkNext:
        return kDefaultNextCaption;
    case TvkWizardButtonKind::bkFinish:
        return "&Finish";
    case TvkWizardButtonKind::bkCancel:
        return "Cancel";
    case TvkWizardButtonKind::bkHelp:
        break;
    }
    return "&Help";
}

// Whether the focus lies on `page` or a control of it.
bool HoldsFocus(const QWidget* page)
{
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf also holds for controls nested any depth inside the page.
    return focus != nullptr && (focus == page || page->isAncestorOf(focus));
}

// Gives the focus to the first control of `page` that takes it by tab.
void FocusFirstControl(QWidget* page)
{
    // Walks the focus chain from the page until it wraps back to the page; isVisibleTo is relative
    // to the page, so the search also works while the page itself is not yet on screen.
    for (QWidget* widget = page->nextInFocusChain(); widget != nullptr && widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && widget->isVisibleTo(page) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

TvkWizardButton::TvkWizardButton(TvkWizard* wizard, TvkWizardButtonKind kind)
    : QPushButton(QString::fromUtf8(ButtonCaption(kind)), wizard), kind_(kind)
{
    // With auto-default off, a focused button does not become the default; only UpdateButtons
    // marks one.
    setAutoDefault(false);
    setFixedSize(kWizardButtonWidth, kWizardButtonHeight);
    // The wizard is the connection's context, so the connection ends when the wizard is destroyed.
    connect(this, &QPushButton::clicked, wizard, [wizard, kind] { wizard->PressButton(kind); });
}

TvkWizard::TvkWizard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Wizard"));
    // Button i has kind i, so buttons_ and Button() follow the order of the enum.
    for (std::size_t kind = 0; kind < kWizardButtonCount; ++kind) {
        buttons_[kind] = new TvkWizardButton(this, static_cast<TvkWizardButtonKind>(kind));
        buttons_[kind]->setObjectName(QStringLiteral("WizardButton%1").arg(kind));
    }
    // Sets the buttons for the state with no active page.
    UpdateButtons();
}

TvkWizard::~TvkWizard()
{
    // The pages go after this part of the wizard, as its children.
    for (TvkWizardCustomPage* page : pages_)
        page->wizard_ = nullptr;
}

TvkWizardCustomPage* TvkWizard::Page(int index) const
{
    // Any index outside 0 to PageCount() - 1, negatives included, gives null.
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int TvkWizard::IndexOf(const TvkWizardCustomPage* page) const
{
    const auto at = std::find(pages_.begin(), pages_.end(), page);
    return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

std::vector<bool> TvkWizard::EnabledFlags() const
{
    std::vector<bool> flags;
    flags.reserve(pages_.size());
    for (const TvkWizardCustomPage* page : pages_)
        flags.push_back(page->PageEnabled());
    return flags;
}

TvkWizardCustomPage* TvkWizard::FindPage(int index, int step, bool enabledOnly) const
{
    // The search runs on the enabled flags only; an index of -1 with a step of +1 starts before
    // the first page, which is how this file finds the first enabled page.
    const auto found = FindWizardPage(EnabledFlags(), index, step, enabledOnly);
    return found ? pages_[*found] : nullptr;
}

bool TvkWizard::PageBefore(const TvkWizardCustomPage* a, const TvkWizardCustomPage* b) const
{
    // Null comes before any page, and a null a also gives true when b is null; a page never comes
    // before null.
    if (a == nullptr || b == nullptr)
        return a == nullptr;
    if (a->Wizard() != this || b->Wizard() != this)
        throw EvkWizardError("The pages belong to another wizard");
    return IndexOf(a) < IndexOf(b);
}

void TvkWizard::SetActivePage(TvkWizardCustomPage* page)
{
    // Also blocks a page that an OnSelectNextPage or OnSelectPriorPage handler put in `to` if it
    // is disabled or belongs to another wizard.
    if (page == nullptr || page->Wizard() != this || !page->PageEnabled())
        return;
    ChangePage(page);
}

void TvkWizard::NextPage()
{
    // With no active page IndexOf gives -1, so Next goes to the first enabled page.
    TvkWizardCustomPage* to = FindPage(IndexOf(active_), +1, true);
    emit OnSelectNextPage(active_, to);
    if (to != nullptr)
        SetActivePage(to);
}

void TvkWizard::PriorPage()
{
    // Unlike Next, Back with no active page searches nothing and offers null.
    TvkWizardCustomPage* to = active_ == nullptr ? nullptr : FindPage(IndexOf(active_), -1, true);
    emit OnSelectPriorPage(active_, to);
    if (to != nullptr)
        SetActivePage(to);
}

void TvkWizard::ChangePage(TvkWizardCustomPage* page)
{
    if (page == active_)
        return;
    TvkWizardCustomPage* old = active_;
    if (old != nullptr) {
        // The focused control leaves first, so that its own handlers run before the page goes.
        if (HoldsFocus(old) && QApplication::focusWidget() != old)
            setFocus(Qt::OtherFocusReason);
        old->ExitPage(page);
        old->hide();
    }
    // A disabled target is swapped for the enabled page EnabledWizardPageFrom picks for a move
    // from the old page's index; with no old page there is no origin.
    if (page != nullptr && !page->PageEnabled()) {
        const std::optional<std::size_t> from =
            old != nullptr ? std::optional<std::size_t>(static_cast<std::size_t>(IndexOf(old))) : std::nullopt;
        if (old != nullptr)
            PageBefore(old, page);  // throws for pages of two wizards
        const auto found = EnabledWizardPageFrom(EnabledFlags(), from, static_cast<std::size_t>(IndexOf(page)));
        page = found ? pages_[*found] : nullptr;
    }
    active_ = page;
    // Counting the change makes any PageShown already queued for an earlier change do nothing.
    ++changes_;
    if (page != nullptr) {
        page->EnterPage(old);
        page->raise();
        page->show();
    }
    // The bar height has to be set first, because UpdateButtons and ArrangeButtons hide every
    // button when the bar is under 26 pixels.
    SetBarHeightFor(page);
    ArrangeButtons();
    UpdateButtons();
    emit ActivePageChanged(page);
    QueuePageShown();
}

void TvkWizard::QueuePageShown()
{
    if (active_ == nullptr || !isVisible())
        return;
    const std::uint64_t change = changes_;
    QPointer<TvkWizardCustomPage> page = active_;
    // The QPointer turns null if the page is deleted, and the count fails if the page was left and
    // re-entered in the meantime; with this as context the call is dropped when the wizard is
    // destroyed.
    QTimer::singleShot(0, this, [this, page, change] {
        if (page == nullptr || page != active_ || change != changes_ || !isVisible())
            return;
        FocusFirstControl(page);
        page->PageShown();
    });
}

void TvkWizard::UpdateButtons()
{
    using enum TvkWizardButtonKind;
    std::optional<TWizardPageButtons> page;
    bool first = false;
    if (active_ != nullptr) {
        // FindPage(-1, +1, true) is the first enabled page.
        first = FindPage(-1, +1, true) == active_;
        // The first enabled page loses Back for good.
        if (first && active_->EnabledButtons().Has(bkBack))
            active_->enabledButtons_ = active_->enabledButtons_.Without(bkBack);
        page = active_->Buttons();
    }
    // The state combines the page's buttons, whether it is the first enabled page and whether any
    // help context exists.
    const TWizardButtonState state = WizardButtonState(page ? &*page : nullptr, first, ActiveHelpContext() != 0);
    for (std::size_t index = 0; index < kWizardButtonCount; ++index) {
        const auto kind = static_cast<TvkWizardButtonKind>(index);
        TvkWizardButton* button = buttons_[index];
        // A bar under 26 pixels hides every button, whatever the state says.
        button->setVisible(state.Visible.Has(kind) && barHeight_ >= 26);
        button->setEnabled(state.Enabled.Has(kind));
        button->setDefault(state.Default == kind);
    }
    // The Next caption comes from the state, so it can differ from page to page.
    Button(bkNext)->setText(QString::fromStdString(state.NextCaption));
    ArrangeButtons();
}

void TvkWizard::ArrangeButtons()
{
    TvkWizardButtonSet visible;
    for (std::size_t index = 0; index < kWizardButtonCount; ++index)
        if (!buttons_[index]->isHidden())
            visible = visible.With(static_cast<TvkWizardButtonKind>(index));
    const auto rects = ArrangeWizardButtons(width(), height(), barHeight_, visible);
    for (std::size_t index = 0; index < kWizardButtonCount; ++index) {
        const TWizardButtonRect& rect = rects[index];
        // A button without a rectangle keeps its old geometry and is hidden here only when the bar
        // is too short for buttons.
        if (rect.Shown)
            buttons_[index]->setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
        else if (barHeight_ < 26)
            buttons_[index]->hide();
    }
}

void TvkWizard::PressButton(TvkWizardButtonKind kind)
{
    TvkWizardButton* button = Button(kind);
    // The same check applies to programmatic presses, so a caller cannot press a button the user
    // cannot see or use.
    if (button->isHidden() || !button->isEnabled())
        return;
    using enum TvkWizardButtonKind;
    if (kind == bkHelp) {
        emit OnHelp(ActiveHelpContext());
        return;
    }
    // The page's signal is sent only when the active page is enabled; any handler can set `stop`,
    // which is passed by reference, to end the press here.
    if (active_ != nullptr && active_->PageEnabled()) {
        bool stop = false;
        switch (kind) {
        case bkBack:
            emit active_->OnBackButtonClick(stop);
            break;
        case bkNext:
            emit active_->OnNextButtonClick(stop);
            break;
        case bkFinish:
            emit active_->OnFinishButtonClick(stop);
            break;
        case bkCancel:
            emit active_->OnCancelButtonClick(stop);
            break;
        case bkHelp:
            break;
        }
        if (stop)
            return;
    }
    // Finish and Cancel only emit the signal; what follows is up to whoever listens.
    switch (kind) {
    case bkBack:
        emit OnBackButtonClick();
        PriorPage();
        break;
    case bkNext:
        emit OnNextButtonClick();
        NextPage();
        break;
    case bkFinish:
        emit OnFinishButtonClick();
        break;
    case bkCancel:
        emit OnCancelButtonClick();
        break;
    case bkHelp:
        break;
    }
}

QRect TvkWizard::PageArea() const
{
    // If the control is shorter than the bar the height is 0, never negative.
    return {0, 0, width(), std::max(height() - barHeight_, 0)};
}

void TvkWizard::SetImageSmall(const QPixmap& image)
{
    imageSmall_ = image;
    // The pages show the images, so each one redraws its decoration.
    for (TvkWizardCustomPage* page : pages_)
        page->UpdateDecoration();
}

void TvkWizard::SetImageBig(const QPixmap& image)
{
    imageBig_ = image;
    for (TvkWizardCustomPage* page : pages_)
        page->UpdateDecoration();
}

void TvkWizard::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TvkWizard::SetHelpContext(int context)
{
    helpContext_ = context;
    // Whether a help context exists decides whether Help is shown.
    UpdateButtons();
}

int TvkWizard::ActiveHelpContext() const
{
    if (active_ != nullptr && active_->HelpContext() != 0)
        return active_->HelpContext();
    if (helpContext_ != 0)
        return helpContext_;
    // Last the window that holds the wizard.
    if (const QWidget* holder = window(); holder != this)
        return holder->property("helpContext").toInt();
    return 0;
}

void TvkWizard::AddPage(TvkWizardCustomPage* page)
{
    // New pages go to the end of the list; with no active page there are no buttons to refresh
    // yet.
    page->wizard_ = this;
    page->setGeometry(PageArea());
    pages_.push_back(page);
    if (active_ != nullptr)
        UpdateButtons();
}

void TvkWizard::RemovePage(TvkWizardCustomPage* page)
{
    const int index = IndexOf(page);
    if (index < 0)
        return;
    if (page == active_) {
        // The next enabled page is looked up before the erase, while the index still points at the
        // removed page.
        TvkWizardCustomPage* next = FindPage(index, +1, true);
        // Clearing active_ first keeps ChangePage from calling ExitPage on the page being removed;
        // if no enabled page follows, ChangePage(null) leaves the wizard with no active page.
        active_ = nullptr;
        pages_.erase(pages_.begin() + index);
        page->wizard_ = nullptr;
        ChangePage(next);
        return;
    }
    pages_.erase(pages_.begin() + index);
    page->wizard_ = nullptr;
    UpdateButtons();
}

void TvkWizard::PageEnabledChanged(TvkWizardCustomPage* page)
{
    if (page == active_ && !page->PageEnabled()) {
        // Asked for itself with nowhere it came from: the next enabled page, else the one before.
        const auto found = EnabledWizardPageFrom(EnabledFlags(), std::nullopt, static_cast<std::size_t>(IndexOf(page)));
        ChangePage(found ? pages_[*found] : nullptr);
        return;
    }
    UpdateButtons();
}

void TvkWizard::PageButtonsChanged(TvkWizardCustomPage* page)
{
    // Only the active page's buttons decide the bar and the buttons shown.
    if (page != active_)
        return;
    SetBarHeightFor(page);
    UpdateButtons();
}

void TvkWizard::SetBarHeightFor(const TvkWizardCustomPage* page)
{
    if (page == nullptr) {
        barHeight_ = WizardBarHeight(nullptr);
    } else {
        const TWizardPageButtons buttons = page->Buttons();
        barHeight_ = WizardBarHeight(&buttons);
    }
    // Every page is refitted, not only the active one, so a later page change needs no resize.
    for (TvkWizardCustomPage* each : pages_)
        each->setGeometry(PageArea());
}

void TvkWizard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first show activates the first enabled page; later shows only queue PageShown again for
    // the page already active.
    if (active_ == nullptr)
        ChangePage(FindPage(-1, +1, true));
    else
        QueuePageShown();
}

void TvkWizard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (TvkWizardCustomPage* page : pages_)
        page->setGeometry(PageArea());
    ArrangeButtons();
}

void TvkWizard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An invalid colour falls back to the palette's window colour.
    if (color_.isValid())
        painter.fillRect(rect(), color_);
    else
        painter.fillRect(rect(), palette().color(QPalette::Window));
    // The two lines at the top of the bar, dark over light, are drawn only when the bar is tall
    // enough for buttons.
    if (barHeight_ >= 26) {
        const int y = height() - barHeight_;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, y, width(), y);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, y + 1, width(), y + 1);
    }
}

}  // namespace orvane::atlas
