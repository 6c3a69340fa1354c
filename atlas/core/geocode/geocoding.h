#pragma once

// Geocoding: the one rule by which the program gives coordinates to places that have only a
// name, the loop its four callers run over their places, and what "Match Places" does with the
// places the rule leaves for the user. Nothing here knows about windows: the Match Places
// window (atlas/qt/geocode) lists the unmatched places and calls MatchPlace.
//
// The rule, for one place (GeocodePlace):
// 1. Only a place with a text and both coordinates 0 is geocoded (the loop skips the rest).
// 2. The search runs for the place's text (TPlaceSearch: the personal dictionary by the exact
//    text, else the gazetteer, without prefix matching while no window shows the hits). The same
//    text as the search before is not searched again: its hits still stand.
// 3. A sure hit is applied: the dictionary's entry, or the gazetteer's clear best match when the
//    gazetteer is sure of it (TPlaceDB::FindBestMatch: no namesake in another country within the
//    margin, not found by its sound alone, no later part naming an area left unmatched, no town
//    of its name nearly as good). It gives the coordinates, and for a genealogy place the hit's
//    full name as Standardized. A text that is the bare name of a town ("Holyrood") is held
//    back until the loop has been through the file: it is taken only in a country where one of
//    the file's other sure places lies, and left for the user elsewhere ("Holyrood" of a Scottish
//    family is not the one in Newfoundland).
// 4. Otherwise the place is left for the user, listed under its trimmed text, with the search's
//    hits for Match Places to show (the best match still on top); a text of blanks only, or one
//    that says there is no place ("unknown", "- none -"), is neither applied nor listed. A wrong
//    place on the map is worse than a question.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "atlas/core/geocode/geocode_target.h"
#include "atlas/core/geocode/place_search.h"
#include "places/place_db_results.h"

namespace orvane::genealogy {
class TGenDatabase;
}
namespace orvane::places {
class TPersonalPlaceList;
}

namespace orvane::atlas {

class TOVPlaceMarkers;

enum class TGeocodeOutcome : std::uint8_t {
    Skipped,     // not geocoded: it has coordinates, no text, a text of blanks only or one saying no place
    Dictionary,  // coordinates from the personal dictionary
    Gazetteer,   // coordinates of the gazetteer's clear best match, of which it is sure
    Unmatched,   // left for the user
    Held,        // a bare town's name, held back until the file's other places are geocoded
};

// "dictionary", "gazetteer", "unmatched", "skipped", "held".
const char* GeocodeOutcomeName(TGeocodeOutcome outcome);

// A place held back with the sure hit it would take.
struct THeldPlace {
    TGeocodeTarget Target;
    places::TPlaceDBSearchResult Hit;
};

// One run of the rule over the places of a file: the countries its places taken from the
// gazetteer lie in, and the places held back until all are known.
class TGeocodingRun {
public:
    // Steps 3 and 4 of the rule, once `search` holds the hits for the target's text.
    TGeocodeOutcome Apply(const TPlaceSearch& search, const TGeocodeTarget& target);

    // After the last place: each held place with what became of it, taken where the file's sure
    // places lie (Gazetteer), left for the user elsewhere (Unmatched). The run holds none after.
    std::vector<std::pair<THeldPlace, TGeocodeOutcome>> Settle();

private:
    std::set<std::uint32_t> countries_;  // of the places taken from the gazetteer
    std::vector<THeldPlace> held_;
};

// Why a held place was left for the user, as orvtool prints it.
inline constexpr const char* kNoOtherPlaceInItsCountry = "no other place of the file in its country";

// Steps 2 to 4 without a window: the search for the target's text (no prefix matching), then
// the run applies it. The caller has checked step 1 (the loop does).
TGeocodeOutcome GeocodePlace(TPlaceSearch& search, const TGeocodeTarget& target, TGeocodingRun& run);

// The places of a genealogy, in list order; the database must outlive the targets.
std::vector<TGeocodeTarget> GeocodeTargets(genealogy::TGenDatabase& database);
// The markers of a place marker set, in list order.
std::vector<TGeocodeTarget> GeocodeTargets(TOVPlaceMarkers& markers);

// What a run did, place by place.
struct TGeocodeCounts {
    std::size_t Places = 0;      // every target the loop went through
    std::size_t Dictionary = 0;
    std::size_t Gazetteer = 0;
    std::size_t Unmatched = 0;
    std::size_t Skipped = 0;     // already geocoded, without a text, blanks only, or saying no place

    void Count(TGeocodeOutcome outcome);
};

// The loop's steps, which each caller fills with its own progress display and its own AddPlace.
struct TGeocodingLoopSteps {
    // Before every target (the progress step; the lists also show the status here).
    std::function<void(const TGeocodeTarget&)> Advance;
    // Before a target that needs geocoding, with its text (the wizards' status line).
    std::function<void(const std::string& text)> Geocoding;
    // The rule for one target through the run the loop is given: GeocodePlace, or the Match
    // Places window's AddPlace, which also lists what is left. Required.
    std::function<TGeocodeOutcome(const TGeocodeTarget&)> AddPlace;
    // After each geocoded target (the windows let waiting events through).
    std::function<void()> AfterPlace;
    // After the last target, for each place held back: taken (Gazetteer) or left for the user
    // (Unmatched), which Match Places then lists.
    std::function<void(const THeldPlace&, TGeocodeOutcome)> Settled;
};

// Step 1 for every target in order, and the rule for those that need it; then the run settles
// the places it held back. Exceptions of a step pass to the caller, which cleans up as after a
// full run.
TGeocodeCounts RunGeocodingLoop(std::span<const TGeocodeTarget> targets, const TGeocodingLoopSteps& steps,
                                TGeocodingRun& run);

// A place the rule left for the user, under the text it was listed with (its trimmed text).
struct TUnmatchedPlace {
    std::string Text;
    TGeocodeTarget Target;
};

// The user's choice in Match Places for one listed place: Accept with a hit gives the place the
// hit (as the rule applies it); Ignore (no hit) puts it back to not geocoded. With `remember`, the
// dictionary then holds the entry's text with the hit's full name and coordinates, or with an
// empty name and 0, 0 for Ignore: an ignored place is found there and left alone by later runs.
void MatchPlace(const TUnmatchedPlace& entry, const places::TPlaceDBSearchResult* hit,
                places::TPersonalPlaceList* remember);

}  // namespace orvane::atlas
