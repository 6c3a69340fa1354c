#include "atlas/core/markers/marker_symbol.h"

#include <algorithm>
#include <tuple>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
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
}

bool TMarkerSymbol::LineShown(const TMarkerSymbolEvent& line) const
{
    const TOVMarker* marker = Marker();
    return !marker || marker->YearsShown(line.MinYear, line.MaxYear);
}

std::string TMarkerSymbol::GetHint() const
{
    if (!lines_)
        return {};
    std::string hint;
    const std::string* last = nullptr;
    int shown = 0;
    for (const TMarkerSymbolEvent& line : *lines_) {
        if (!LineShown(line))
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

bool TMarkerSymbol::GetHidden() const
{
    const TOVMarker* marker = Marker();
    if (!marker)
        return false;
    const TOVMapItemList& list = marker->Owner();
    if (list.FilterMinYear == kOpenMinYear || list.FilterMaxYear == kOpenMaxYear)
        return false;
    if (list.FilterMaxYear < marker->MinYear() || marker->MaxYear() < list.FilterMinYear)
        return true;
    if (!lines_)
        return false;
    return std::none_of(lines_->begin(), lines_->end(), [this](const TMarkerSymbolEvent& line) { return LineShown(line); });
}

engine::TGMER TMarkerSymbol::GetMER() { return engine::MakeMER(point_.Longitude, point_.Latitude, 1, 1); }

void TMarkerSymbol::Detach()
{
    TMarkerObject::Detach();
    place_ = {};
}

}  // namespace orvane::atlas
