#pragma once

// TMarkerSymbol: the symbol of a marker set at one place, with its label lines (one per event or
// place marker there), each with the years it belongs to. Lines are kept sorted by text, then
// first year, then last year, without repeats; the time window decides which show.
//
// A set's rebuild makes its symbols in the set's symbol store (marker_symbol_store.h), side by
// side, and a symbol with one line keeps it in itself: a place marker set of a million markers
// makes a million symbols without an allocation for any of them. References to such a symbol
// count for its whole store. A symbol made without a set stands alone and is freed by its last
// reference, as other map objects are.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/markers/marker_object.h"
#include "atlas/core/markers/marker_place.h"

namespace orvane::atlas {

class TMarkerSymbolStore;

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

    // `store` (may be null) is the store the symbol is made in, whose count its references
    // share; a symbol without one is counted on its own.
    TMarkerSymbol(TOVMarker* marker, engine::TGLayer* layer, std::int32_t presenterID, TMarkerPlace place = {},
                  TMarkerSymbolStore* store = nullptr);
    ~TMarkerSymbol() override;

    // A new symbol for the place, made in the set's symbol store (standing alone without a set)
    // and added to the layer's object source.
    static engine::TGRef<TMarkerSymbol> CreateForGenPlace(TOVMarker* marker, engine::TGLayer* layer,
                                                          std::int32_t presenterID, const genealogy::TGenPlace& place);
    static engine::TGRef<TMarkerSymbol> CreateForPlaceMarker(TOVMarker* marker, engine::TGLayer* layer,
                                                             std::int32_t presenterID, const TPlaceMarker& place);

    // A symbol in a store counts its references for the whole store.
    int AddRef() noexcept override;
    int Release() noexcept override;

    std::string_view ClassName() const override { return kClassName; }
    // What the symbol stands for; nothing once detached, or once its set forgot the places it
    // drew (ForgetPlace).
    const TMarkerPlace& Place() const { return place_; }
    // The set is about to move or drop the place markers its symbols stand for: the symbol stops
    // pointing to its place, keeping its point and lines until the next rebuild replaces it.
    void ForgetPlace() { place_ = {}; }

    // Whether a line was ever added (an empty list then still hides the symbol in a window).
    bool HasLineList() const { return lineState_ != LineState::None; }
    // The lines in order; empty without a list.
    std::span<const TMarkerSymbolEvent> Events() const;
    // Whether every line says the same text, as where a set labels its symbols by the place
    // alone; true for one line or none. Kept as the lines change: a map asks it of every symbol
    // in every frame, and looking would reach a line far from the first.
    bool LinesShareOneText() const { return lineState_ != LineState::Many || many_->OneText; }
    // Adds a line, its text trimmed of outer blanks, at its place in the order. An empty text
    // with both years open, and a line equal to one there is, are not added.
    void AddEvent(std::string text, std::int32_t minYear, std::int32_t maxYear);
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
    // For each line of Events(), whether it passes the set's time window.
    class TShownLines {
    public:
        bool operator[](std::size_t at) const { return flags_.empty() || flags_[at] != 0; }

    private:
        friend class TMarkerSymbol;
        explicit TShownLines(std::span<const std::uint8_t> flags) : flags_(flags) {}
        std::span<const std::uint8_t> flags_;  // empty while every line passes
    };
    TShownLines ShownLines() const;
    // A 1 x 1 rectangle at the centroid.
    engine::TGMER GetMER() override;
    std::string GetClassName() const override { return kClassName; }
    std::int64_t DataSize() const override { return sizeof(TMarkerSymbol); }
    void Detach() override;

private:
    enum class LineState : std::uint8_t { None, Empty, One, Many };
    // Two lines or more, with which of them pass the window.
    struct ManyLines {
        std::vector<TMarkerSymbolEvent> Lines;
        std::vector<std::uint8_t> Shown;
        // The first line and the last say the same text (and so every line between, in order).
        bool OneText = false;
    };

    // Whether every line shows and the symbol is not hidden, as while no window is set (or for a
    // symbol of no set): nothing needs working out then, and what was worked out for the last
    // window stays, so that setting and clearing the window does not go over every line twice.
    bool ShowsEverything() const;
    // Works out, when the window, the choice about undated events, the set's span or the lines
    // changed since the last time, which lines pass the window and whether the symbol is hidden.
    // A map draws every symbol frame after frame while these rarely change. Only while
    // ShowsEverything is false.
    void UpdateShown() const;
    // The lines changed: what passes the window is worked out again when next asked.
    void LinesChanged() { shownFor_ = 0; }
    void SetLines(std::vector<TMarkerSymbolEvent> sorted);

    TMarkerSymbolStore* store_;
    TMarkerPlace place_;
    engine::TGPointLL point_;
    // The store's window generation the shown state below was worked out for; 0 for none.
    mutable std::uint32_t shownFor_ = 0;
    LineState lineState_ = LineState::None;
    mutable bool hidden_ = false;
    mutable std::uint8_t oneShown_ = 1;
    // The only line, while lineState_ is One.
    TMarkerSymbolEvent one_;
    // The lines, while lineState_ is Many.
    std::unique_ptr<ManyLines> many_;
};

}  // namespace orvane::atlas
