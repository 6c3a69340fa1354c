/*
 * Implements marker symbols: map points that carry a sorted, de-duplicated list of label lines,
 * each a text with a year range. The lines sit in one of four states. None holds before any line
 * is given and Empty after only unwanted lines. One keeps a single line inline in one_, and Many
 * keeps the lines in a heap ManyLines that also caches whether all lines share one text and which
 * lines pass the time window. AddEvent and AddEvents keep the LineBefore order, which the title
 * and hint code rely on to find runs of equal text. ShownLines, GetHint and GetHidden recompute
 * visibility lazily through UpdateShown.
 */
#include "atlas/core/markers/marker_symbol.h"

#include <algorithm>
#include <tuple>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/markers/marker_symbol_store.h"
#include "atlas/core/markers/year_range.h"
#include "engine/core/base/ascii_text.h"
#include "engine/core/geometry/mer.h"

namespace orvane::atlas {
namespace {

// Text byte by byte (case-sensitive), then the years as numbers.
bool LineBefore(const TMarkerSymbolEvent& a, const TMarkerSymbolEvent& b)
{
    // Comparing the years too makes equal texts with different ranges separate lines, ordered by
    // MinYear and then MaxYear.
    return std::tie(a.Text, a.MinYear, a.MaxYear) < std::tie(b.Text, b.MinYear, b.MaxYear);
}

// The text without its outer blanks.
void TrimInPlace(std::string& text)
{
    const std::string_view trimmed = engine::TrimBlanks(text);
    if (trimmed.size() == text.size())
        return;
    // The tail is erased before the head so that from stays valid. For example, "  ab " gives from
    // 2 and size 2; erasing from 4 leaves "  ab", and erasing the first 2 leaves "ab".
    const std::size_t from = static_cast<std::size_t>(trimmed.data() - text.data());
    text.erase(from + trimmed.size());
    text.erase(0, from);
}

bool Wanted(const TMarkerSymbolEvent& line)
{
    // Only a line with no text and fully open years is dropped. Empty text with a year range is
    // kept.
    return !(line.Text.empty() && line.MinYear == kOpenMinYear && line.MaxYear == kOpenMaxYear);
}

// A new symbol in the set's store, or standing alone without a set.
engine::TGRef<TMarkerSymbol> MakeSymbol(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID,
                                        const TMarkerPlace& place)
{
    // With a set, the set's store makes the symbol; without one, MakeInterfaced makes it on its
    // own.
    if (marker)
        return engine::TGRef<TMarkerSymbol>(&marker->SymbolStore().Make(marker, layer, presenterID, place));
    return engine::MakeInterfaced<TMarkerSymbol>(marker, layer, presenterID, place);
}

}  // namespace

TMarkerSymbol::TMarkerSymbol(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID,
                             TMarkerPlace place, TMarkerSymbolStore* store)
    : TMarkerObject(marker, layer, presenterID), store_(store), place_(place), point_(PointOfPlace(place))
{
}

TMarkerSymbol::~TMarkerSymbol() = default;

engine::TGRef<TMarkerSymbol> TMarkerSymbol::CreateForGenPlace(TOVMarker* marker, engine::TGLayer* layer,
                                                              std::int32_t presenterID,
                                                              const genealogy::TGenPlace& place)
{
    auto symbol = MakeSymbol(marker, layer, presenterID, TMarkerPlace(&place));
    AddToLayer(*symbol, layer);
    return symbol;
}

engine::TGRef<TMarkerSymbol> TMarkerSymbol::CreateForPlaceMarker(TOVMarker* marker, engine::TGLayer* layer,
                                                                 std::int32_t presenterID, const TPlaceMarker& place)
{
    auto symbol = MakeSymbol(marker, layer, presenterID, TMarkerPlace(&place));
    AddToLayer(*symbol, layer);
    return symbol;
}

// A symbol with a store defers counting to the store, so its lifetime follows the store's count
// rather than its own.
int TMarkerSymbol::AddRef() noexcept { return store_ ? store_->AddRef() : TMarkerObject::AddRef(); }

int TMarkerSymbol::Release() noexcept { return store_ ? store_->Release() : TMarkerObject::Release(); }

std::span<const TMarkerSymbolEvent> TMarkerSymbol::Events() const
{
    switch (lineState_) {
    case LineState::One:
        return {&one_, 1};
    case LineState::Many:
        return many_->Lines;
    case LineState::None:
    case LineState::Empty:
        break;
    }
    return {};
}

void TMarkerSymbol::SetLines(std::vector<TMarkerSymbolEvent> sorted)
{
    if (sorted.size() >= 2) {
        if (!many_)
            many_ = std::make_unique<ManyLines>();
        many_->Lines = std::move(sorted);
        // Because the lines are sorted by text, equal first and last texts mean every line has
        // that text.
        many_->OneText = many_->Lines.front().Text == many_->Lines.back().Text;
        one_ = {};
        lineState_ = LineState::Many;
    } else {
        many_.reset();
        // Moving from the front element leaves the vector's size unchanged, so sorted.empty()
        // still reads correctly afterwards.
        one_ = sorted.empty() ? TMarkerSymbolEvent{} : std::move(sorted.front());
        lineState_ = sorted.empty() ? LineState::Empty : LineState::One;
    }
    LinesChanged();
}

void TMarkerSymbol::AddEvent(std::string text, std::int32_t minYear, std::int32_t maxYear)
{
    TrimInPlace(text);
    TMarkerSymbolEvent line{std::move(text), minYear, maxYear};
    if (!Wanted(line)) {
        // None turns into Empty, recording that lines were given even though none was kept.
        if (lineState_ == LineState::None)
            lineState_ = LineState::Empty;
        return;
    }
    switch (lineState_) {
    case LineState::None:
    case LineState::Empty:
        one_ = std::move(line);
        lineState_ = LineState::One;
        LinesChanged();
        return;
    case LineState::One: {
        // A duplicate of the single line is dropped without calling LinesChanged.
        if (one_ == line)
            return;
        std::vector<TMarkerSymbolEvent> lines;
        lines.reserve(2);
        lines.push_back(std::move(one_));
        // The two lines are put in LineBefore order by placing the new one in front of or behind
        // the old one.
        lines.insert(LineBefore(line, lines.front()) ? lines.begin() : lines.end(), std::move(line));
        SetLines(std::move(lines));
        return;
    }
    case LineState::Many: {
        std::vector<TMarkerSymbolEvent>& lines = many_->Lines;
        // A binary search keeps the list sorted. An equal line found at the insertion point is a
        // duplicate and is dropped.
        const auto at = std::lower_bound(lines.begin(), lines.end(), line, LineBefore);
        if (at != lines.end() && *at == line)
            return;
        lines.insert(at, std::move(line));
        many_->OneText = lines.front().Text == lines.back().Text;
        LinesChanged();
        return;
    }
    }
}

void TMarkerSymbol::AddEvents(std::vector<TMarkerSymbolEvent> lines)
{
    for (TMarkerSymbolEvent& line : lines)
        TrimInPlace(line.Text);
    std::erase_if(lines, [](const TMarkerSymbolEvent& line) { return !Wanted(line); });
    // The existing lines are merged in, the whole list is sorted, and std::unique then removes
    // duplicates, which sorting has made adjacent. For example, existing B plus new A, B, B gives
    // A, B.
    if (lineState_ == LineState::One)
        lines.push_back(std::move(one_));
    else if (lineState_ == LineState::Many)
        lines.insert(lines.end(), std::make_move_iterator(many_->Lines.begin()), std::make_move_iterator(many_->Lines.end()));
    std::sort(lines.begin(), lines.end(), LineBefore);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    SetLines(std::move(lines));
}

bool TMarkerSymbol::ShowsEverything() const
{
    const TOVMarker* marker = Marker();
    if (!marker)
        return true;
    const TOVMapItemList& list = marker->Owner();
    // Either open end of the list's year filter means no filtering, so every line counts as shown.
    return list.FilterMinYear == kOpenMinYear || list.FilterMaxYear == kOpenMaxYear;
}

void TMarkerSymbol::UpdateShown() const
{
    const TOVMarker* marker = Marker();
    // This is called only after ShowsEverything returned false, which requires a marker.
    const TOVMapItemList& list = marker->Owner();
    const TMarkerWindow window{list.FilterMinYear, list.FilterMaxYear, MarkerPreferences().TimeShowNoDates,
                               marker->MinYear(), marker->MaxYear()};
    // Generation 0 means no cache, so a symbol without a store recomputes on every call. An
    // unchanged nonzero generation means the flags from the last call still hold.
    const std::uint32_t generation = store_ ? store_->WindowGeneration(window) : 0;
    if (generation != 0 && generation == shownFor_)
        return;
    shownFor_ = generation;
    const std::span<const TMarkerSymbolEvent> lines = Events();
    // Only Many keeps a flag for each line; One uses oneShown_.
    if (lineState_ == LineState::Many)
        many_->Shown.resize(lines.size());
    bool anyShown = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool shown = marker->YearsShown(lines[at].MinYear, lines[at].MaxYear);
        if (lineState_ == LineState::Many)
            many_->Shown[at] = shown ? 1 : 0;
        else
            oneShown_ = shown ? 1 : 0;
        anyShown = anyShown || shown;
    }
    // A marker whose own year range lies wholly outside the filter hides the symbol whatever its
    // lines say, for example filter 1800 to 1850 with marker 1900 to 1950. Otherwise a symbol with
    // lines is hidden only when none of them passes.
    if (list.FilterMaxYear < marker->MinYear() || marker->MaxYear() < list.FilterMinYear)
        hidden_ = true;
    else
        hidden_ = HasLineList() && !anyShown;
}

TMarkerSymbol::TShownLines TMarkerSymbol::ShownLines() const
{
    if (ShowsEverything())
        return TShownLines({});
    UpdateShown();
    switch (lineState_) {
    case LineState::One:
        return TShownLines({&oneShown_, 1});
    case LineState::Many:
        return TShownLines(many_->Shown);
    case LineState::None:
    case LineState::Empty:
        break;
    }
    return TShownLines({});
}

std::string TMarkerSymbol::GetHint() const
{
    if (!HasLineList())
        return {};
    std::string hint;
    const std::string* last = nullptr;
    int shown = 0;
    const std::span<const TMarkerSymbolEvent> lines = Events();
    const TShownLines passes = ShownLines();
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const TMarkerSymbolEvent& line = lines[at];
        if (!passes[at])
            continue;
        // Lines past kShownLines are still counted but not written, so the suffix reports the full
        // number of shown lines, for example "(8 events)" when eight pass. A text equal to the one
        // written just before is counted but written once.
        if (++shown > kShownLines)
            continue;
        if (last && *last == line.Text)
            continue;
        if (last)
            hint += '\n';
        hint += line.Text;
        last = &line.Text;
    }
    if (shown > kShownLines)
        hint += "\n  (" + std::to_string(shown) + " events)";
    return hint;
}

bool TMarkerSymbol::GetHidden() const
{
    if (ShowsEverything())
        return false;
    UpdateShown();
    return hidden_;
}

// A 1 by 1 rectangle at the symbol's point.
engine::TGMER TMarkerSymbol::GetMER() { return engine::MakeMER(point_.Longitude, point_.Latitude, 1, 1); }

void TMarkerSymbol::Detach()
{
    TMarkerObject::Detach();
    // Clearing shownFor_ makes the next UpdateShown recompute rather than trust a cached
    // generation.
    place_ = {};
    shownFor_ = 0;
}

}  // namespace orvane::atlas
