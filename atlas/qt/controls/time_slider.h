#pragma once

// TTimeSlider: the control at the bottom of the main window that shows a scale of years and the
// window of years the marker sets are filtered by. The user drags the window or its ends, moves
// it with the keys, or lets it play; the play button at the left starts and stops playing, the
// options button at the right asks for the slider's options. The rules live in
// TTimeSliderModel; this control paints it and turns input into its calls.
//
// Playing runs on a precise timer at the pace the preferences' animation speed gives. A tick
// only moves the window and reports it; whoever draws the map asks for a repaint (update()), so
// renders never queue up behind ticks.

#include <QTimer>
#include <QWidget>

#include "atlas/core/ui/time_slider_model.h"
#include "atlas/qt/globals/image_lists.h"

namespace orvane::atlas {

class TTimeSlider : public QWidget {
    Q_OBJECT

public:
    // 250 x 48 pixels, a tab stop, with the timeline pictures drawn by image_lists.h.
    explicit TTimeSlider(QWidget* parent = nullptr);

    std::int32_t MinYear() const { return model_.MinYear(); }
    std::int32_t MaxYear() const { return model_.MaxYear(); }
    std::int32_t SliderMin() const { return model_.SliderMin(); }
    std::int32_t SliderMax() const { return model_.SliderMax(); }
    void SetMinYear(std::int32_t value);
    void SetMaxYear(std::int32_t value);
    void SetSliderMin(std::int32_t value);
    void SetSliderMax(std::int32_t value);
    void MoveSlider(TTimeSliderPart part, std::int32_t value, bool relative);

    // Starts playing at the pace of the preferences' AnimationSpeed, repeating when their
    // AnimationRepeat is continuous (127 and continuous without preferences).
    void Play();
    void Stop();
    void TogglePlay();
    bool Playing() const { return timer_.isActive(); }
    int PlayInterval() const { return timer_.interval(); }
    int PlayStep() const { return model_.Pace().Step; }

    // Where everything lies at the current size (for tests and the main window's hints).
    TTimeSliderLayout Layout() const;

    void SetImages(const TImageList& play, const TImageList& options);

    QSize sizeHint() const override { return {250, 48}; }

signals:
    void SliderChange(orvane::atlas::TTimeSliderPart part, int minValue, int maxValue);
    void SliderOptions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum ButtonState { bsNormal = 0, bsHot = 1, bsPressed = 2 };

    void Tick();
    void PaintTrack(QPainter& painter, const TTimeSliderLayout& layout);
    void PaintWindow(QPainter& painter, const TTimeSliderLayout& layout);
    void PaintYears(QPainter& painter, const TTimeSliderLayout& layout);

    TTimeSliderModel model_;
    QTimer timer_;
    TImageList playImages_;
    TImageList optionsImages_;
    TTimeSliderPart dragPart_ = tsNoPart;
    int dragOffset_ = 0;
    ButtonState playState_ = bsNormal;
    ButtonState optionsState_ = bsNormal;
    bool playPressed_ = false;
    bool optionsPressed_ = false;
};

}  // namespace orvane::atlas
