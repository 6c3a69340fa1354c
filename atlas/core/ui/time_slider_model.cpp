/*
 * Carries out the slider's rules. The setters clamp so that scale and window keep their order,
 * while MoveSlider moves the window and then reports through Fire, which stays silent during a
 * drag. KeyDown, StartPlay and Tick all act through MoveSlider, so their changes are reported the
 * same way. TTimeSliderLayout is built from a model and the control's metrics, and turns years
 * into pixels and back for painting and hit tests.
 */
#include "atlas/core/ui/time_slider_model.h"

#include <algorithm>
#include <cmath>

#include "genealogy/flex_date.h"

namespace orvane::atlas {
namespace {

// Under the default floating-point rounding mode, std::nearbyint sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TPlayPace PlayPaceFor(std::uint8_t animationSpeed)
{
    // Single precision, as the speed has always been computed.
    const float s = static_cast<float>(animationSpeed) / 255.0f;
    TPlayPace pace;
    if (s >= 0.5f) {
        pace.IntervalMs = 1;
        // Speed 255 gives s = 1 and round(9) - 4 = 5 years a tick; speed 128 gives s ≈ 0.502 and s
        // x 9 ≈ 4.52, rounded to 5, so 1 year.
        pace.Step = RoundHalfEven(s * 9.0f) - 4;
    } else {
        // Speed 0 gives 0.5 x 774 + 1 = 388 ms; speed 127 gives (0.5 - 0.498) x 774 + 1 ≈ 2.52,
        // rounded to 3 ms.
        pace.IntervalMs = RoundHalfEven((0.5f - s) * 774.0f + 1.0f);
        pace.Step = 1;
    }
    return pace;
}

std::string SliderYearText(std::int32_t year)
{
    return year < 0 ? genealogy::FlexYearToStr(year) : std::to_string(year);
}

void TTimeSliderModel::Fire(TTimeSliderPart part) const
{
    if (!dragging_ && OnSliderChange)
        OnSliderChange(part, sliderMin_, sliderMax_);
}

void TTimeSliderModel::SetSliderMin(std::int32_t value)
{
    // The start is clamped first and the end then pushed up to it: on 1500..2006 with window
    // 1500..1600, a start of 1700 gives 1700..1700.
    sliderMin_ = std::clamp(value, minYear_, maxYear_);
    sliderMax_ = std::max(sliderMax_, sliderMin_);
}

void TTimeSliderModel::SetSliderMax(std::int32_t value)
{
    sliderMax_ = std::clamp(value, minYear_, maxYear_);
    sliderMin_ = std::min(sliderMin_, sliderMax_);
}

void TTimeSliderModel::SetMinYear(std::int32_t value)
{
    const std::int32_t oldMin = minYear_;
    minYear_ = value;
    maxYear_ = std::max(maxYear_, value);
    // Compared with the old first year, since minYear_ is already replaced. Moving the body to 0
    // is clamped into the new scale, so on a scale starting after year 0 the window keeps its
    // width and starts at the new MinYear: window 1500..1600 with SetMinYear(1550) gives
    // 1550..1650 and fires.
    if (sliderMin_ == oldMin || sliderMax_ < minYear_) {
        MoveSlider(tsSliderBody, 0, false);
    } else if (sliderMin_ < minYear_) {
        sliderMin_ = minYear_;
    }
    // A window wider than the scale is cut to it.
    sliderMin_ = std::max(sliderMin_, minYear_);
    sliderMax_ = std::clamp(sliderMax_, sliderMin_, maxYear_);
}

void TTimeSliderModel::SetMaxYear(std::int32_t value)
{
    const std::int32_t oldMax = maxYear_;
    maxYear_ = value;
    minYear_ = std::min(minYear_, value);
    if (sliderMax_ == oldMax || sliderMin_ > maxYear_) {
        // Aiming the body's start at maxYear_ overshoots whenever the window has width, so the
        // body branch pins its end to the new MaxYear and keeps the width.
        MoveSlider(tsSliderBody, maxYear_, false);
    } else if (sliderMax_ > maxYear_) {
        sliderMax_ = maxYear_;
    }
    // Restores the invariant in every branch, including when MoveSlider returned early because the
    // start already stood at its target.
    sliderMax_ = std::min(sliderMax_, maxYear_);
    sliderMin_ = std::clamp(sliderMin_, minYear_, sliderMax_);
}

void TTimeSliderModel::MoveSlider(TTimeSliderPart part, std::int32_t value, bool relative)
{
    // `current` is what `value` is compared with and, when relative, added to; the body is
    // measured by its start.
    const std::int32_t current = part == tsSliderMax ? sliderMax_ : (part == tsNoPart ? 0 : sliderMin_);
    std::int64_t wanted = value;
    if (relative)
        wanted += current;
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, minYear_, maxYear_));
    if (value == current)
        return;
    switch (part) {
    case tsSliderMin: SetSliderMin(value); break;
    case tsSliderMax: SetSliderMax(value); break;
    case tsSliderBody: {
        const std::int64_t width = std::int64_t{sliderMax_} - sliderMin_;
        // The width is 64-bit, so the sum cannot overflow. On 1500..2006, window 1900..2000 moved
        // to 1950 would pass the end and becomes 1906..2006.
        if (value + width > maxYear_) {
            sliderMax_ = maxYear_;
            sliderMin_ = static_cast<std::int32_t>(std::max<std::int64_t>(maxYear_ - width, minYear_));
        } else {
            sliderMin_ = value;
            sliderMax_ = static_cast<std::int32_t>(value + width);
        }
        break;
    }
    case tsNoPart: break;
    }
    Fire(part);
}

bool TTimeSliderModel::KeyDown(TSliderKey key, bool shift, bool ctrl, bool& togglePlay)
{
    togglePlay = false;
    // Shift with Ctrl, or neither, moves the whole window.
    const TTimeSliderPart part = shift && !ctrl ? tsSliderMin : (ctrl && !shift ? tsSliderMax : tsSliderBody);
    switch (key) {
    case TSliderKey::Enter:
    case TSliderKey::Space: togglePlay = true; return true;
    case TSliderKey::PageUp:
    case TSliderKey::Home: MoveSlider(tsSliderBody, 0, false); return true;
    case TSliderKey::PageDown:
    // The body's start aims at MaxYear, so the window is pinned to the scale's end with its width
    // kept.
    case TSliderKey::End: MoveSlider(tsSliderBody, maxYear_, false); return true;
    case TSliderKey::Left:
    case TSliderKey::Up: MoveSlider(part, -1, true); return true;
    case TSliderKey::Right:
    case TSliderKey::Down: MoveSlider(part, 1, true); return true;
    case TSliderKey::Other: return false;
    }
    return false;
}

void TTimeSliderModel::StartPlay(TPlayPace pace, bool repeat)
{
    pace_ = pace;
    repeat_ = repeat;
    // Starting at the end would stop playing at the first Tick. This jump is reported through
    // OnSliderChange like any other move.
    if (sliderMax_ == maxYear_)
        MoveSlider(tsSliderBody, minYear_, false);
    playing_ = true;
}

bool TTimeSliderModel::Tick()
{
    if (!playing_)
        return false;
    MoveSlider(tsSliderBody, pace_.Step, true);
    // MoveSlider pins the body at the scale's end, so this test meets the end exactly instead of
    // passing it.
    if (sliderMax_ == maxYear_) {
        if (repeat_)
            MoveSlider(tsSliderBody, minYear_, false);
        else
            playing_ = false;
    }
    return playing_;
}

// --- layout ------------------------------------------------------------------------------------

TTimeSliderLayout::TTimeSliderLayout(const TTimeSliderModel& model, const TSliderMetrics& metrics)
    : minYear_(model.MinYear())
{
    const int a = metrics.YearLabelWidth;
    const int iw = metrics.PlayImageWidth;
    // Counted in 64 bits: 1500..2006 gives 507 years. An empty span, or one too large for int32,
    // falls back to 1.
    const std::int64_t count = std::int64_t{model.MaxYear()} - model.MinYear() + 1;
    yearCount_ = count <= 0 || count > INT32_MAX ? 1 : static_cast<std::int32_t>(count);
    // The track gets the width left after two year labels, the play image and 20 pixels of margin.
    // With the default metrics that is (250 - 32 - 20) / 507 ≈ 0.39 pixels a year.
    pixelsPerYear_ = static_cast<float>(metrics.Width - 2 * a - iw - 20) / static_cast<float>(yearCount_);
    // A zero scale would leave XToYear dividing by zero.
    if (pixelsPerYear_ == 0)
        pixelsPerYear_ = 1;

    // With the default metrics the track runs from x 42 to 42 + round(507 x 0.39) = 240, and from
    // y 30 to 36.
    track_.Left = a + iw + 10;
    track_.Top = metrics.FontSize + 22;
    track_.Right = track_.Left + RoundHalfEven(static_cast<double>(yearCount_) * pixelsPerYear_);
    track_.Bottom = metrics.Height - 12;

    play_.Left = 0;
    play_.Right = iw;
    play_.Top = 10 + (metrics.Height - 20 - metrics.PlayImageHeight) / 2;
    play_.Bottom = play_.Top + metrics.PlayImageHeight;
    options_.Right = metrics.Width - 10;
    options_.Bottom = metrics.Height - 10;
    options_.Left = options_.Right - metrics.OptionsImageWidth;
    options_.Top = options_.Bottom - metrics.OptionsImageHeight;

    const int xMin = YearToX(model.SliderMin());
    const int xMax = YearToX(model.SliderMax());
    minHandle_ = {xMin - 5, track_.Top - 8, xMin, track_.Bottom + 2};
    maxHandle_ = {xMax, track_.Top - 8, xMax + 5, track_.Bottom + 2};
    body_ = {xMin, track_.Top - 2, xMax, track_.Bottom + 2};
}

int TTimeSliderLayout::YearToX(std::int32_t year) const
{
    // Truncated toward zero; with the default metrics, year 1600 gives 42 + trunc(100 x 0.3905) =
    // 81.
    return track_.Left + static_cast<int>(std::trunc(static_cast<double>(std::int64_t{year} - minYear_) * pixelsPerYear_));
}

std::int32_t TTimeSliderLayout::XToYear(int x) const
{
    // Rounded down, so that a point on a year before the common era gives that year, as a point
    // on any later year does.
    const double year = std::floor((x - track_.Left) / static_cast<double>(pixelsPerYear_) + minYear_);
    // A point far off the track can give a value beyond int32, and casting that would be
    // undefined, so the value is clamped first.
    return static_cast<std::int32_t>(std::clamp(year, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

TTimeSliderPart TTimeSliderLayout::PartAt(int x, int y) const
{
    if (minHandle_.Contains(x, y))
        return tsSliderMin;
    if (maxHandle_.Contains(x, y))
        return tsSliderMax;
    if (body_.Contains(x, y))
        return tsSliderBody;
    return tsNoPart;
}

int TTimeSliderLayout::TickStep(int textWidthOfWWWW) const
{
    const int width = std::max(track_.Width(), 1);
    // Long ticks fall about three "WWWW" widths apart, in multiples of 5 years: 507 years on 198
    // pixels with a text width of 40 gives 507 / 198 x 120 / 5 ≈ 61.45, rounded to 61, so a step
    // of 305.
    const int step = RoundHalfEven(static_cast<double>(yearCount_) / width * (3.0 * textWidthOfWWWW) / 5.0) * 5;
    return std::max(step, 1);
}

// A fifth of the long step, rounded to a multiple of 5 and at least 1: 305 gives round(12.2) x 5 =
// 60, and 10 gives 0, so 1.
int TTimeSliderLayout::MinorTickStep(int tickStep) { return std::max(RoundHalfEven(tickStep / 25.0) * 5, 1); }

}  // namespace orvane::atlas
