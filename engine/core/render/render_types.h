#pragma once

// Small types shared by the projections, the renderers and the presenters that draw through them.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

enum TGRenderState : std::uint8_t {
    rsClosed,    // draw chains as polygons
    rsSelected,  // use the renderer's selected pen and brush
    rsFace,      // the object's outline is at least partly on the visible side
    rsBackFace,  // ... and partly on the hidden side
};

// A set of TGRenderState, one bit each.
class TGRenderStateSet {
public:
    constexpr TGRenderStateSet() = default;
    constexpr TGRenderStateSet(std::initializer_list<TGRenderState> states)
    {
        for (TGRenderState state : states)
            Include(state);
    }
    constexpr bool Contains(TGRenderState state) const { return (bits_ & Bit(state)) != 0; }
    constexpr void Include(TGRenderState state) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(state)); }
    constexpr void Exclude(TGRenderState state) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(state)); }
    friend constexpr bool operator==(TGRenderStateSet, TGRenderStateSet) = default;

private:
    static constexpr std::uint8_t Bit(TGRenderState state) { return static_cast<std::uint8_t>(1u << state); }
    std::uint8_t bits_ = 0;
};

// What a renderer needs of the view to size things given in ground units: pixels per globe unit,
// and the viewing distance that pens and fonts sized in ground units are realised for.
struct TGViewScale {
    double ScaleFactor = 0;
    std::int32_t ViewDistance = 0;
    friend bool operator==(const TGViewScale&, const TGViewScale&) = default;
};

// Where a title stands relative to its anchor point.
enum TGTitleAlignment : std::uint8_t {
    taNone,
    taCenter,
    taLeft,
    taRight,
    taTopLeft,
    taTop,
    taTopRight,
    taBottomLeft,
    taBottom,
    taBottomRight,
};

// Chains collected for one poly-polygon or poly-polyline call: all points in one array and
// one count per chain, the form the rasteriser takes. Reused from object to object, so a
// frame allocates nothing once the arrays have grown.
struct TGChainList {
    std::vector<TPoint> Points;
    std::vector<int> Counts;

    bool Empty() const { return Counts.empty(); }
    void Clear()
    {
        Points.clear();
        Counts.clear();
    }
};

// A measured text: the width of its widest line and the height of all its lines.
struct TGTextExtent {
    int Width = 0;
    int Height = 0;
};

}  // namespace orvane::engine
