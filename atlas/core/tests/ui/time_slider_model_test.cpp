// The time slider's rules: moving the window, the scale's writers, keys, playing and layout.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "atlas/core/ui/time_slider_model.h"

namespace orvane::atlas {
namespace {

using Window = std::pair<std::int32_t, std::int32_t>;

// Gives the window as (start, end) so a test can compare both ends at once.
Window WindowOf(const TTimeSliderModel& model) { return {model.SliderMin(), model.SliderMax()}; }

// The scale's ends are set before the window. The window's end is set again after its start, in
// case setting the start moved it.
TTimeSliderModel Model(std::int32_t minYear, std::int32_t maxYear, std::int32_t from, std::int32_t to)
{
    TTimeSliderModel model;
    model.SetMaxYear(maxYear);
    model.SetMinYear(minYear);
    model.SetSliderMax(to);
    model.SetSliderMin(from);
    model.SetSliderMax(to);
    return model;
}

TEST(TimeSliderModel, StartsWithTheScaleAndWindowOfANewControl)
{
    // A new model has the scale 1500–2006 and the window 1500–1600, and is not playing.
    const TTimeSliderModel model;
    EXPECT_EQ(model.MinYear(), 1500);
    EXPECT_EQ(model.MaxYear(), 2006);
    EXPECT_EQ(WindowOf(model), Window(1500, 1600));
    EXPECT_FALSE(model.Playing());
}

TEST(TimeSliderModel, PlayPaceBySpeed)
{
    struct Case {
        std::uint8_t speed;
        TPlayPace pace;
    };
    // The first member falls from 388 at speed 0 to 1 at speed 128, and speed 255 gives a second
    // member of 5.
    for (const Case& c : {Case{0, {388, 1}}, Case{127, {3, 1}}, Case{128, {1, 1}}, Case{255, {1, 5}}}) {
        SCOPED_TRACE(int{c.speed});
        EXPECT_EQ(PlayPaceFor(c.speed), c.pace);
    }
}

TEST(TimeSliderModel, PlayingStopsAtTheEndOrRepeatsFromTheStart)
{
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat);
        TTimeSliderModel model = Model(1500, 2006, 1990, 2000);
        std::vector<Window> reported;
        model.OnSliderChange = [&](TTimeSliderPart part, std::int32_t from, std::int32_t to) {
            EXPECT_EQ(part, tsSliderBody);
            reported.emplace_back(from, to);
        };
        model.StartPlay(PlayPaceFor(127), repeat);
        // At pace 127, each tick moves the window one year, so six ticks take 1990–2000 to
        // 1996–2006. The tick that reaches the end returns false and stops play, unless play
        // repeats. When repeating, that same tick also reports a jump back to 1500 with the
        // 10-year width kept.
        for (int tick = 0; tick < 6; ++tick)
            EXPECT_EQ(model.Tick(), repeat || tick < 5);
        ASSERT_EQ(reported.size(), repeat ? 7u : 6u);
        EXPECT_EQ(reported[5], Window(1996, 2006));
        if (repeat) {
            EXPECT_EQ(reported.back(), Window(1500, 1510));
            EXPECT_TRUE(model.Playing());
        } else {
            EXPECT_FALSE(model.Playing());
        }
    }
}

TEST(TimeSliderModel, PlayingAWindowAtTheEndStartsFromTheBeginning)
{
    TTimeSliderModel model = Model(1800, 1900, 1890, 1900);
    // A window already at the scale's end moves to the start when play begins, keeping its 10-year
    // width. At pace 255, one tick moves it 5 years.
    model.StartPlay(PlayPaceFor(255), false);
    EXPECT_EQ(WindowOf(model), Window(1800, 1810));
    model.Tick();
    EXPECT_EQ(WindowOf(model), Window(1805, 1815));
}

TEST(TimeSliderModel, SettingTheScalesEndsMovesOrCutsTheWindow)
{
    struct Case {
        const char* name;
        std::int32_t from, to;
        bool setMin;
        std::int32_t value;
        Window expected;
    };
    // Setting the start to 1550 drags a window at the start along, keeping its width. 1650 lies
    // before a window in the middle and leaves it alone, while 1750 cuts it. 1900 moves a window
    // lying wholly before it. The end works the same way in mirror: 1950 moves 1900–2006 to
    // 1844–1950. On a 1900–2006 scale, a 506-year window cannot fit and is cut to the scale.
    const Case cases[] = {
        {"window at the start moves with a later start", 1500, 1600, true, 1550, {1550, 1650}},
        {"window in the middle keeps a start inside", 1700, 1800, true, 1650, {1700, 1800}},
        {"window in the middle has its start cut", 1700, 1800, true, 1750, {1750, 1800}},
        {"window before the new start moves to it", 1600, 1700, true, 1900, {1900, 2000}},
        {"window at the end moves with an earlier end", 1900, 2006, false, 1950, {1844, 1950}},
        {"window in the middle has its end cut", 1700, 1800, false, 1750, {1700, 1750}},
        {"window after the new end moves to it", 1800, 1900, false, 1650, {1550, 1650}},
        {"a scale narrower than the window cuts it", 1500, 2006, true, 1900, {1900, 2006}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTimeSliderModel model = Model(1500, 2006, c.from, c.to);
        if (c.setMin)
            model.SetMinYear(c.value);
        else
            model.SetMaxYear(c.value);
        // Whatever the setter did, the window must stay within the scale.
        EXPECT_EQ(WindowOf(model), c.expected);
        EXPECT_LE(model.MinYear(), model.SliderMin());
        EXPECT_LE(model.SliderMax(), model.MaxYear());
    }
    // The other end of the scale follows a writer that passes it.
    TTimeSliderModel model;
    // Starting from the defaults, a start past the end 2006 drags the end along, leaving a
    // one-year scale with the window on it.
    model.SetMinYear(2100);
    EXPECT_EQ(model.MaxYear(), 2100);
    EXPECT_EQ(WindowOf(model), Window(2100, 2100));
}

TEST(TimeSliderModel, KeysMoveTheStartTheEndOrTheWholeWindow)
{
    struct Case {
        const char* name;
        TSliderKey key;
        bool shift, ctrl;
        Window expected;
        TTimeSliderPart part;
    };
    // Shift moves only the start and Ctrl only the end, each by one year. With neither, or with
    // both as in Shift+Ctrl+Down, the whole window moves: Right and Down move it a year later, Up
    // a year earlier. Home moves it to the scale's start, and PageDown (with Shift here) moves it
    // to the end, keeping the width of 100.
    const Case cases[] = {
        {"Shift+Right", TSliderKey::Right, true, false, {1701, 1800}, tsSliderMin},
        {"Ctrl+Left", TSliderKey::Left, false, true, {1700, 1799}, tsSliderMax},
        {"Right", TSliderKey::Right, false, false, {1701, 1801}, tsSliderBody},
        {"Up", TSliderKey::Up, false, false, {1699, 1799}, tsSliderBody},
        {"Shift+Ctrl+Down", TSliderKey::Down, true, true, {1701, 1801}, tsSliderBody},
        {"Home", TSliderKey::Home, false, false, {1500, 1600}, tsSliderBody},
        {"PageDown", TSliderKey::PageDown, true, false, {1906, 2006}, tsSliderBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTimeSliderModel model = Model(1500, 2006, 1700, 1800);
        TTimeSliderPart reported = tsNoPart;
        model.OnSliderChange = [&](TTimeSliderPart part, std::int32_t, std::int32_t) { reported = part; };
        bool toggle = true;
        // KeyDown returns whether it handled the key and sets toggle as an output: every move
        // clears it.
        EXPECT_TRUE(model.KeyDown(c.key, c.shift, c.ctrl, toggle));
        EXPECT_FALSE(toggle);
        EXPECT_EQ(WindowOf(model), c.expected);
        EXPECT_EQ(reported, c.part);
    }
    TTimeSliderModel model;
    bool toggle = false;
    // Space is handled and sets toggle, while an unknown key is not handled.
    EXPECT_TRUE(model.KeyDown(TSliderKey::Space, false, false, toggle));
    EXPECT_TRUE(toggle);
    EXPECT_FALSE(model.KeyDown(TSliderKey::Other, false, false, toggle));
}

TEST(TimeSliderModel, MovesAreClampedSilentWhenNothingChangesAndHeldBackWhileDragging)
{
    TTimeSliderModel model = Model(1500, 2006, 1500, 1600);
    int events = 0;
    model.OnSliderChange = [&](TTimeSliderPart, std::int32_t, std::int32_t) { ++events; };
    // A −5 shift of a window already at the start changes nothing, so no event is raised.
    model.MoveSlider(tsSliderBody, -5, true);  // already at the start
    EXPECT_EQ(events, 0);
    model.MoveSlider(tsSliderMax, 1400, false);  // clamped to 1500: a one-year window
    EXPECT_EQ(WindowOf(model), Window(1500, 1500));
    EXPECT_EQ(events, 1);
    // While dragging, moves still change the window, but OnSliderChange is held back.
    model.SetDragging(true);
    model.MoveSlider(tsSliderMax, 1700, false);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(WindowOf(model), Window(1500, 1700));
    // A shift of INT32_MAX is clamped so the window ends on 2006 and keeps its 200-year width.
    model.MoveSlider(tsSliderBody, 2147483647, true);
    EXPECT_EQ(WindowOf(model), Window(1806, 2006));
}

TEST(TimeSliderLayout, PlacesTheTrackButtonsAndHandles)
{
    const TTimeSliderModel model = Model(1500, 2006, 1700, 1800);
    TSliderMetrics metrics;
    metrics.Width = 600;
    metrics.Height = 48;
    metrics.YearLabelWidth = 30;
    metrics.FontSize = 9;
    // 507 years (1500 to 2006 inclusive) share a track 488 pixels wide, where 488 = 600 − 60 − 32
    // − 20. That gives about 0.9625 pixels per year, and the track starts at x 72.
    const TTimeSliderLayout layout(model, metrics);
    EXPECT_EQ(layout.YearCount(), 507);
    EXPECT_FLOAT_EQ(layout.PixelsPerYear(), (600 - 60 - 32 - 20) / 507.0f);
    EXPECT_EQ(layout.Track(), (TSliderRect{72, 31, 72 + 488, 36}));
    EXPECT_EQ(layout.PlayButton(), (TSliderRect{0, 8, 32, 40}));
    EXPECT_EQ(layout.OptionsButton(), (TSliderRect{578, 26, 590, 38}));
    const int x1700 = layout.YearToX(1700);
    // The start handle is 5 pixels wide and ends at the start year's x. PartAt finds it 2 pixels
    // left of that x, and finds the end handle 2 pixels right of the end year's x. It finds the
    // body between them only at y 33; y 25 lies above the track's top of 31.
    EXPECT_EQ(layout.MinHandle(), (TSliderRect{x1700 - 5, 23, x1700, 38}));
    EXPECT_EQ(layout.XToYear(layout.Track().Left), 1500);
    EXPECT_EQ(layout.XToYear(layout.Track().Left + 100), 1603);  // trunc(100 / 0.9625 + 1500)
    EXPECT_EQ(layout.PartAt(x1700 - 2, 30), tsSliderMin);
    EXPECT_EQ(layout.PartAt(layout.YearToX(1800) + 2, 30), tsSliderMax);
    EXPECT_EQ(layout.PartAt(layout.YearToX(1750), 33), tsSliderBody);
    EXPECT_EQ(layout.PartAt(layout.YearToX(1750), 25), tsNoPart);  // above the body
    EXPECT_EQ(layout.PartAt(layout.YearToX(1900), 33), tsNoPart);
    EXPECT_EQ(layout.TickStep(40), 125);  // round(507 / 488 x 120 / 5) x 5
    // Minor steps are a fifth of the major step: 125 gives 25, and 5 gives single years.
    EXPECT_EQ(TTimeSliderLayout::MinorTickStep(125), 25);
    EXPECT_EQ(TTimeSliderLayout::MinorTickStep(5), 1);
}

// A scale that reaches back before the common era: every pixel of the track gives the year it
// lies on, whichever side of the year 0 it is, and the years show with their era.
TEST(TimeSliderLayout, ScalesBeforeTheCommonEraMapPixelsToTheirYears)
{
    TSliderMetrics metrics;
    metrics.Width = 600;
    // The scale −560 to 1850 and the scale 440 to 2850 both span 2410 years, so they share a pixel
    // scale. The window −100 to 10 straddles year 0.
    const TTimeSliderLayout layout(Model(-560, 1850, -100, 10), metrics);
    // The same scale a thousand years later, wholly in the common era.
    const TTimeSliderLayout later(Model(440, 2850, 900, 1010), metrics);
    ASSERT_EQ(layout.PixelsPerYear(), later.PixelsPerYear());
    // The loop starts 3 pixels left of the track. Every pixel must give the year exactly 1000 less
    // than on the later scale, and that year's x must not lie right of the pixel. This means
    // XToYear rounds to the earlier year on both sides of 0.
    for (int x = layout.Track().Left - 3; x < layout.Track().Right; ++x) {
        const std::int32_t year = layout.XToYear(x);
        ASSERT_EQ(year + 1000, later.XToYear(x)) << x;
        ASSERT_EQ(layout.YearToX(year), later.YearToX(year + 1000)) << x;
        ASSERT_LE(layout.YearToX(year), x) << x;
    }
    EXPECT_EQ(layout.XToYear(layout.Track().Left), -560);
    // A negative year shows as its magnitude followed by "BC", while 0 and positive years show as
    // plain numbers.
    EXPECT_EQ(SliderYearText(-44), "44 BC");
    EXPECT_EQ(SliderYearText(0), "0");
    EXPECT_EQ(SliderYearText(40), "40");
    EXPECT_EQ(SliderYearText(1850), "1850");
}

}  // namespace
}  // namespace orvane::atlas
