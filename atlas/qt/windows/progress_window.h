#pragma once

// TfrmProgress: the small window long work on the GUI thread shows while it runs (opening and
// saving an atlas, large marker sets, geocoding, publishing). It implements the core's progress
// interface. It stays on top of the program's windows (the splash included) over its parent.
//
// The caller does not let events through while it works, so the window sees to its own painting:
// ShowNow shows it and waits (briefly) until the desktop has put it on the screen, and every call
// repaints it at once and lets the desktop's own events through (paints and exposures of the
// program's windows, the desktop's are-you-alive questions), never the user's input.
//
// Use: create it with the main window as parent, SetTitle, ShowNow(), SetMax, then SetStatus and
// StepIt as the work goes on; destroy it when done.

#include "atlas/core/ui/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace orvane::atlas {

class TfrmProgress : public QDialog, public ProgressReporter {
    Q_OBJECT

public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    // The window's caption.
    void SetTitle(std::string_view title) override;
    // The status line's text.
    void SetStatus(std::string_view status) override;
    // The bar's maximum; its minimum stays 0 and its position is kept.
    void SetMax(int max) override;
    // The bar's position + 1.
    void StepIt() override;

    // Shows the window over its parent and returns once it is on the screen (or after a second
    // when the desktop does not say so), with the parent painted beneath it.
    void ShowNow();

    QString Status() const;
    int Position() const;
    int Maximum() const;

protected:
    // The bar starts at 0 every time the window is shown.
    void showEvent(QShowEvent* event) override;

private:
    // Paints the window now and serves the desktop's pending events.
    void PaintNow();

    QLabel* status_;
    QProgressBar* bar_;
};

}  // namespace orvane::atlas
