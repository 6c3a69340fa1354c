#pragma once

// Label placement of the program's label renderer, as plain functions over the collected labels
// so that they can be checked and timed on their own.
//
// Every label is tested against those that come after it (the later label always wins: base-map
// layers are rendered first and give way to marker labels) and against the squares of the marker
// symbols. A base-map label that collides is hidden; a marker label that collides tries the four
// positions around its symbol (upper-left, upper-right, lower-left, lower-right) and is hidden
// when all are blocked. Rectangles that only touch do not collide.
//
// The collision tests are those of plain pairwise intersection; masks of the pixels of the
// rectangles that never move during a placement (symbols, and labels not yet placed) and a
// uniform grid of screen cells for the others only narrow down which pairs are looked at, so
// the result is the pairwise one.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/drawing/font.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/objects/map_object.h"

namespace orvane::engine {
class TGLayer;
}

namespace orvane::atlas {

// Where a label stands: as measured (to the left of its symbol, or centred on a base-map
// object), moved around its symbol, or hidden.
enum TOVLabelPlacement : std::uint8_t {
    lpMeasured = 0,
    lpUpperLeft = 2,
    lpUpperRight = 3,
    lpLowerLeft = 4,
    lpLowerRight = 5,
    lpHidden = 6,
};

// One collected label.
struct TOVLabelData {
    engine::TGObjectID ObjectID = 0;
    std::string Text;
    engine::TRect Rect;
    // A copy of the presenter's title font: the presenter may be gone before the labels are drawn.
    engine::TGFont Font;
    std::uint8_t Placement = lpMeasured;
    // The object's projected point.
    std::int32_t AnchorX = 0;
    std::int32_t AnchorY = 0;
};

// The labels collected while one layer was rendered.
struct TOVLabelLayer {
    engine::TGLayer* Layer = nullptr;
    // The layer's first presenter draws marker symbols.
    bool IsSymbolLayer = false;
    std::vector<TOVLabelData> Labels;
};

// Whether the rectangles share an area: touching edges and empty rectangles do not count.
bool RectsIntersect(const engine::TRect& a, const engine::TRect& b);
// Whether the rectangle lies wholly in 0 .. width, 0 .. height.
bool RectInsideArea(const engine::TRect& rect, int width, int height);
// ASCII letters compared without regard to case; < 0, 0 or > 0.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

// By Left, Top, Right, Bottom, each descending, then by text ascending without regard to case,
// then in the order given.
void SortLabels(std::vector<TOVLabelData>& labels);
// Of every run of neighbours with equal rectangles and texts (without regard to case), keeps the
// first.
void RemoveDuplicateLabels(std::vector<TOVLabelData>& labels);
// By Left, Top, Right, Bottom, each descending.
void SortSymbolRects(std::vector<engine::TRect>& rects);
void RemoveDuplicateSymbolRects(std::vector<engine::TRect>& rects);
// Sorts and thins out the labels of every symbol layer, and the symbol squares.
void PrepareLabels(std::vector<TOVLabelLayer>& layers, std::vector<engine::TRect>& symbolRects);

// The four positions around a label's symbol, in the order they are tried, `gap` pixels from
// its anchor horizontally and one pixel from the symbol's square vertically.
std::array<engine::TRect, 4> PositionsAroundSymbol(const TOVLabelData& label, int gap);

// Places every label of every layer, in order, in an area of width x height pixels: sets each
// label's Placement and, for a moved label, its Rect. The labels come as measured.
class TOVLabelPlacer {
public:
    TOVLabelPlacer();
    ~TOVLabelPlacer();
    TOVLabelPlacer(const TOVLabelPlacer&) = delete;
    TOVLabelPlacer& operator=(const TOVLabelPlacer&) = delete;

    void Place(std::vector<TOVLabelLayer>& layers, const std::vector<engine::TRect>& symbolRects, int width,
               int height, int gap);

private:
    // Its working memory, kept from one placement to the next.
    struct Workspace;
    std::unique_ptr<Workspace> work_;
};

// The same, once.
void PlaceLabels(std::vector<TOVLabelLayer>& layers, const std::vector<engine::TRect>& symbolRects, int width,
                 int height, int gap);

}  // namespace orvane::atlas
