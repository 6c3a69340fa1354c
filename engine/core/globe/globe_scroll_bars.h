#pragma once

// TGGlobeScrollBars: the globe's scroll bars. It owns which bars the window shows and what each
// bar shows (range, page, position), works them out from the globe's view (keeping the view
// inside the projector's limits when they are on), and turns the user's scrolling into pans.
// The window shows the bars it is told of through the globe's OnScrollBars event.

#include <cstdint>

#include "engine/core/globe/scroll_bars.h"

namespace orvane::engine {

class TGGlobe;

// Which scroll bars the globe's window shows.
enum class TGScrollBars : std::uint8_t { None, Horizontal, Vertical, Both };

enum class TGScrollAxis : std::uint8_t { Horizontal, Vertical };
enum class TGScrollAction : std::uint8_t { LineBack, LineForward, PageBack, PageForward, Track };

class TGGlobeScrollBars {
public:
    // The scroll bars of `globe`, which owns this object.
    explicit TGGlobeScrollBars(TGGlobe& globe) : globe_(globe) {}
    TGGlobeScrollBars(const TGGlobeScrollBars&) = delete;
    TGGlobeScrollBars& operator=(const TGGlobeScrollBars&) = delete;

    TGScrollBars Shown() const { return shown_; }
    // Answers false, changing nothing, when the same bars are shown already.
    bool SetShown(TGScrollBars bars);

    // Works both bars out afresh from the view (with limits, the view is moved or scaled to stay
    // inside them) and reports them through OnScrollBars. Nothing while an update runs: setting
    // the scale with limits asks for one again.
    void Update();
    const TGScrollBarState& Horizontal() const { return horizontal_; }
    const TGScrollBarState& Vertical() const { return vertical_; }
    // A scroll bar was moved by the user: the view pans by a twentieth of a page for a line, half
    // a page for a page, or to the tracked position, and a running render is interrupted.
    void Scroll(TGScrollAxis axis, TGScrollAction action, std::int32_t trackPosition);

private:
    TGScrollBarState ComputeBar(TGScrollAxis axis);

    TGGlobe& globe_;
    TGScrollBars shown_ = TGScrollBars::Both;
    TGScrollBarState horizontal_;
    TGScrollBarState vertical_;
    bool updating_ = false;
};

}  // namespace orvane::engine
