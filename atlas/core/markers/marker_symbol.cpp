#include "atlas/core/markers/marker_symbol.h"

#include <algorithm>
#include <tuple>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/markers/year_range.h"
#include "engine/core/base/ascii_text.h"
#include "engine/core/geometry/mer.h"

namespace orvane::atlas {
namespace {

// Text byte by byte (case-sensitive), then the years as numbers.
bool LineBefore(const TMarkerSymbolEvent& a, const TMarkerSymbolEvent& b)
{
    return std::tie(a.Text, a.MinYear, a.MaxYear) < std::tie(b.Text, b.MinYear, b.MaxYear);
}

bool Wanted(const TMarkerSymbolEvent& line)
{
    return !(line.Text.empty() && line.MinYear == kOpenMinYear && line.MaxYear == kOpenMaxYear);
}

}  // namespace

TMarkerSymbol::TMarkerSymbol(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID,
                             TMarkerPlace place)
    : TMarkerObject(marker, layer, presenterID), place_(place), point_(PointOfPlace(place))
{
}

engine::TGRef<TMarkerSymbol> TMarkerSymbol::CreateForGenPlace(TOVMarker* marker, engine::TGLayer* layer,
                                                              std::int32_t presenterID,
                                                              const genealogy::TGenPlace& place)
{
    auto symbol = engine::MakeInterfaced<TMarkerSymbol>(marker, layer, presenterID, TMarkerPlace(&place));
    AddToLayer(*symbol, layer);
    return symbol;
}

engine::TGRef<TMarkerSymbol> TMarkerSymbol::CreateForPlaceMarker(TOVMarker* marker, engine::TGLayer* layer,
                                                                 std::int32_t presenterID, const TPlaceMarker& place)
{
    auto symbol = engine::MakeInterfaced<TMarkerSymbol>(marker, layer, presenterID, TMarkerPlace(&place));
    AddToLayer(*symbol, layer);
    return symbol;
}

const std::vector<TMarkerSymbolEvent>& TMarkerSymbol::Events() const
{
    static const std::vector<TMarkerSymbolEvent> none;
    return lines_ ? *lines_ : none;
}

void TMarkerSymbol::AddEvent(std::string_view text, std::int32_t minYear, std::int32_t maxYear)
{
    if (!lines_)
        lines_.emplace();
    TMarkerSymbolEvent line{std::string(engine::TrimBlanks(text)), minYear, maxYear};
    if (!Wanted(line))
        return;
    const auto at = std::lower_bound(lines_->begin(), lines_->end(), line, LineBefore);
    if (at != lines_->end() && *at == line)
        return;
    lines_->insert(at, std::move(line));
    shown_.For.reset();
}

void TMarkerSymbol::AddEvents(std::vector<TMarkerSymbolEvent> lines)
{
    if (!lines_)
        lines_.emplace();
    for (TMarkerSymbolEvent& line : lines)
        line.Text = std::string(engine::TrimBlanks(line.Text));
    std::erase_if(lines, [](const TMarkerSymbolEvent& line) { return !Wanted(line); });
    lines.insert(lines.end(), std::make_move_iterator(lines_->begin()), std::make_move_iterator(lines_->end()));
    std::sort(lines.begin(), lines.end(), LineBefore);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    *lines_ = std::move(lines);
    shown_.For.reset();
}

const TMarkerSymbol::Shown& TMarkerSymbol::ShownState() const
{
    const std::vector<TMarkerSymbolEvent>& lines = Events();
    const TOVMarker* marker = Marker();
    if (!marker) {
        // A symbol of no set shows with all its lines.
        shown_.For.reset();
        shown_.Hidden = false;
        shown_.Lines.assign(lines.size(), 1);
        return shown_;
    }
    const TOVMapItemList& list = marker->Owner();
    const Shown::Inputs inputs{list.FilterMinYear, list.FilterMaxYear, MarkerPreferences().TimeShowNoDates,
                               marker->MinYear(), marker->MaxYear()};
    if (shown_.For == inputs && shown_.Lines.size() == lines.size())
        return shown_;
    shown_.For = inputs;
    shown_.Lines.resize(lines.size());
    bool anyShown = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool shown = marker->YearsShown(lines[at].MinYear, lines[at].MaxYear);
        shown_.Lines[at] = shown ? 1 : 0;
        anyShown = anyShown || shown;
    }
    if (list.FilterMinYear == kOpenMinYear || list.FilterMaxYear == kOpenMaxYear)
        shown_.Hidden = false;
    else if (list.FilterMaxYear < marker->MinYear() || marker->MaxYear() < list.FilterMinYear)
        shown_.Hidden = true;
    else
        shown_.Hidden = lines_ && !anyShown;
    return shown_;
}

std::string TMarkerSymbol::GetHint() const
{
    if (!lines_)
        return {};
    std::string hint;
    const std::string* last = nullptr;
    int shown = 0;
    const Shown& state = ShownState();
    for (std::size_t at = 0; at < lines_->size(); ++at) {
        const TMarkerSymbolEvent& line = (*lines_)[at];
        if (!state.Lines[at])
            continue;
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

bool TMarkerSymbol::GetHidden() const { return ShownState().Hidden; }

engine::TGMER TMarkerSymbol::GetMER() { return engine::MakeMER(point_.Longitude, point_.Latitude, 1, 1); }

void TMarkerSymbol::Detach()
{
    TMarkerObject::Detach();
    place_ = {};
    shown_.For.reset();
}

}  // namespace orvane::atlas
