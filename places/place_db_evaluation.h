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
// named after, elsewhere, is a wrong best match.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvane::places {

class TGeoNamesData;
class TPlaceDB;

struct TPlaceDBEvalText {
    std::string Text;
    std::string Form;  // one of the forms above, as written there
    double Latitude = 0;
    double Longitude = 0;
};

// The texts of `places` sampled places (fewer when the data has fewer, more when it has more
// countries), the same for the same data, count and seed.
std::vector<TPlaceDBEvalText> MakePlaceDBEvalTexts(const TGeoNamesData& data, std::size_t places,
                                                   std::uint64_t seed);

inline constexpr double kPlaceDBEvalKilometres = 10.0;

struct TPlaceDBEvalTally {
    std::size_t Texts = 0;
    std::size_t Right = 0;   // best match within kPlaceDBEvalKilometres
    std::size_t NoBest = 0;  // no best match
    std::size_t Wrong = 0;   // best match farther away

    void Add(const TPlaceDBEvalTally& other);
};

struct TPlaceDBEvalMiss {
    const TPlaceDBEvalText* Text = nullptr;
    std::string BestMatch;  // full name, empty for none
    double Kilometres = 0;  // distance of the best match
};

struct TPlaceDBEvaluation {
    std::map<std::string, TPlaceDBEvalTally> ByForm;
    TPlaceDBEvalTally Overall;
    std::vector<TPlaceDBEvalMiss> Misses;  // in the order of the texts; they must outlive it
};

TPlaceDBEvaluation EvaluatePlaceDB(const TPlaceDB& db, const std::vector<TPlaceDBEvalText>& texts);

}  // namespace orvane::places
