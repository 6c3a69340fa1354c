#pragma once

// TfrmProgress: the small window long work on the GUI thread shows while it runs (opening and
// saving an atlas, large marker sets, geocoding, publishing). It implements the core's progress
// interface; every call repaints the window at once, because the caller does not let events
// through while it works.
//
// Use: create it with the main window as parent, SetTitle, show(), SetMax, then SetStatus and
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

    QString Status() const;
    int Position() const;
    int Maximum() const;

protected:
    // The bar starts at 0 every time the window is shown.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* status_;
    QProgressBar* bar_;
};

}  // namespace orvane::atlas
