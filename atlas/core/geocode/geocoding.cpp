/*
 * Geocodes genealogy places or place markers and tallies the results. GeocodePlace sets a search's
 * text from a target and passes the search to TGeocodingRun::Apply, which applies a sure hit or
 * holds it back when it is a bare town name. Settle later accepts a held hit only if a direct
 * gazetteer hit of the same run lies in its country. RunGeocodingLoop drives the caller's steps
 * over the targets and settles at the end. MatchPlace applies a user's choice for a place left
 * unmatched.
 */
#include "atlas/core/geocode/geocoding.h"

#include "atlas/core/markers/place_markers.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_text.h"
#include "places/no_place_text.h"
#include "places/personal_places.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

const char* GeocodeOutcomeName(TGeocodeOutcome outcome)
{
    switch (outcome) {
    case TGeocodeOutcome::Dictionary:
        return "dictionary";
    case TGeocodeOutcome::Gazetteer:
        return "gazetteer";
    case TGeocodeOutcome::Unmatched:
        return "unmatched";
    case TGeocodeOutcome::Held:
        return "held";
    case TGeocodeOutcome::Skipped:
        break;
    }
    // Reached by Skipped and by any value outside the enumerators.
    return "skipped";
}

TGeocodeOutcome TGeocodingRun::Apply(const TPlaceSearch& search, const TGeocodeTarget& target)
{
    // Checks run in order: a blank text, or one that says there is no place, is skipped; a search
    // with no sure result is unmatched; a dictionary hit is applied at once.
    if (genealogy::TrimBlanks(search.Text()).empty() || places::SaysNoPlace(search.Text()))
        return TGeocodeOutcome::Skipped;
    const places::TPlaceDBSearchResult* hit = search.SureResult();
    if (hit == nullptr)
        return TGeocodeOutcome::Unmatched;
    if (search.Source() == TPlaceSearchSource::Dictionary) {
        target.Apply(*hit);
        return TGeocodeOutcome::Dictionary;
    }
    // A gazetteer hit on a bare town name is held, its coordinates not yet applied, until Settle
    // has seen every country of the run.
    if (search.BareTownName()) {
        held_.push_back({target, *hit});
        return TGeocodeOutcome::Held;
    }
    target.Apply(*hit);
    // Only these direct gazetteer hits add countries; dictionary hits and held hits never do.
    countries_.insert(hit->CountryOffset());
    return TGeocodeOutcome::Gazetteer;
}

std::vector<std::pair<THeldPlace, TGeocodeOutcome>> TGeocodingRun::Settle()
{
    std::vector<std::pair<THeldPlace, TGeocodeOutcome>> settled;
    settled.reserve(held_.size());
    for (THeldPlace& place : held_) {
        // Settle is meant to follow every Apply, because only then are all the run's countries
        // known. A held "Springfield" hit in a country no other hit reached ends Unmatched.
        const bool amongTheFile = countries_.contains(place.Hit.CountryOffset());
        if (amongTheFile)
            place.Target.Apply(place.Hit);
        // Each held place is moved out and held_ is then emptied, so a second Settle returns
        // nothing.
        settled.emplace_back(std::move(place), amongTheFile ? TGeocodeOutcome::Gazetteer : TGeocodeOutcome::Unmatched);
    }
    held_.clear();
    return settled;
}

TGeocodeOutcome GeocodePlace(TPlaceSearch& search, const TGeocodeTarget& target, TGeocodingRun& run)
{
    search.SetText(target.SearchText(), false);
    return run.Apply(search, target);
}

std::vector<TGeocodeTarget> GeocodeTargets(genealogy::TGenDatabase& database)
{
    std::vector<TGeocodeTarget> targets;
    targets.reserve(database.Places.GetCount());
    // One target per database place, each referring to it, so the targets are valid only while the
    // database keeps those places.
    for (std::size_t i = 0; i < database.Places.GetCount(); ++i)
        targets.emplace_back(*database.Places.GetItem(i));
    return targets;
}

std::vector<TGeocodeTarget> GeocodeTargets(TOVPlaceMarkers& markers)
{
    std::vector<TGeocodeTarget> targets;
    targets.reserve(static_cast<std::size_t>(markers.PlaceCount()));
    for (int i = 0; i < markers.PlaceCount(); ++i)
        targets.emplace_back(markers.Places(i));
    return targets;
}

void TGeocodeCounts::Count(TGeocodeOutcome outcome)
{
    switch (outcome) {
    case TGeocodeOutcome::Dictionary:
        ++Dictionary;
        break;
    case TGeocodeOutcome::Gazetteer:
        ++Gazetteer;
        break;
    case TGeocodeOutcome::Unmatched:
        ++Unmatched;
        break;
    case TGeocodeOutcome::Skipped:
        ++Skipped;
        break;
    case TGeocodeOutcome::Held:
        break;  // counted once settled
    }
}

TGeocodeCounts RunGeocodingLoop(std::span<const TGeocodeTarget> targets, const TGeocodingLoopSteps& steps,
                                TGeocodingRun& run)
{
    TGeocodeCounts counts;
    for (const TGeocodeTarget& target : targets) {
        // Places counts every target, including those skipped for not needing geocoding.
        ++counts.Places;
        if (steps.Advance)
            steps.Advance(target);
        if (!target.NeedsGeocoding()) {
            ++counts.Skipped;
            continue;
        }
        if (steps.Geocoding)
            steps.Geocoding(target.SearchText());
        // AddPlace is called with no check, unlike the optional steps around it.
        counts.Count(steps.AddPlace(target));
        if (steps.AfterPlace)
            steps.AfterPlace();
    }
    // Held places are counted only here. Two held places, one in a country the run saw, add one
    // Gazetteer and one Unmatched.
    for (const auto& [place, outcome] : run.Settle()) {
        counts.Count(outcome);
        if (steps.Settled)
            steps.Settled(place, outcome);
    }
    return counts;
}

void MatchPlace(const TUnmatchedPlace& entry, const places::TPlaceDBSearchResult* hit,
                places::TPersonalPlaceList* remember)
{
    // A hit gives the place its coordinates; no hit resets it to not geocoded.
    if (hit != nullptr)
        entry.Target.Apply(*hit);
    else
        entry.Target.Ignore();
    if (remember == nullptr)
        return;
    if (hit != nullptr)
        remember->Add(entry.Text, hit->GetFullName(), hit->Latitude, hit->Longitude);
    else
        remember->Add(entry.Text, "", 0, 0);
}

}  // namespace orvane::atlas
