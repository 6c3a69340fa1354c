#pragma once

// How well the gazetteer places the texts genealogists write. Texts are made from the GeoNames
// data the gazetteer is built from (never from the built file, which would only test its
// indexes against themselves), for a deterministic, population-weighted sample of populated
// places with at least one place of every country, in the forms people use:
//
//   "Town, Second, First, Country"   "Town, First, Country"   "Town, Country"
//   "Town, Second County, ST, USA"   (United States, with the state's postal code)
//   "Town, Second Co., First"        (divisions whose name ends in "County")
//   "Town, First, Land"              (the country in its own language)
//   "Town, First in its language, Land" (the division too, with its country's word for one:
//                                     "Malmö, Skåne län, Sverige")
//   "Other, First, Country"          (another name of the town from the alternate names)
//   "Town, County, ST"               (United States: the county without its word, or
//   "Town, County Co., ST"            with it, as people write it, the state's postal code
//   "Town, County County, State, USA" or its name)
//   "Town, ST, USA"
//   "Building, Town, Country"        (a building named after another place of the country:
//                                     "Belgrave Church, Leicester, United Kingdom")
//   "Number Street, Town, Country"   (a street so named, with a house number)
//
// Each text is searched, and its best match counts as right when it lies within 10 km of the
// place the text was made from. A building's text means the town it stands in; the place it is
// named after, elsewhere, is a wrong best match. Beside the best match, the evaluation counts what
// geocoding does with it: takes it (right or wrong), or leaves the place for the user because
// there is no best match or the gazetteer is not sure of it (TPlaceDBBestMatch).
//
// Texts made from the gazetteer's own data cannot show what the data lacks: the town a bare
// capital's name means among its small namesakes, or the place a text means whose later parts
// (a historic country, a colony) the gazetteer never heard of. PlaceDBIndependentTexts() holds
// such texts, written by hand, with where the places they mean lie.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "places/place_db.h"

namespace orvane::places {

inline constexpr double kPlaceDBEvalKilometres = 10.0;

class TGeoNamesData;

struct TPlaceDBEvalText {
    std::string Text;
    std::string Form;  // one of the forms above, as written there
    double Latitude = 0;
    double Longitude = 0;
    // How far from the place a match may lie and still be right: more for an area.
    double Kilometres = kPlaceDBEvalKilometres;
};

// The texts of `places` sampled places (fewer when the data has fewer, more when it has more
// countries), the same for the same data, count and seed.
std::vector<TPlaceDBEvalText> MakePlaceDBEvalTexts(const TGeoNamesData& data, std::size_t places,
                                                   std::uint64_t seed);

// Real place texts of the kinds that mislead, each with the place a reader means, by form: bare
// names of capitals and large towns that have small namesakes elsewhere, compound texts whose
// later parts the gazetteer does not hold, historic counties under their country, shortened and
// misspelt names, areas across the 180-degree meridian and names written with letters beyond
// Latin-1.
const std::vector<TPlaceDBEvalText>& PlaceDBIndependentTexts();

struct TPlaceDBEvalTally {
    std::size_t Texts = 0;
    std::size_t Right = 0;   // best match within the text's distance
    std::size_t NoBest = 0;  // no best match
    std::size_t Wrong = 0;   // best match farther away
    // What geocoding does: takes the best match (right or wrong), or leaves the place for the
    // user (no best match, or one the gazetteer is not sure of).
    std::size_t TakenRight = 0;
    std::size_t LeftForUser = 0;
    std::size_t TakenWrong = 0;

    void Add(const TPlaceDBEvalTally& other);
};

struct TPlaceDBEvalMiss {
    const TPlaceDBEvalText* Text = nullptr;
    std::string BestMatch;  // full name, empty for none
    double Kilometres = 0;  // distance of the best match
    TPlaceDBDoubt Doubt = TPlaceDBDoubt::NoBestMatch;  // None: geocoding takes it
};

struct TPlaceDBEvaluation {
    std::map<std::string, TPlaceDBEvalTally> ByForm;
    TPlaceDBEvalTally Overall;
    std::vector<TPlaceDBEvalMiss> Misses;  // not taken right, in the order of the texts; they must outlive it
};

TPlaceDBEvaluation EvaluatePlaceDB(const TPlaceDB& db, const std::vector<TPlaceDBEvalText>& texts);

}  // namespace orvane::places
