#include "atlas/core/labels/label_placement.h"

#include <algorithm>
#include <tuple>

namespace orvane::atlas {
namespace {

using engine::TRect;

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool RectDescending(const TRect& a, const TRect& b)
{
    return std::tie(b.Left, b.Top, b.Right, b.Bottom) < std::tie(a.Left, a.Top, a.Right, a.Bottom);
}

// A uniform grid of square screen cells over the area; each cell lists the items whose
// rectangles reach into it. Rectangles are clipped to the area: what lies outside it never meets
// a rectangle inside it, and only rectangles inside the area are ever looked up.
class CellGrid {
public:
    static constexpr int kCell = 32;

    CellGrid(int width, int height)
        : columns_(std::max(1, (width + kCell - 1) / kCell)),
          rows_(std::max(1, (height + kCell - 1) / kCell)),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_))
    {
    }

    void Insert(std::uint32_t item, const TRect& rect)
    {
        ForCells(rect, [&](std::vector<std::uint32_t>& cell) { cell.push_back(item); });
    }

    void Remove(std::uint32_t item, const TRect& rect)
    {
        ForCells(rect, [&](std::vector<std::uint32_t>& cell) {
            const auto found = std::find(cell.begin(), cell.end(), item);
            if (found != cell.end()) {
                *found = cell.back();
                cell.pop_back();
            }
        });
    }

    // Whether an item that `counts` accepts has a rectangle (from `rectOf`) meeting `query`.
    template <class RectOf, class Counts>
    bool AnyMeets(const TRect& query, RectOf rectOf, Counts counts)
    {
        bool found = false;
        ForCells(query, [&](std::vector<std::uint32_t>& cell) {
            if (found)
                return;
            for (const std::uint32_t item : cell)
                if (counts(item) && RectsIntersect(query, rectOf(item))) {
                    found = true;
                    return;
                }
        });
        return found;
    }

private:
    template <class Visit>
    void ForCells(const TRect& rect, Visit visit)
    {
        if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
            return;  // an empty rectangle meets nothing
        const int firstColumn = std::clamp(rect.Left / kCell, 0, columns_ - 1);
        const int lastColumn = std::clamp((rect.Right - 1) / kCell, 0, columns_ - 1);
        const int firstRow = std::clamp(rect.Top / kCell, 0, rows_ - 1);
        const int lastRow = std::clamp((rect.Bottom - 1) / kCell, 0, rows_ - 1);
        if (rect.Right <= 0 || rect.Bottom <= 0 || rect.Left >= columns_ * kCell || rect.Top >= rows_ * kCell)
            return;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                visit(cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                             static_cast<std::size_t>(column)]);
    }

    int columns_;
    int rows_;
    std::vector<std::vector<std::uint32_t>> cells_;
};

}  // namespace

bool RectsIntersect(const TRect& a, const TRect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool RectInsideArea(const TRect& rect, int width, int height)
{
    return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= width && rect.Bottom <= height;
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < common; ++at) {
        const auto x = static_cast<unsigned char>(FoldCase(a[at]));
        const auto y = static_cast<unsigned char>(FoldCase(b[at]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void SortLabels(std::vector<TOVLabelData>& labels)
{
    std::sort(labels.begin(), labels.end(), [](const TOVLabelData& a, const TOVLabelData& b) {
        if (a.Rect != b.Rect)
            return RectDescending(a.Rect, b.Rect);
        return CompareTextIgnoringCase(a.Text, b.Text) < 0;
    });
}

void RemoveDuplicateLabels(std::vector<TOVLabelData>& labels)
{
    labels.erase(std::unique(labels.begin(), labels.end(),
                             [](const TOVLabelData& a, const TOVLabelData& b) {
                                 return a.Rect == b.Rect && CompareTextIgnoringCase(a.Text, b.Text) == 0;
                             }),
                 labels.end());
}

void SortSymbolRects(std::vector<TRect>& rects) { std::sort(rects.begin(), rects.end(), RectDescending); }

void RemoveDuplicateSymbolRects(std::vector<TRect>& rects)
{
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
}

void PrepareLabels(std::vector<TOVLabelLayer>& layers, std::vector<TRect>& symbolRects)
{
    for (TOVLabelLayer& layer : layers) {
        if (!layer.IsSymbolLayer || layer.Labels.empty())
            continue;
        SortLabels(layer.Labels);
        RemoveDuplicateLabels(layer.Labels);
    }
    SortSymbolRects(symbolRects);
    RemoveDuplicateSymbolRects(symbolRects);
}

std::array<TRect, 4> PositionsAroundSymbol(const TOVLabelData& label, int gap)
{
    const int w = label.Rect.Right - label.Rect.Left;
    const int h = label.Rect.Bottom - label.Rect.Top;
    const int x = label.AnchorX;
    const int r = x - label.Rect.Right - gap;
    const int symbolTop = label.AnchorY - r;
    const int symbolBottom = label.AnchorY + r;
    return {{
        {x - w - gap, symbolTop - 1 - h, x - gap, symbolTop - 1},
        {x + gap, symbolTop - 1 - h, x + gap + w, symbolTop - 1},
        {x - w - gap, symbolBottom + 1, x - gap, symbolBottom + 1 + h},
        {x + gap, symbolBottom + 1, x + gap + w, symbolBottom + 1 + h},
    }};
}

void PlaceLabels(std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbolRects, int width, int height,
                 int gap)
{
    // Every label by its position in the order of placement.
    std::vector<TOVLabelData*> labels;
    std::vector<std::uint32_t> layerOf;
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        for (TOVLabelData& label : layers[layer].Labels) {
            labels.push_back(&label);
            layerOf.push_back(static_cast<std::uint32_t>(layer));
        }
    CellGrid labelGrid(width, height);
    CellGrid symbolGrid(width, height);
    for (std::uint32_t item = 0; item < labels.size(); ++item)
        labelGrid.Insert(item, labels[item]->Rect);
    for (std::uint32_t item = 0; item < symbolRects.size(); ++item)
        symbolGrid.Insert(item, symbolRects[item]);
    const auto labelRect = [&](std::uint32_t item) -> const TRect& { return labels[item]->Rect; };
    const auto symbolRect = [&](std::uint32_t item) -> const TRect& { return symbolRects[item]; };
    const auto anySymbol = [](std::uint32_t) { return true; };

    for (std::uint32_t current = 0; current < labels.size(); ++current) {
        TOVLabelData& label = *labels[current];
        const bool overlapsLater =
            !RectInsideArea(label.Rect, width, height) ||
            labelGrid.AnyMeets(label.Rect, labelRect, [current](std::uint32_t item) { return item > current; }) ||
            symbolGrid.AnyMeets(label.Rect, symbolRect, anySymbol);
        if (!overlapsLater)
            continue;
        if (!layers[layerOf[current]].IsSymbolLayer) {
            label.Placement = lpHidden;
            continue;
        }
        const auto blocks = [&](std::uint32_t item) {
            return item != current && (layerOf[item] != layerOf[current] || labels[item]->Placement != lpHidden);
        };
        const std::array<TRect, 4> positions = PositionsAroundSymbol(label, gap);
        label.Placement = lpHidden;
        for (std::size_t at = 0; at < positions.size(); ++at) {
            const TRect& candidate = positions[at];
            if (!RectInsideArea(candidate, width, height) || labelGrid.AnyMeets(candidate, labelRect, blocks) ||
                symbolGrid.AnyMeets(candidate, symbolRect, anySymbol))
                continue;
            labelGrid.Remove(current, label.Rect);
            label.Rect = candidate;
            labelGrid.Insert(current, label.Rect);
            label.Placement = static_cast<std::uint8_t>(lpUpperLeft + at);
            break;
        }
    }
}

}  // namespace orvane::atlas
