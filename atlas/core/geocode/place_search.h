#pragma once

// TPlaceSearch: one place search as the program does it everywhere a place is looked up by name:
// the user's personal place dictionary first, by the exact text, and the gazetteer only when the
// dictionary does not know the text. It holds the text, the hits and which hit is selected; the
// place search frame (atlas/qt/geocode) shows it, geocoding runs it without a window.
//
// Invariants:
// - Every search starts by clearing Results and the selection, so a selection always names a hit
//   of the last search. The selection is an index into Results, never a pointer.
// - Without a gazetteer, or with an empty text, a search finds nothing (also in the dictionary).
// - A dictionary hit is the only result: its one name is the entry's matched name, or the entry's
//   own text when that is empty, marked matched, with score and quality 1 and the entry's
//   coordinates; it is selected.
// - A gazetteer search selects the gazetteer's clear best match, or nothing; it also keeps whether
//   the gazetteer is sure of that match (TPlaceDBDoubt), which is what geocoding asks before it
//   takes a place without the user.
//
// The gazetteer and the dictionary are not owned; they must outlive the search or be replaced.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "places/place_db.h"
#include "places/place_db_results.h"

namespace orvane::places {
class TPersonalPlaceList;
}  // namespace orvane::places

namespace orvane::atlas {

// Where the hits of the last search came from.
enum class TPlaceSearchSource : std::uint8_t {
    None,        // no search ran: no gazetteer or an empty text
    Dictionary,  // the personal dictionary knew the text
    Gazetteer,   // the gazetteer was searched (it may have found nothing)
};

class TPlaceSearch {
public:
    const places::TPlaceDB* PlaceDB() const { return placeDB_; }
    places::TPersonalPlaceList* PersonalPlaces() const { return personalPlaces_; }
    // Neither searches: the caller decides when (the frame searches on a new gazetteer).
    void SetPlaceDB(const places::TPlaceDB* placeDB) { placeDB_ = placeDB; }
    void SetPersonalPlaces(places::TPersonalPlaceList* personalPlaces) { personalPlaces_ = personalPlaces; }

    // The text as it was set, not trimmed.
    const std::string& Text() const { return text_; }
    // Stores `text` and searches when it differs from the stored text (exactly, byte for byte);
    // true when it searched. `allowPrefix` lets the gazetteer match words by their beginnings
    // (the program allows it only while the user watches).
    bool SetText(std::string_view text, bool allowPrefix);
    // Searches for Text() as the invariants say.
    TPlaceSearchSource Search(bool allowPrefix);

    const places::TPlaceDBSearchResults& Results() const { return results_; }
    std::optional<std::size_t> SelectedIndex() const { return selected_; }
    // The selected hit, or null; valid until the next search.
    const places::TPlaceDBSearchResult* SelectedResult() const;
    // Selects a hit; an index outside Results, or nothing, selects none.
    void Select(std::optional<std::size_t> index);

    TPlaceSearchSource Source() const { return source_; }
    // Of the last gazetteer search: why its best match is not sure (None when it is; NoBestMatch
    // when there was none, or no gazetteer search).
    places::TPlaceDBDoubt Doubt() const { return doubt_; }
    // The hit geocoding may apply without asking: the dictionary's entry, or the gazetteer's best
    // match when the gazetteer is sure of it; null otherwise. Whatever row is selected since.
    const places::TPlaceDBSearchResult* SureResult() const;
    // Of the last gazetteer search: the text is the bare name of a town (TPlaceDBBestMatch).
    bool BareTownName() const { return bareTownName_; }
    // How often the gazetteer has been asked, for statistics and tests.
    std::size_t GazetteerSearches() const { return gazetteerSearches_; }

private:
    const places::TPlaceDB* placeDB_ = nullptr;
    places::TPersonalPlaceList* personalPlaces_ = nullptr;
    std::string text_;
    places::TPlaceDBSearchResults results_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> sure_;
    places::TPlaceDBDoubt doubt_ = places::TPlaceDBDoubt::NoBestMatch;
    bool bareTownName_ = false;
    TPlaceSearchSource source_ = TPlaceSearchSource::None;
    std::size_t gazetteerSearches_ = 0;
};

}  // namespace orvane::atlas
