#pragma once

// TOVCoverMask: which pixels of an area some rectangles cover, one bit per pixel, a row of bits
// per pixel row. Two rectangles with whole-pixel edges share an area exactly when they share a
// pixel, so whether a rectangle meets any of those added is answered exactly, in a few words of
// each of its rows, however many rectangles were added.
//
// Rectangles are clipped to the area: what lies outside it is not kept, so a rectangle meets
// only what lies inside the area. Empty and inverted rectangles cover nothing. The bits keep
// their room from one Reset to the next.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/geometry/screen_point.h"

namespace orvane::atlas {

class TOVCoverMask {
public:
    // An empty mask over 0 .. width, 0 .. height.
    void Reset(int width, int height);
    void Add(const engine::TRect& rect);
    // Whether the rectangle shares a pixel with one added.
    bool Meets(const engine::TRect& rect) const;

private:
    // The rectangle within the area; false when nothing of it is.
    bool Clip(const engine::TRect& rect, engine::TRect& clipped) const;

    int width_ = 0;
    int height_ = 0;
    std::size_t rowWords_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace orvane::atlas
