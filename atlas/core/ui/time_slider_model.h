#pragma once

// TTimeSliderModel: the state and rules of the time slider without any window. A scale of years
// (MinYear..MaxYear) carries a window of years (SliderMin..SliderMax) that the user moves by its
// ends or as a whole, with the keyboard, or lets play by itself. The Qt control (TTimeSlider)
// paints this model and feeds it keys, drags and timer ticks.
//
// Invariant: MinYear <= SliderMin <= SliderMax <= MaxYear.

#include <cstdint>
#include <functional>
#include <string>

namespace orvane::atlas {

enum TTimeSliderPart : std::uint8_t { tsNoPart = 0, tsSliderMin = 1, tsSliderMax = 2, tsSliderBody = 3 };

// The keys the slider answers.
enum class TSliderKey : std::uint8_t { Enter, Space, PageUp, Home, PageDown, End, Left, Up, Right, Down, Other };

// How fast playing goes for an animation speed of 0 to 255: one tick every IntervalMs
// milliseconds, each moving the window Step years.
struct TPlayPace {
    int IntervalMs = 200;
    int Step = 1;
    friend bool operator==(const TPlayPace&, const TPlayPace&) = default;
};
// s = speed / 255: below 0.5 one year every round((0.5 - s) x 774 + 1) ms, from 0.5 on
// round(s x 9) - 4 years every millisecond (0: 388 ms, 127: 3 ms, 128: 1 year a ms, 255: 5).
TPlayPace PlayPaceFor(std::uint8_t animationSpeed);

// A year of the scale as the slider shows it: "1850", and "44 BC" for a year before the common
// era (-44).
std::string SliderYearText(std::int32_t year);

class TTimeSliderModel {
public:
    // Told of every change of the window that is not part of a drag: the part moved and the
    // window's new first and last year.
    std::function<void(TTimeSliderPart part, std::int32_t minValue, std::int32_t maxValue)> OnSliderChange;

    std::int32_t MinYear() const { return minYear_; }
    std::int32_t MaxYear() const { return maxYear_; }
    std::int32_t SliderMin() const { return sliderMin_; }
    std::int32_t SliderMax() const { return sliderMax_; }

    // The scale's first year; MaxYear rises to it when smaller. A window that started at the
    // old first year, or now ends before the new one, moves with it as a whole; else a start
    // that falls outside is cut. (May fire OnSliderChange through MoveSlider.)
    void SetMinYear(std::int32_t value);
    // The scale's last year, the mirror of SetMinYear.
    void SetMaxYear(std::int32_t value);
    // The window's ends, clamped to the scale; the other end follows when passed. No event.
    void SetSliderMin(std::int32_t value);
    void SetSliderMax(std::int32_t value);

    // Moves a part of the window to `value` (or by it when `relative`), clamped to the scale;
    // the body keeps its width and stops at the scale's end. Nothing happens when the part is
    // already there; else OnSliderChange fires unless a drag is under way.
    void MoveSlider(TTimeSliderPart part, std::int32_t value, bool relative);

    // A drag suppresses OnSliderChange from MoveSlider; the control reports once per move.
    bool Dragging() const { return dragging_; }
    void SetDragging(bool value) { dragging_ = value; }

    // A key with its modifiers: Shift alone moves the window's start, Ctrl alone its end, any
    // other state the whole window. Enter and Space ask the caller to toggle playing
    // (`togglePlay` set). Whether the key was handled.
    bool KeyDown(TSliderKey key, bool shift, bool ctrl, bool& togglePlay);

    // Playing: Start takes the pace and whether to repeat, and first moves a window that ends
    // at the scale's end back to its start. Each Tick moves the window by the step; a window
    // that then ends at the scale's end jumps back to the start when repeating, else playing
    // stops. Tick gives whether playing goes on.
    void StartPlay(TPlayPace pace, bool repeat);
    bool Tick();
    void StopPlay() { playing_ = false; }
    bool Playing() const { return playing_; }
    const TPlayPace& Pace() const { return pace_; }

private:
    void Fire(TTimeSliderPart part) const;

    std::int32_t minYear_ = 1500;
    std::int32_t maxYear_ = 2006;
    std::int32_t sliderMin_ = 1500;
    std::int32_t sliderMax_ = 1600;
    bool dragging_ = false;
    bool playing_ = false;
    bool repeat_ = false;
    TPlayPace pace_;
};

// --- layout ------------------------------------------------------------------------------------

struct TSliderRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TSliderRect&, const TSliderRect&) = default;
};

// What the layout needs of the control and its pictures.
struct TSliderMetrics {
    int Width = 250;
    int Height = 48;
    int YearLabelWidth = 0;  // the text width of "Year " (0 without a parent)
    int FontSize = 8;        // the control's font size in points
    int PlayImageWidth = 32;
    int PlayImageHeight = 32;
    int OptionsImageWidth = 12;
    int OptionsImageHeight = 12;
};

// Where everything lies, worked out before every paint.
class TTimeSliderLayout {
public:
    TTimeSliderLayout(const TTimeSliderModel& model, const TSliderMetrics& metrics);

    float PixelsPerYear() const { return pixelsPerYear_; }
    std::int32_t YearCount() const { return yearCount_; }
    const TSliderRect& Track() const { return track_; }
    const TSliderRect& PlayButton() const { return play_; }
    const TSliderRect& OptionsButton() const { return options_; }
    // The 5-pixel handles, ending at x(SliderMin) and starting at x(SliderMax), from 8 pixels
    // above the track to 2 below; the body between them from 2 above.
    const TSliderRect& MinHandle() const { return minHandle_; }
    const TSliderRect& MaxHandle() const { return maxHandle_; }
    const TSliderRect& Body() const { return body_; }

    int YearToX(std::int32_t year) const;
    std::int32_t XToYear(int x) const;
    // The part of the window under a point: the handles first, then the body.
    TTimeSliderPart PartAt(int x, int y) const;
    // The steps of the long and short ticks for a text width of "WWWW".
    int TickStep(int textWidthOfWWWW) const;
    static int MinorTickStep(int tickStep);

private:
    std::int32_t minYear_;
    std::int32_t yearCount_;
    float pixelsPerYear_;
    TSliderRect track_, play_, options_, minHandle_, maxHandle_, body_;
};

}  // namespace orvane::atlas
