#pragma once

// TMarkerSymbol: the symbol of a marker set at one place, with its label lines (one per event or
// place marker there), each with the years it belongs to. Lines are kept sorted by text, then
// first year, then last year, without repeats; the time window decides which show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/markers/marker_object.h"
#include "atlas/core/markers/marker_place.h"

namespace orvane::atlas {

// One label line of a symbol.
struct TMarkerSymbolEvent {
    std::string Text;
    std::int32_t MinYear = 0;
    std::int32_t MaxYear = 0;

    friend bool operator==(const TMarkerSymbolEvent&, const TMarkerSymbolEvent&) = default;
};

class TMarkerSymbol : public TMarkerObject {
public:
    static constexpr const char* kClassName = "TMarkerSymbol";
    // The hint names at most this many lines, and at most this many labels are drawn.
    static constexpr int kShownLines = 6;

    TMarkerSymbol(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID, TMarkerPlace place = {});

    // A new symbol for the place, added to the layer's object source.
    static engine::TGRef<TMarkerSymbol> CreateForGenPlace(TOVMarker* marker, engine::TGLayer* layer,
                                                          std::int32_t presenterID, const genealogy::TGenPlace& place);
    static engine::TGRef<TMarkerSymbol> CreateForPlaceMarker(TOVMarker* marker, engine::TGLayer* layer,
                                                             std::int32_t presenterID, const TPlaceMarker& place);

    std::string_view ClassName() const override { return kClassName; }
    const TMarkerPlace& Place() const { return place_; }

    // Whether a line was ever added (an empty list then still hides the symbol in a window).
    bool HasLineList() const { return lines_.has_value(); }
    // The lines in order; empty without a list.
    const std::vector<TMarkerSymbolEvent>& Events() const;
    // Adds a line, its text trimmed of outer blanks, at its place in the order. An empty text
    // with both years open, and a line equal to one there is, are not added.
    void AddEvent(std::string_view text, std::int32_t minYear, std::int32_t maxYear);
    // Adds many lines at once: the same lines as AddEvent for each, in one sort.
    void AddEvents(std::vector<TMarkerSymbolEvent> lines);

    // The hover text: the texts of the first six lines in the window, each once after the one
    // before it, separated by line feeds; then "  (n events)" when more than six lines are in
    // it. Empty without a line list.
    std::string GetHint() const;

    // The place's point.
    engine::TGPointLL GetCentroid() override { return point_; }
    // Hidden in a window that misses the set's span, or one that none of its lines pass (a
    // symbol without a line list shows).
    bool GetHidden() const override;
    // For each line of Events(), whether it passes the set's time window (non-zero).
    const std::vector<std::uint8_t>& ShownLines() const { return ShownState().Lines; }
    // A 1 x 1 rectangle at the centroid.
    engine::TGMER GetMER() override;
    std::string GetClassName() const override { return kClassName; }
    std::int64_t DataSize() const override { return sizeof(TMarkerSymbol); }
    void Detach() override;

private:
    // Which lines pass the time window, and whether the symbol is hidden, as they were worked
    // out for the window, the choice about undated events and the set's span in `For`. A map
    // draws every symbol frame after frame while these rarely change: they are worked out again
    // only when one of them, or the lines, did.
    struct Shown {
        struct Inputs {
            std::int32_t FilterMinYear;
            std::int32_t FilterMaxYear;
            bool ShowNoDates;
            std::int32_t SetMinYear;
            std::int32_t SetMaxYear;
            bool operator==(const Inputs&) const = default;
        };
        std::optional<Inputs> For;  // none while nothing is worked out
        bool Hidden = false;
        std::vector<std::uint8_t> Lines;
    };
    const Shown& ShownState() const;

    TMarkerPlace place_;
    engine::TGPointLL point_;
    std::optional<std::vector<TMarkerSymbolEvent>> lines_;
    mutable Shown shown_;
};

}  // namespace orvane::atlas
