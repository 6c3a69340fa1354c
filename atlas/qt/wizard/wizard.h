#pragma once

// TvkWizard: the control the import wizards are built on: an ordered list of pages
// (wizard_page.h) shown one at a time above a bar of five buttons (Back, Next, Finish, Cancel,
// Help). Qt's own wizard is not used: its Back walks the pages visited, including process pages
// that have since disabled themselves, where this one walks the pages that are enabled now.
//
// Navigation (the rules in atlas/core/ui/wizard_navigation.h):
// - Next shows the next enabled page after the active one, Back the enabled page before it;
//   OnSelectNextPage / OnSelectPriorPage may replace the page or cancel with null. At the last or
//   first enabled page they do nothing.
// - A page that disables itself while active hands over to the next enabled page (the page
//   before when none follows). A process page does its work in OnPage, which comes by a queued
//   call once the page shows, and then disables itself: the wizard moves on by itself, and the
//   next page's OnPage runs in turn.
// - Pressing Back, Next, Finish or Cancel sends the active page's click signal first; a `stop`
//   set there ends it. Then the wizard's signal of the button; Back and Next then change page.
//   Finish and Cancel change nothing here: the window (wizard_window.h) closes.
//
// The bar is 42 pixels high while the active page shows any button, else 0 and the page takes
// the whole control. Help shows only where a help context exists (the page's or the wizard's).
// The first enabled page never offers Back.
//
// Ownership: the pages and buttons are child widgets (Qt's ownership). The wizard activates its
// first enabled page when it is first shown.

#include "atlas/core/ui/wizard_navigation.h"
#include "atlas/qt/wizard/wizard_page.h"

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvane::atlas {

class TvkWizard;

// Raised by page comparisons across wizards ("The pages belong to another wizard").
class EvkWizardError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One of the bar's buttons; a click goes to its wizard as a press of its kind.
class TvkWizardButton : public QPushButton {
    Q_OBJECT

public:
    TvkWizardButton(TvkWizard* wizard, TvkWizardButtonKind kind);
    TvkWizardButtonKind Kind() const { return kind_; }

private:
    TvkWizardButtonKind kind_;
};

class TvkWizard : public QWidget {
    Q_OBJECT

public:
    explicit TvkWizard(QWidget* parent = nullptr);
    ~TvkWizard() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page at `index`, or null outside the list.
    TvkWizardCustomPage* Page(int index) const;
    // -1 for a page that is not in this wizard.
    int IndexOf(const TvkWizardCustomPage* page) const;

    TvkWizardCustomPage* ActivePage() const { return active_; }
    // Shows `page`; ignored for null, for a page of another wizard and for a disabled page.
    void SetActivePage(TvkWizardCustomPage* page);
    void NextPage();
    void PriorPage();
    // The page found by stepping from `index` by `step` (+1 or -1) to a page that is enabled (any
    // page when `enabledOnly` is false); null when the steps leave the list.
    TvkWizardCustomPage* FindPage(int index, int step, bool enabledOnly) const;
    // Whether `a` lies before `b` (no page lies before every page). Throws EvkWizardError for
    // pages of different wizards.
    bool PageBefore(const TvkWizardCustomPage* a, const TvkWizardCustomPage* b) const;

    // Sets the buttons from the active page (the button rules of the class comment).
    void UpdateButtons();
    // Presses a button as a click does (a hidden or disabled button does nothing).
    void PressButton(TvkWizardButtonKind kind);
    TvkWizardButton* Button(TvkWizardButtonKind kind) const { return buttons_[static_cast<std::size_t>(kind)]; }
    int BarHeight() const { return barHeight_; }
    // The area the active page fills: the control above the bar.
    QRect PageArea() const;

    QPixmap ImageSmall() const { return imageSmall_; }
    void SetImageSmall(const QPixmap& image);
    QPixmap ImageBig() const { return imageBig_; }
    void SetImageBig(const QPixmap& image);
    QColor Color() const { return color_; }
    // An invalid colour paints nothing.
    void SetColor(const QColor& color);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context);
    // The help context of the active page, else the wizard's, else the window's that holds the
    // wizard ("helpContext" property); 0: none.
    int ActiveHelpContext() const;

signals:
    // Next is about to show `to` (null: there is none); a handler may change it, null cancels.
    void OnSelectNextPage(TvkWizardCustomPage* from, TvkWizardCustomPage*& to);
    void OnSelectPriorPage(TvkWizardCustomPage* from, TvkWizardCustomPage*& to);
    void OnBackButtonClick();
    void OnNextButtonClick();
    void OnFinishButtonClick();
    void OnCancelButtonClick();
    // Help was pressed; no help viewer is built in.
    void OnHelp(int context);
    void ActivePageChanged(TvkWizardCustomPage* page);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TvkWizardCustomPage;
    void AddPage(TvkWizardCustomPage* page);
    void RemovePage(TvkWizardCustomPage* page);
    void PageEnabledChanged(TvkWizardCustomPage* page);
    void PageButtonsChanged(TvkWizardCustomPage* page);
    void ChangePage(TvkWizardCustomPage* page);
    // The bar's height for `page` as the active page, and the pages fitted above it.
    void SetBarHeightFor(const TvkWizardCustomPage* page);
    void ArrangeButtons();
    std::vector<bool> EnabledFlags() const;
    // Sends the active page's OnPage by a queued call, once, if it is still active then.
    void QueuePageShown();

    std::vector<TvkWizardCustomPage*> pages_;
    TvkWizardCustomPage* active_ = nullptr;
    std::array<TvkWizardButton*, kWizardButtonCount> buttons_{};
    int barHeight_ = kWizardBarHeight;
    QPixmap imageSmall_;
    QPixmap imageBig_;
    QColor color_;
    int helpContext_ = 0;
    // Counts page changes, so that a queued OnPage for a page left since is dropped.
    std::uint64_t changes_ = 0;
};

}  // namespace orvane::atlas
