/*
 * Paints the time slider and turns keys, mouse input and timer ticks into calls on its
 * TTimeSliderModel. Every setter and input handler changes the model first and then calls
 * update(). paintEvent asks Layout() for positions at the current size and paints the track, the
 * window, the year labels and the two buttons, in that order. A drag is tracked in dragPart_ and
 * dragOffset_ from press through move to release, and the buttons' looks in playState_ and
 * optionsState_. While playing, timer_ ticks advance the model until it reports that playing is
 * over.
 */
#include "atlas/qt/controls/time_slider.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include "atlas/core/settings/preferences.h"

namespace orvane::atlas {
namespace {

// Maps Qt key codes to the model's keys. Return and keypad Enter both give Enter, and any other
// key gives Other so the model can decline it.
TSliderKey SliderKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TSliderKey::Enter;
    case Qt::Key_Space: return TSliderKey::Space;
    case Qt::Key_PageUp: return TSliderKey::PageUp;
    case Qt::Key_Home: return TSliderKey::Home;
    case Qt::Key_PageDown: return TSliderKey::PageDown;
    case Qt::Key_End: return TSliderKey::End;
    case Qt::Key_Left: return TSliderKey::Left;
    case Qt::Key_Up: return TSliderKey::Up;
    case Qt::Key_Right: return TSliderKey::Right;
    case Qt::Key_Down: return TSliderKey::Down;
    default: return TSliderKey::Other;
    }
}

// Averages two colours channel by channel with integer division and leaves alpha opaque: (200,
// 100, 0) and (100, 50, 255) give (150, 75, 127).
QColor Blend(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

}  // namespace

TTimeSlider::TTimeSlider(QWidget* parent)
    : QWidget(parent), playImages_(MakeTimelineImages()), optionsImages_(MakeTimelineOptionsImages())
{
    resize(250, 48);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers move events with no button held, which the hover cursors and the
    // buttons' hot look depend on.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setTimerType(Qt::PreciseTimer);
    // Only a starting interval; Play sets the interval of the chosen pace.
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &TTimeSlider::Tick);
    // Changes the model makes on its own, such as during play, reach listeners as SliderChange.
    model_.OnSliderChange = [this](TTimeSliderPart part, std::int32_t from, std::int32_t to) {
        emit SliderChange(part, from, to);
    };
}

void TTimeSlider::SetImages(const TImageList& play, const TImageList& options)
{
    playImages_ = play;
    optionsImages_ = options;
    update();
}

void TTimeSlider::SetMinYear(std::int32_t value)
{
    model_.SetMinYear(value);
    update();
}

void TTimeSlider::SetMaxYear(std::int32_t value)
{
    model_.SetMaxYear(value);
    update();
}

void TTimeSlider::SetSliderMin(std::int32_t value)
{
    model_.SetSliderMin(value);
    update();
}

void TTimeSlider::SetSliderMax(std::int32_t value)
{
    model_.SetSliderMax(value);
    update();
}

void TTimeSlider::MoveSlider(TTimeSliderPart part, std::int32_t value, bool relative)
{
    model_.MoveSlider(part, value, relative);
    update();
}

void TTimeSlider::Play()
{
    // Stopping first restarts the timer and the model's play at the new pace, even when the slider
    // is already playing.
    timer_.stop();
    std::uint8_t speed = 127;
    bool repeat = true;
    // Without preferences the defaults stay: speed 127 and continuous repeat.
    if (HasPreferences()) {
        speed = Preferences().AnimationSpeed;
        repeat = Preferences().AnimationRepeat == AnimationRepeat::Continuous;
    }
    // One pace gives the model its step and the timer its interval, so both change together.
    const TPlayPace pace = PlayPaceFor(speed);
    model_.StartPlay(pace, repeat);
    timer_.setInterval(pace.IntervalMs);
    timer_.start();
    update();
}

void TTimeSlider::Stop()
{
    timer_.stop();
    model_.StopPlay();
    update();
}

void TTimeSlider::TogglePlay()
{
    if (Playing())
        Stop();
    else
        Play();
}

void TTimeSlider::Tick()
{
    // When the model reports that playing is over, Stop halts the timer and also takes the model
    // out of play.
    if (!model_.Tick())
        Stop();
    update();
}

TTimeSliderLayout TTimeSlider::Layout() const
{
    TSliderMetrics metrics;
    metrics.Width = width();
    metrics.Height = height();
    // The label width is measured only when the slider has a parent widget; otherwise it is 0.
    metrics.YearLabelWidth = parentWidget() ? fontMetrics().horizontalAdvance(QStringLiteral("Year ")) : 0;
    // Clamped so the layout never gets a font size below 1.
    metrics.FontSize = std::max(QFontInfo(font()).pointSize(), 1);
    metrics.PlayImageWidth = playImages_.Width();
    metrics.PlayImageHeight = playImages_.Height();
    metrics.OptionsImageWidth = optionsImages_.Width();
    metrics.OptionsImageHeight = optionsImages_.Height();
    return TTimeSliderLayout(model_, metrics);
}

// --- painting ----------------------------------------------------------------------------------

void TTimeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const TTimeSliderLayout layout = Layout();
    PaintTrack(painter, layout);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        const TSliderRect& track = layout.Track();
        // The focus frame sits around the track, 3 pixels out on the left and top and 2 on the
        // right and bottom.
        option.rect = QRect(QPoint(track.Left - 3, track.Top - 3), QPoint(track.Right + 2, track.Bottom + 2));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    // Drawn after the track and its focus frame so the window covers them.
    PaintWindow(painter, layout);
    PaintYears(painter, layout);
    // The play images hold the three button states twice: indices 0-2 while stopped and 3-5 while
    // playing. For example, hot while playing is 1 + 3 = 4.
    const int playIndex = playState_ + (Playing() ? 3 : 0);
    painter.drawPixmap(layout.PlayButton().Left, layout.PlayButton().Top, playImages_.Image(playIndex));
    painter.drawPixmap(layout.OptionsButton().Left, layout.OptionsButton().Top, optionsImages_.Image(optionsState_));
}

void TTimeSlider::PaintTrack(QPainter& painter, const TTimeSliderLayout& layout)
{
    const TSliderRect& track = layout.Track();
    const QColor shadow = palette().color(QPalette::Dark);
    // The layout gives the major tick step from the width of a four-letter label, and the minor
    // step is derived from the major one.
    const int tick = layout.TickStep(fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    const int minor = TTimeSliderLayout::MinorTickStep(tick);
    const QString yearText = QStringLiteral("Year");
    painter.setPen(palette().color(QPalette::WindowText));
    // The baseline is the text height above the track's bottom plus the ascent, so the label's
    // line ends at the track's bottom. The label starts 5 pixels right of the play image.
    painter.drawText(playImages_.Width() + 5, track.Bottom - fontMetrics().height() + fontMetrics().ascent(), yearText);
    painter.setPen(shadow);
    // Only the years that carry a tick are visited: a scale of any length costs its ticks.
    std::int64_t first = MinYear() - (static_cast<std::int64_t>(MinYear()) % minor);
    // Rounds the first year up to a multiple of minor. Because % truncates toward zero, 1234 with
    // minor 10 gives 1230, which is below the start and moves on to 1240, while -1234 gives -1230
    // straight away.
    if (first < MinYear())
        first += minor;
    for (std::int64_t year = first; year <= MaxYear(); year += minor) {
        // Years on a multiple of the major step get 10-pixel ticks and the rest get 5; both end 2
        // pixels above the track.
        const int length = year % tick == 0 ? 10 : 5;
        const int x = layout.YearToX(static_cast<std::int32_t>(year));
        painter.drawLine(x, track.Top - 2 - length, x, track.Top - 2);
    }
    const QRect sunken(QPoint(track.Left - 1, track.Top - 1), QPoint(track.Right, track.Bottom));
    qDrawShadePanel(&painter, sunken, palette(), true, 1,
                    nullptr);
    // The inside, one pixel in from the panel's edge, is filled halfway between the button colour
    // and the shadow colour.
    painter.fillRect(sunken.adjusted(1, 1, -1, -1), Blend(palette().color(QPalette::Button), shadow));
}

void TTimeSlider::PaintWindow(QPainter& painter, const TTimeSliderLayout& layout)
{
    const TSliderRect& track = layout.Track();
    const int xl = layout.MinHandle().Right;
    const int xr = layout.MaxHandle().Left;
    const int top = track.Top - 8, bodyTop = track.Top - 2, bottom = track.Bottom + 2;
    // The outline is two ears, from xl - 5 to xl and from xr to xr + 5, joined by a body between
    // the handles. The ears rise 6 pixels above the body (top is 8 above the track, the body 2
    // above) and have a 5-pixel slant on their outer corners. The shape reaches 2 pixels below the
    // track.
    const QPolygon outline({QPoint(xl - 5, bottom), QPoint(xl - 5, top + 5), QPoint(xl, top), QPoint(xl, bodyTop),
                            QPoint(xr, bodyTop), QPoint(xr, top), QPoint(xr + 5, top + 5), QPoint(xr + 5, bottom)});
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPolygon(outline);
    // The raised look: a highlight along the upper and left edges, a shadow along the lower.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawPolyline(QPolygon({QPoint(xl - 4, bottom - 1), QPoint(xl - 4, top + 5), QPoint(xl, top + 1)}));
    painter.drawLine(xl + 1, bodyTop + 1, xr - 1, bodyTop + 1);
    painter.drawLine(xr + 1, top + 2, xr + 4, top + 5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(xl - 4, bottom - 1, xr + 4, bottom - 1);
    painter.drawLine(xr + 4, top + 6, xr + 4, bottom - 1);
    // Clearing the brush keeps later shapes on this painter from being filled with the button
    // colour.
    painter.setBrush(Qt::NoBrush);
}

void TTimeSlider::PaintYears(QPainter& painter, const TTimeSliderLayout& layout)
{
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    // The labels' tops stand 8 pixels below the widget's top.
    const int baseline = 8 + metrics.ascent();
    const int xl = layout.MinHandle().Right;
    const int xr = layout.MaxHandle().Left;
    const QString first = QString::fromStdString(SliderYearText(SliderMin()));
    // A window of a single year gets one label, centred on the left handle's edge.
    if (SliderMin() == SliderMax()) {
        painter.drawText(xl - metrics.horizontalAdvance(first) / 2, baseline, first);
        return;
    }
    // Otherwise the first year ends at the left handle and the last year begins at the right one.
    painter.drawText(xl - metrics.horizontalAdvance(first), baseline, first);
    painter.drawText(xr, baseline, QString::fromStdString(SliderYearText(SliderMax())));
}

// --- input -------------------------------------------------------------------------------------

void TTimeSlider::keyPressEvent(QKeyEvent* event)
{
    // Only Shift, Control and Alt count. shift and ctrl are true only when that modifier is held
    // alone, so Shift+Control gives neither.
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = keys == Qt::ShiftModifier;
    const bool ctrl = keys == Qt::ControlModifier;
    bool togglePlay = false;
    // Keys the model declines go to QWidget, so parent widgets can handle them.
    if (!model_.KeyDown(SliderKeyOf(event->key()), shift, ctrl, togglePlay)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The model only reports that play should toggle; starting or stopping the timer is the
    // widget's job.
    if (togglePlay)
        TogglePlay();
    update();
}

void TTimeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Clicking takes the keyboard focus so the keys act on the slider afterwards.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    const TTimeSliderLayout layout = Layout();
    dragPart_ = layout.PartAt(x, y);
    if (dragPart_ != tsNoPart) {
        // For the body, the offset keeps the grip point. With SliderMin at x 120 and a press at
        // 150 the offset is -30, so moving to 170 asks for the year at 140. The ends follow the
        // cursor directly.
        dragOffset_ = dragPart_ == tsSliderBody ? layout.YearToX(SliderMin()) - x : 0;
        model_.SetDragging(true);
        // Playing stops while the user drags.
        Stop();
        return;
    }
    if (layout.PlayButton().Contains(x, y)) {
        playPressed_ = true;
        playState_ = bsPressed;
    } else if (layout.OptionsButton().Contains(x, y)) {
        optionsPressed_ = true;
        optionsState_ = bsPressed;
    }
    update();
}

void TTimeSlider::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    const TTimeSliderLayout layout = Layout();
    if (dragPart_ != tsNoPart) {
        setCursor(Qt::PointingHandCursor);
        // Moves the part to the year under the grip point (an absolute move) and reports it at
        // once, so listeners follow the drag.
        model_.MoveSlider(dragPart_, layout.XToYear(x + dragOffset_), false);
        emit SliderChange(dragPart_, SliderMin(), SliderMax());
        update();
        return;
    }
    switch (layout.PartAt(x, y)) {
    case tsSliderMin:
    case tsSliderMax: setCursor(Qt::SizeHorCursor); break;
    case tsSliderBody: setCursor(Qt::PointingHandCursor); break;
    case tsNoPart: unsetCursor(); break;
    }
    // A button looks pressed only while a press that began on it is still over it; off the button
    // its look goes back to normal.
    const ButtonState play = layout.PlayButton().Contains(x, y) ? (playPressed_ ? bsPressed : bsHot) : bsNormal;
    const ButtonState options = layout.OptionsButton().Contains(x, y) ? (optionsPressed_ ? bsPressed : bsHot) : bsNormal;
    // Repaints only when a look has changed, since move events arrive for every mouse position.
    if (play != playState_ || options != optionsState_) {
        playState_ = play;
        optionsState_ = options;
        update();
    }
}

void TTimeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    const TTimeSliderLayout layout = Layout();
    if (dragPart_ != tsNoPart) {
        const TTimeSliderPart part = dragPart_;
        dragPart_ = tsNoPart;
        // The model is told the drag has ended before the final SliderChange goes out.
        model_.SetDragging(false);
        unsetCursor();
        emit SliderChange(part, SliderMin(), SliderMax());
    }
    if (playPressed_) {
        playPressed_ = false;
        playState_ = layout.PlayButton().Contains(x, y) ? bsHot : bsNormal;
        // Play toggles only when the release is still over the play button.
        if (layout.PlayButton().Contains(x, y))
            TogglePlay();
    }
    if (optionsPressed_) {
        optionsPressed_ = false;
        optionsState_ = layout.OptionsButton().Contains(x, y) ? bsHot : bsNormal;
        // Playing stops before the options are asked for.
        Stop();
        emit SliderOptions();
    }
    update();
}

void TTimeSlider::leaveEvent(QEvent* event)
{
    // Leaving the widget drops the hot looks; the pressed flags stay until the release.
    playState_ = bsNormal;
    optionsState_ = bsNormal;
    update();
    QWidget::leaveEvent(event);
}

void TTimeSlider::focusInEvent(QFocusEvent* event)
{
    // Repaints to show or remove the focus frame around the track.
    update();
    QWidget::focusInEvent(event);
}

void TTimeSlider::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace orvane::atlas
