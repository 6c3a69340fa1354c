#include "atlas/core/labels/label_placement.h"

#include "atlas/core/labels/cover_mask.h"

#include <algorithm>
#include <memory>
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
// a rectangle inside it, and only rectangles inside the area are ever looked up. The cells keep
// their room from one Reset to the next.
class CellGrid {
public:
    static constexpr int kCell = 64;

    void Reset(int width, int height)
    {
        columns_ = std::max(1, (width + kCell - 1) / kCell);
        rows_ = std::max(1, (height + kCell - 1) / kCell);
        cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
        for (std::vector<std::uint32_t>& cell : cells_)
            cell.clear();
        used_ = false;
    }
    // Whether anything was inserted since the last Reset.
    bool Used() const { return used_; }

    void Insert(std::uint32_t item, const TRect& rect)
    {
        used_ = true;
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

    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_{1};
    bool used_ = false;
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
    // Labels are large: their order is worked out on their rectangles, side by side (a label is
    // reached only for its text, where rectangles are equal), then they move once. Labels equal
    // in both keep the order they came in, so that the first of them is the one kept.
    struct Key {
        TRect Rect;
        std::uint32_t At;
    };
    std::vector<Key> keys(labels.size());
    for (std::uint32_t at = 0; at < keys.size(); ++at)
        keys[at] = {labels[at].Rect, at};
    std::sort(keys.begin(), keys.end(), [&labels](const Key& a, const Key& b) {
        if (a.Rect != b.Rect)
            return RectDescending(a.Rect, b.Rect);
        const int text = CompareTextIgnoringCase(labels[a.At].Text, labels[b.At].Text);
        return text != 0 ? text < 0 : a.At < b.At;
    });
    std::vector<std::uint32_t> order(keys.size());
    for (std::uint32_t at = 0; at < order.size(); ++at)
        order[at] = keys[at].At;
    // Each cycle of the order is walked once, in place, so that the array keeps its room.
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        TOVLabelData first = std::move(labels[start]);
        std::uint32_t at = start;
        for (std::uint32_t from = order[at]; from != start; from = order[at]) {
            labels[at] = std::move(labels[from]);
            order[at] = at;
            at = from;
        }
        labels[at] = std::move(first);
        order[at] = at;
    }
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

// What a placement works with, kept from one to the next so that a frame allocates nothing
// once the arrays have grown.
struct TOVLabelPlacer::Workspace {
    // Every label by its position in the order of placement, and its layer.
    std::vector<TOVLabelData*> Labels;
    std::vector<std::uint32_t> LayerOf;
    // Whether the label's measured rectangle meets the measured rectangle of a later label.
    std::vector<std::uint8_t> MeetsLater;
    TOVCoverMask Symbols;
    TOVCoverMask Later;
    // Labels not hidden, of every layer, at their current rectangles; hidden labels in a grid of
    // their layer's, since they block only the labels of other layers.
    CellGrid Shown;
    std::vector<CellGrid> Hidden;
};

TOVLabelPlacer::TOVLabelPlacer() : work_(std::make_unique<Workspace>()) {}

TOVLabelPlacer::~TOVLabelPlacer() = default;

void TOVLabelPlacer::Place(std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbolRects, int width,
                           int height, int gap)
{
    Workspace& work = *work_;
    std::vector<TOVLabelData*>& labels = work.Labels;
    labels.clear();
    work.LayerOf.clear();
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        for (TOVLabelData& label : layers[layer].Labels) {
            label.Placement = lpMeasured;
            labels.push_back(&label);
            work.LayerOf.push_back(static_cast<std::uint32_t>(layer));
        }
    const auto count = static_cast<std::uint32_t>(labels.size());

    // The squares of the symbols and the labels yet to come never move while labels are placed:
    // masks of their pixels answer for them, exactly and at once, whatever their number. A dense
    // map hides most labels, nearly all of them for a symbol in the way, so the searches among
    // the labels that do move are left for the few that get past the masks.
    work.Symbols.Reset(width, height);
    for (const TRect& symbol : symbolRects)
        work.Symbols.Add(symbol);
    work.Later.Reset(width, height);
    work.MeetsLater.assign(count, 0);
    for (std::uint32_t item = count; item-- > 0;) {
        const TRect& rect = labels[item]->Rect;
        if (RectInsideArea(rect, width, height))
            work.MeetsLater[item] = work.Later.Meets(rect) ? 1 : 0;
        work.Later.Add(rect);
    }
    CellGrid& shown = work.Shown;
    shown.Reset(width, height);
    for (std::uint32_t item = 0; item < count; ++item)
        shown.Insert(item, labels[item]->Rect);
    work.Hidden.resize(layers.size());
    for (CellGrid& grid : work.Hidden)
        grid.Reset(width, height);

    const auto labelRect = [&](std::uint32_t item) -> const TRect& { return labels[item]->Rect; };
    const auto any = [](std::uint32_t) { return true; };
    const auto hide = [&](std::uint32_t item) {
        TOVLabelData& label = *labels[item];
        label.Placement = lpHidden;
        shown.Remove(item, label.Rect);
        work.Hidden[work.LayerOf[item]].Insert(item, label.Rect);
    };

    for (std::uint32_t current = 0; current < count; ++current) {
        TOVLabelData& label = *labels[current];
        const bool overlapsLater = !RectInsideArea(label.Rect, width, height) || work.Symbols.Meets(label.Rect) ||
                                   work.MeetsLater[current];
        if (!overlapsLater)
            continue;
        const std::uint32_t layer = work.LayerOf[current];
        if (!layers[layer].IsSymbolLayer) {
            hide(current);
            continue;
        }
        const auto blocked = [&](const TRect& candidate) {
            if (!RectInsideArea(candidate, width, height) || work.Symbols.Meets(candidate) ||
                shown.AnyMeets(candidate, labelRect, [current](std::uint32_t item) { return item != current; }))
                return true;
            for (std::size_t other = 0; other < work.Hidden.size(); ++other)
                if (other != layer && work.Hidden[other].Used() &&
                    work.Hidden[other].AnyMeets(candidate, labelRect, any))
                    return true;
            return false;
        };
        const std::array<TRect, 4> positions = PositionsAroundSymbol(label, gap);
        const auto free = std::find_if_not(positions.begin(), positions.end(), blocked);
        if (free == positions.end()) {
            hide(current);
            continue;
        }
        shown.Remove(current, label.Rect);
        label.Rect = *free;
        shown.Insert(current, label.Rect);
        label.Placement = static_cast<std::uint8_t>(lpUpperLeft + (free - positions.begin()));
    }
}

void PlaceLabels(std::vector<TOVLabelLayer>& layers, const std::vector<TRect>& symbolRects, int width, int height,
                 int gap)
{
    TOVLabelPlacer().Place(layers, symbolRects, width, height, gap);
}

}  // namespace orvane::atlas
