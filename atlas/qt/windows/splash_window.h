#pragma once

// TfrmSplash: shown at start-up while the data and the main window are made behind it. It sits
// on top in the middle of the screen without a frame, shows the version, and three seconds after
// it was shown fades out in 26 steps of opacity (250, 240, ... 0) and closes; a closed splash
// deletes itself.

#include "atlas/core/program/program_info.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class QLabel;

namespace orvane::atlas {

class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(const TProgramInfo& info = ProgramInfo());

    // "Version " + ProductVersion + " (" + BuildDateText + ")".
    QString VersionText() const;
    const QTimer& FadeTimer() const { return timer_; }
    // The opacities the fade has set so far (0 to 255).
    const std::vector<int>& FadeSteps() const { return fadeSteps_; }

public slots:
    // Stops the timer, fades the window out, repainting after each step, and closes it.
    void Fade();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* version_;
    QTimer timer_;
    std::vector<int> fadeSteps_;
};

}  // namespace orvane::atlas
