#pragma once

// Sets a flag for as long as a scope runs and clears it when the scope ends, whatever happens;
// the globe's guards against re-entry (painting, rendering to a canvas, updating scroll bars,
// loading) are such flags.

namespace orvane::engine {

class TGFlagScope {
public:
    explicit TGFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TGFlagScope() { flag_ = false; }
    TGFlagScope(const TGFlagScope&) = delete;
    TGFlagScope& operator=(const TGFlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace orvane::engine
