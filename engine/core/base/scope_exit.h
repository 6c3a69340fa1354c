#pragma once

// TGScopeExit: runs an action when the scope ends, however it ends. It replaces the hand-written
// "catch (...) { EndUpdate(); throw; } EndUpdate();" pairs: write the Begin call, then a guard
// holding the End call.
//
//   database.BeginUpdate();
//   const TGScopeExit endUpdate([&] { database.EndUpdate(); });
//
// On a normal exit an error of the action propagates, as a plain call after the block would. While
// an error unwinds the scope, that first error goes on: an error of the action is written to the
// log and dropped, since a second error cannot leave a destructor during unwinding.

#include <exception>
#include <string>
#include <utility>

#include "engine/core/base/log.h"

namespace orvane::engine {

template <class Action>
class TGScopeExit {
public:
    explicit TGScopeExit(Action action) : action_(std::move(action)), uncaught_(std::uncaught_exceptions()) {}
    TGScopeExit(const TGScopeExit&) = delete;
    TGScopeExit& operator=(const TGScopeExit&) = delete;

    ~TGScopeExit() noexcept(false)
    {
        if (std::uncaught_exceptions() == uncaught_) {
            action_();
            return;
        }
        try {
            action_();
        } catch (const std::exception& error) {
            LogError(std::string("An error while cleaning up after another one is dropped: ") + error.what());
        } catch (...) {
            LogError("An error while cleaning up after another one is dropped");
        }
    }

private:
    Action action_;
    int uncaught_;
};

}  // namespace orvane::engine
