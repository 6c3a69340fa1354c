#pragma once

// The pages of the wizard control (wizard.h), in three styles:
// - TvkWizardWelcomePage: the wizard's large picture at the left, the title (larger, bold), the
//   subtitle and the instructions beside it, on the window colour;
// - TvkWizardInteriorPage: a white header band with the title, the subtitle and the wizard's
//   small picture, an etched line under it, the instructions below;
// - TvkWizardProcessPage: an interior page with a status line and a progress bar, for work that
//   runs when the page is shown. A new process page shows only Help.
//
// A page's own controls go below the drawing: the page keeps its contents margins there, so a
// layout set on the page starts under the header and the instructions.
//
// Enabled: a disabled page (SetPageEnabled(false)) is never shown; an active page that disables
// itself hands over to the next enabled page. The flag is the wizard's, apart from Qt's enabled
// state, which stays as it is. A page's signals are sent only while it is enabled.
//
// Ownership: a page is a child widget of its wizard (Qt's ownership) and is in its page list
// from construction to destruction; the list does not own.

#include "atlas/core/ui/wizard_navigation.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;
class QProgressBar;

namespace orvane::atlas {

class TvkWizard;

class TvkWizardCustomPage : public QWidget {
    Q_OBJECT

public:
    // Creates the page on `wizard` and adds it at the end of its pages.
    explicit TvkWizardCustomPage(TvkWizard* wizard);
    ~TvkWizardCustomPage() override;

    TvkWizard* Wizard() const { return wizard_; }

    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    QString Subtitle() const { return subtitle_; }
    void SetSubtitle(const QString& subtitle);
    // The lines below the headings; drawn trimmed and word-wrapped.
    QStringList Instructions() const { return instructions_; }
    void SetInstructions(const QStringList& lines);
    // The caption of Next while this page is active; empty means "&Next >".
    QString NextButtonCaption() const { return nextCaption_; }
    void SetNextButtonCaption(const QString& caption);
    TvkWizardButtonSet EnabledButtons() const { return enabledButtons_; }
    void SetEnabledButtons(TvkWizardButtonSet buttons);
    TvkWizardButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TvkWizardButtonSet buttons);
    // Adds the kind to EnabledButtons or takes it out; the bar follows at once on the active page.
    void EnableButton(TvkWizardButtonKind kind, bool enabled);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    bool PageEnabled() const { return enabled_; }
    void SetPageEnabled(bool enabled);
    // The help topic of the page (0: none; the wizard's is asked then).
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context);

    TWizardPageButtons Buttons() const;
    // Where the page's controls may go: the page less its drawing (and insets).
    virtual QMargins ControlMargins() const;

signals:
    // The page becomes the active one; `from` was active before (or null).
    void OnEnterPage(TvkWizardCustomPage* from);
    // The page shows: it is active, the wizard is on screen and the events of the change are
    // over. Sent by a queued call, so a handler may do long work and may disable the page.
    void OnPage();
    // The page stops being active; `to` takes over (or null).
    void OnExitPage(TvkWizardCustomPage* to);
    // After the page drew itself.
    void OnPaintPage(QPainter& painter, QRect& rect);
    // A button was pressed while the page is active; setting `stop` cancels its action.
    void OnNextButtonClick(bool& stop);
    void OnBackButtonClick(bool& stop);
    void OnFinishButtonClick(bool& stop);
    void OnCancelButtonClick(bool& stop);

protected:
    // Draws the page's style inside `rect` (the page's client area); the base draws nothing.
    virtual void DrawPage(QPainter& painter, QRect& rect);
    virtual void EnterPage(TvkWizardCustomPage* from);
    virtual void PageShown();
    virtual void ExitPage(TvkWizardCustomPage* to);

    // The instructions as one text: the lines joined, trimmed.
    QString InstructionText() const;
    // The colour the page is filled with: Color(), or the style's default when it has none.
    virtual QColor BackgroundColor() const;
    // Sets the contents margins to ControlMargins() and places the page's own controls; called
    // when the drawing may have changed.
    void UpdateDecoration();
    // Places the controls the page style owns (the process page's bar); the base has none.
    virtual void PlaceStyleControls() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TvkWizard;

    TvkWizard* wizard_ = nullptr;
    QString title_;
    QString subtitle_;
    QStringList instructions_;
    QString nextCaption_;
    TvkWizardButtonSet enabledButtons_ = kDefaultEnabledButtons;
    TvkWizardButtonSet visibleButtons_ = kDefaultVisibleButtons;
    QColor color_;
    bool enabled_ = true;
    int helpContext_ = 0;
};

class TvkWizardWelcomePage : public TvkWizardCustomPage {
    Q_OBJECT

public:
    explicit TvkWizardWelcomePage(TvkWizard* wizard);
    QMargins ControlMargins() const override;

protected:
    void DrawPage(QPainter& painter, QRect& rect) override;
    QColor BackgroundColor() const override;

private:
    // The picture's width at the page's height (0 without a picture).
    int PictureWidth() const;
    // Draws the texts (when `painter` is given) and gives the height they take.
    int DrawTexts(QPainter* painter) const;
};

class TvkWizardInteriorPage : public TvkWizardCustomPage {
    Q_OBJECT

public:
    explicit TvkWizardInteriorPage(TvkWizard* wizard);
    QMargins ControlMargins() const override;

protected:
    void DrawPage(QPainter& painter, QRect& rect) override;
    // The header band's height: the small picture's, at least 55.
    int BandHeight() const;
    // Where the instructions are drawn.
    QRect InstructionRect() const;
};

class TvkWizardProcessPage : public TvkWizardInteriorPage {
    Q_OBJECT

public:
    explicit TvkWizardProcessPage(TvkWizard* wizard);

    QString Status() const { return status_; }
    // Repaints the page when the text changes.
    void SetStatus(const QString& status);
    int Position() const;
    void SetPosition(int position);
    int MaxValue() const;
    void SetMaxValue(int maxValue);
    QProgressBar* ProgressBar() const { return bar_; }

    QMargins ControlMargins() const override;

protected:
    void DrawPage(QPainter& painter, QRect& rect) override;
    void PlaceStyleControls() override;

private:
    int BarTop() const;

    QString status_;
    QProgressBar* bar_;
};

}  // namespace orvane::atlas
