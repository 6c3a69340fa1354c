#pragma once

// Some libraries (the raster painter among them) return with the upper halves of the wide
// AVX registers still in use. Until something clears them, many Intel processors make every
// ordinary SSE instruction that follows pay a transition penalty: the projection and clipping
// code, and the maths library, then run up to ten times slower. Drawing code calls this after
// such a library has drawn; it is a single cheap instruction, and nothing where AVX is absent.

namespace orvane::engine {

void ClearWideVectorState() noexcept;

// Clears the state when it goes out of scope, after the library calls of a block.
class TGWideVectorStateGuard {
public:
    TGWideVectorStateGuard() = default;
    TGWideVectorStateGuard(const TGWideVectorStateGuard&) = delete;
    TGWideVectorStateGuard& operator=(const TGWideVectorStateGuard&) = delete;
    ~TGWideVectorStateGuard() { ClearWideVectorState(); }
};

}  // namespace orvane::engine
