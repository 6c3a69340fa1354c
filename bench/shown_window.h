#pragma once

// Shows a window offscreen or on a screen and waits until it is exposed, so that what a benchmark
// times is drawing, not the window system bringing the window up.

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace orvane::bench {

// Shows `window` at `width` x `height` and waits for its exposure; false (with the benchmark
// marked as failed) when the window never showed.
inline bool ShowExposed(benchmark::State& state, QWidget& window, int width, int height)
{
    window.resize(width, height);
    window.show();
    const auto exposed = [&window] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    for (int turn = 0; turn < 1000 && !exposed(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!exposed()) {
        state.SkipWithError("the window was not shown");
        return false;
    }
    return true;
}

}  // namespace orvane::bench
