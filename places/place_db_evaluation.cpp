#include "places/place_db_evaluation.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string_view>

#include "places/division_words.h"
#include "places/geonames_data.h"
#include "places/great_circle.h"
#include "places/place_db.h"
#include "places/place_text.h"

namespace orvane::places {

namespace {

// Places the older extract gives no population weigh like a village.
constexpr double kLeastWeight = 1000.0;

// A number in (0, 1] from the generator's bits alone, so every platform draws the same sample
// (the standard's distributions may differ between libraries; its engines may not).
double unitInterval(std::mt19937_64& random)
{
    return (static_cast<double>(random() >> 11) + 1.0) * 0x1.0p-53;
}

// Population-weighted sampling without replacement: each place draws the key -ln(u) / weight
// and the smallest keys win.
struct Candidate {
    double key = 0;
    std::size_t index = 0;
};

std::vector<std::size_t> samplePlaces(const TGeoNamesData& data, std::size_t count, std::mt19937_64& random)
{
    const auto& places = data.Places();
    std::vector<Candidate> candidates;
    candidates.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double weight = std::max(static_cast<double>(places[i].Population), kLeastWeight);
        candidates.push_back({-std::log(unitInterval(random)) / weight, i});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    // The first winner of each country, then the others in order of their keys.
    std::vector<std::size_t> chosen;
    std::vector<bool> taken(places.size(), false);
    std::map<std::string, bool> countries;
    for (const Candidate& candidate : candidates) {
        if (countries.emplace(places[candidate.index].Country, true).second) {
            chosen.push_back(candidate.index);
            taken[candidate.index] = true;
        }
    }
    for (const Candidate& candidate : candidates) {
        if (chosen.size() >= count)
            break;
        if (!taken[candidate.index])
            chosen.push_back(candidate.index);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// The name with a trailing " County" as "Co."; empty when it has no such ending.
std::string withCo(const std::string& second)
{
    constexpr std::string_view kCounty = " County";
    if (second.size() <= kCounty.size() || !second.ends_with(kCounty))
        return {};
    return second.substr(0, second.size() - kCounty.size()) + " Co.";
}

// A US county as people write it with its word ("Story County", "San Francisco County"); empty
// for the divisions that are no counties (parishes, boroughs, planning regions).
std::string usCounty(const std::string& second)
{
    if (second.ends_with(" County"))
        return second;
    if (second.starts_with("City and County of "))
        return WithoutDivisionWord(second) + " County";
    return {};
}

// A division's name without its word, as people write it bare ("Story" of "Story County").
std::string bareDivision(const std::string& name)
{
    const std::string bare = WithoutDivisionWord(name);
    return bare.empty() ? name : bare;
}

std::size_t drawIndex(std::mt19937_64& random, std::size_t count)
{
    return static_cast<std::size_t>(unitInterval(random) * static_cast<double>(count)) % count;
}

// Written as genealogies hold them, abbreviated or not.
constexpr const char* kBuildingWords[] = {"Church", "Hospital", "Hosp.", "Chapel", "Castle", "Hall", "House",
                                          "Farm", "Cemetery", "Palace", "Manor", "Ch."};
constexpr const char* kStreetWords[] = {"Street", "St.", "Road", "Rd.", "Square", "Sq.", "Lane", "Avenue"};
constexpr int kHighestHouseNumber = 199;

// An alternate name of the place that normalises to something else than its name, drawn at
// random; empty when it has none.
std::string otherName(const TGeoNamesPlace& place, std::mt19937_64& random)
{
    const std::string own = NormalizePlaceText(place.Name);
    std::vector<const std::string*> others;
    for (const std::string& alternate : place.Alternates) {
        const std::string key = NormalizePlaceText(alternate);
        if (!key.empty() && key != own)
            others.push_back(&alternate);
    }
    if (others.empty())
        return {};
    return *others[drawIndex(random, others.size())];
}

class TextMaker {
public:
    // The buildings draw from a generator of their own, so that the other forms' texts stay
    // those of the same seed before the buildings were added.
    TextMaker(const TGeoNamesData& data, std::vector<TPlaceDBEvalText>& texts, std::uint64_t seed)
        : data_(data), texts_(texts), buildingRandom_(seed ^ 0x6275696c64696e67ULL)
    {
        for (std::size_t i = 0; i < data.Places().size(); ++i)
            placesByCountry_[data.Places()[i].Country].push_back(i);
    }

    void Add(const TGeoNamesPlace& place, std::mt19937_64& random)
    {
        const std::string country = data_.CountryName(place.Country);
        const std::string first = place.Admin1.empty() ? std::string() : data_.Admin1Names().at(place.Admin1);
        const std::string second = place.Admin2.empty() ? std::string() : data_.Admin2Names().at(place.Admin2);
        const std::string& town = place.Name;
        if (!second.empty())
            Emit(place, "Town, Second, First, Country", {town, second, first, country});
        if (!first.empty())
            Emit(place, "Town, First, Country", {town, first, country});
        Emit(place, "Town, Country", {town, country});
        if (place.Country == "US" && !second.empty())
            Emit(place, "Town, Second County, ST, USA", {town, second, place.Admin1.substr(3), "USA"});
        if (const std::string co = withCo(second); !co.empty())
            Emit(place, "Town, Second Co., First", {town, co, first});
        if (const std::string land = data_.NativeCountryName(place.Country); !land.empty() && !first.empty())
            Emit(place, "Town, First, Land", {town, first, land});
        if (const std::string other = otherName(place, random); !other.empty())
            Emit(place, "Other, First, Country", {other, first, country});
        if (place.Country == "US")
            AddUnitedStates(place, first, second);
        AddBuildings(place, country);
    }

private:
    void AddUnitedStates(const TGeoNamesPlace& place, const std::string& state, const std::string& second)
    {
        const std::string& town = place.Name;
        const std::string code = place.Admin1.empty() ? std::string() : place.Admin1.substr(3);
        if (code.empty())
            return;
        Emit(place, "Town, ST, USA", {town, code, "USA"});
        if (second.empty())
            return;
        Emit(place, "Town, County, ST", {town, bareDivision(second), code});
        if (const std::string county = usCounty(second); !county.empty()) {
            Emit(place, "Town, County Co., ST", {town, bareDivision(second) + " Co.", code});
            Emit(place, "Town, County County, State, USA", {town, county, state, "USA"});
        }
    }

    // A building and a street named after another place of the same country, where namesakes
    // mislead the most.
    void AddBuildings(const TGeoNamesPlace& place, const std::string& country)
    {
        const auto& neighbours = placesByCountry_.at(place.Country);
        const std::string& namedAfter = data_.Places()[neighbours[drawIndex(buildingRandom_, neighbours.size())]].Name;
        const char* building = kBuildingWords[drawIndex(buildingRandom_, std::size(kBuildingWords))];
        Emit(place, "Building, Town, Country", {namedAfter + " " + building, place.Name, country});
        const std::string& streetName = data_.Places()[neighbours[drawIndex(buildingRandom_, neighbours.size())]].Name;
        const char* street = kStreetWords[drawIndex(buildingRandom_, std::size(kStreetWords))];
        const auto number = 1 + drawIndex(buildingRandom_, kHighestHouseNumber);
        Emit(place, "Number Street, Town, Country",
             {std::to_string(number) + " " + streetName + " " + street, place.Name, country});
    }

    void Emit(const TGeoNamesPlace& place, const char* form, std::initializer_list<std::string> parts)
    {
        std::string text;
        for (const std::string& part : parts) {
            if (part.empty())
                continue;
            if (!text.empty())
                text += ", ";
            text += part;
        }
        texts_.push_back({std::move(text), form, place.Latitude, place.Longitude});
    }

    const TGeoNamesData& data_;
    std::vector<TPlaceDBEvalText>& texts_;
    std::mt19937_64 buildingRandom_;
    std::map<std::string, std::vector<std::size_t>> placesByCountry_;
};

}  // namespace

std::vector<TPlaceDBEvalText> MakePlaceDBEvalTexts(const TGeoNamesData& data, std::size_t places, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<TPlaceDBEvalText> texts;
    TextMaker maker(data, texts, seed);
    for (const std::size_t index : samplePlaces(data, places, random))
        maker.Add(data.Places()[index], random);
    return texts;
}

void TPlaceDBEvalTally::Add(const TPlaceDBEvalTally& other)
{
    Texts += other.Texts;
    Right += other.Right;
    NoBest += other.NoBest;
    Wrong += other.Wrong;
}

TPlaceDBEvaluation EvaluatePlaceDB(const TPlaceDB& db, const std::vector<TPlaceDBEvalText>& texts)
{
    TPlaceDBEvaluation evaluation;
    TPlaceDBSearchResults results;
    for (const TPlaceDBEvalText& text : texts) {
        TPlaceDBEvalTally outcome;
        outcome.Texts = 1;
        const TPlaceDBSearchResult* best = db.Search(text.Text, results, false);
        double kilometres = 0;
        if (best == nullptr) {
            outcome.NoBest = 1;
        } else {
            kilometres = GreatCircleDistance(DistanceUnits::Kilometres, best->Latitude, best->Longitude, text.Latitude,
                                             text.Longitude);
            (kilometres <= kPlaceDBEvalKilometres ? outcome.Right : outcome.Wrong) = 1;
        }
        if (outcome.Right == 0)
            evaluation.Misses.push_back({&text, best != nullptr ? best->GetFullName() : std::string(), kilometres});
        evaluation.ByForm[text.Form].Add(outcome);
        evaluation.Overall.Add(outcome);
    }
    return evaluation;
}

}  // namespace orvane::places
