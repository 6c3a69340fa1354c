#include "places/place_db_builder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "places/division_words.h"
#include "places/great_circle.h"
#include "places/place_db_format.h"
#include "places/place_db_writer.h"
#include "places/place_text.h"

namespace orvane::places {

namespace {

using placedb::PlaceKind;

// First-level abbreviations and other names that genealogy texts use and the data lacks. (US
// first-level codes are the postal codes already; the names in the country's own language come
// with the data.)
struct Abbreviation {
    const char* division;  // "CC.A1"
    const char* abbreviation;
};
constexpr Abbreviation kDivisionAbbreviations[] = {
    {"CA.01", "AB"}, {"CA.02", "BC"}, {"CA.03", "MB"}, {"CA.04", "NB"}, {"CA.05", "NL"}, {"CA.05", "Newfoundland"},
    {"CA.07", "NS"}, {"CA.08", "ON"}, {"CA.09", "PE"}, {"CA.09", "PEI"}, {"CA.10", "QC"}, {"CA.10", "PQ"},
    {"CA.11", "SK"}, {"CA.12", "YT"}, {"CA.13", "NT"}, {"CA.14", "NU"},
    {"AU.01", "ACT"}, {"AU.02", "NSW"}, {"AU.03", "NT"}, {"AU.04", "QLD"}, {"AU.05", "SA"}, {"AU.06", "TAS"},
    {"AU.07", "VIC"}, {"AU.08", "WA"},
    {"DE.08", "Rhineland-Palatinate"},
    // The kingdom, grand duchy and Palatinate of the 19th century, wholly inside the states of today.
    {"DE.01", "Württemberg"}, {"DE.01", "Baden"}, {"DE.08", "Pfalz"},
};

// Country names that genealogy texts use and the country lists lack.
struct CountryName {
    const char* country;
    const char* name;
};
constexpr CountryName kCountryNames[] = {
    {"US", "United States of America"}, {"US", "America"}, {"GB", "Britain"}, {"GB", "Great Britain"},
    {"GB", "United Kingdom of Great Britain and Northern Ireland"}, {"DE", "Deutschland"},
    {"NL", "Holland"}, {"IE", "Eire"}, {"CZ", "Bohemia"}, {"CZ", "Česko"}, {"RU", "USSR"}, {"MM", "Burma"},
};

// Two places of one name in one first-level division are one place listed twice within this
// distance.
constexpr double kSamePlaceKilometres = 5.0;

// A place lends its name to its division when it has this many people and this many times as
// many as any other place of its name in the country.
constexpr long long kLeastPrincipalPopulation = 20'000;
constexpr long long kPrincipalFactor = 10;

// A namesake stands for its division when it holds at least this share (1 / value) of the
// division's people.
constexpr long long kLeastNamesakeShare = 20;

// A country or division: its name, the mean position of its places and their population.
struct Area {
    std::string name;
    std::string parentCode;
    double latitudeSum = 0;
    // Every place's longitude: their mean is taken round the circle, so that an area across the
    // 180-degree meridian (Fiji, Chukotka) lies among its places, not on the far side of the world.
    std::vector<double> longitudes;
    std::size_t places = 0;
    long long population = 0;
    // The place the division is named after, where it stands instead of at the mean position.
    const TGeoNamesPlace* namesake = nullptr;
    // Names of the places right inside that outweigh every namesake of their country.
    std::vector<std::string> principalPlaces;
    std::optional<TPlaceDBWriter::PlaceId> id;

    void Take(const TGeoNamesPlace& place)
    {
        latitudeSum += place.Latitude;
        longitudes.push_back(place.Longitude);
        ++places;
        population += place.Population;
    }
};

// Areas in writing order: the more populous first, then by code, so builds never vary.
std::vector<std::pair<std::string, Area*>> inWritingOrder(std::map<std::string, Area>& areas)
{
    std::vector<std::pair<std::string, Area*>> ordered;
    for (auto& [code, area] : areas)
        if (area.places > 0)
            ordered.emplace_back(code, &area);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second->population > b.second->population; });
    return ordered;
}

class GazetteerBuilder {
public:
    explicit GazetteerBuilder(const TGeoNamesData& data) : data_(data)
    {
        report_.AttachedHigher = data.AttachedHigher();
        report_.MatchedOlderExtract = data.MatchedOlderExtract();
    }

    TPlaceDBBuild Build(std::uint32_t dateNumber)
    {
        GatherAreas();
        FindDominantNamesakes();
        PlaceAtNamesakes(firstLevel_);
        PlaceAtNamesakes(secondLevel_);
        WriteAreas(countries_, PlaceKind::Country, report_.Countries);
        WriteAreas(firstLevel_, PlaceKind::FirstLevelDivision, report_.FirstLevelDivisions);
        WriteAreas(secondLevel_, PlaceKind::SecondLevelDivision, report_.SecondLevelDivisions);
        WritePlaces();
        return {writer_.Build(dateNumber), report_};
    }

private:
    // Gathers the areas' names and positions, and the place names under each parent.
    void GatherAreas()
    {
        for (const TGeoNamesPlace& place : data_.Places()) {
            Area& country = countries_[place.Country];
            if (country.name.empty())
                country.name = data_.CountryName(place.Country);
            country.Take(place);
            if (!place.Admin1.empty()) {
                Area& first = firstLevel_[place.Admin1];
                first.name = data_.Admin1Names().at(place.Admin1);
                first.parentCode = place.Country;
                first.Take(place);
            }
            if (!place.Admin2.empty()) {
                Area& second = secondLevel_[place.Admin2];
                second.name = data_.Admin2Names().at(place.Admin2);
                second.parentCode = place.Admin1;
                second.Take(place);
            }
            mainKeysByParent_.emplace(ParentCode(place), NormalizePlaceText(place.Name));
            if (!HasDigit(place.Name))
                plainKeysByFirstLevel_.insert(FirstLevelCode(place) + '\t' + NormalizePlaceText(place.Name));
        }
    }

    // A division named like a sizable place inside it (Québec, Salzburg, Taiyuan Shi) stands at
    // that place: a text that names the place but finds the division, which the search prefers
    // over a place with more levels left unnamed, then still points at the place meant.
    void PlaceAtNamesakes(std::map<std::string, Area>& areas) const
    {
        std::map<const Area*, std::vector<std::string>> keys;
        for (const auto& [code, area] : areas) {
            auto& list = keys[&area];
            list.push_back(NormalizePlaceText(area.name));
            if (const std::string shortName = WithoutDivisionWord(area.name); !shortName.empty())
                list.push_back(NormalizePlaceText(shortName));
        }
        const bool firstLevel = &areas == &firstLevel_;
        for (const TGeoNamesPlace& place : data_.Places()) {
            const std::string& code = firstLevel ? place.Admin1 : place.Admin2;
            if (code.empty())
                continue;
            Area& area = areas.at(code);
            const auto& names = keys.at(&area);
            if (std::find(names.begin(), names.end(), NormalizePlaceText(place.Name)) == names.end())
                continue;
            if (area.namesake == nullptr || place.Population > area.namesake->Population)
                area.namesake = &place;
        }
        for (auto& [code, area] : areas)
            if (area.namesake != nullptr && area.namesake->Population * kLeastNamesakeShare < area.population)
                area.namesake = nullptr;
    }

    // A place that outweighs every other place of its name in the country ("Phoenix" in
    // Arizona over the small Phoenixes elsewhere) lends its name to the division right above
    // it, so that the search's rule for a place named like its parent picks it from a text
    // that gives only the country ("Phoenix, USA"), as a reader would.
    void FindDominantNamesakes()
    {
        struct Namesakes {
            const TGeoNamesPlace* largest = nullptr;
            long long runnerUp = 0;
            std::size_t count = 0;
        };
        std::map<std::string, Namesakes> byCountryAndKey;
        for (const TGeoNamesPlace& place : data_.Places()) {
            const std::string key = NormalizePlaceText(place.Name);
            if (key.empty())
                continue;
            Namesakes& namesakes = byCountryAndKey[place.Country + '\t' + key];
            ++namesakes.count;
            if (namesakes.largest == nullptr || place.Population > namesakes.largest->Population) {
                if (namesakes.largest != nullptr)
                    namesakes.runnerUp = namesakes.largest->Population;
                namesakes.largest = &place;
            } else {
                namesakes.runnerUp = std::max(namesakes.runnerUp, place.Population);
            }
        }
        // A division that has the name already keeps it to itself ("Maricopa" is the county's,
        // not the city's in the next county).
        std::set<std::string> divisionKeys;
        for (const auto* areas : {&firstLevel_, &secondLevel_}) {
            for (const auto& [code, area] : *areas) {
                const std::string country = code.substr(0, code.find('.'));
                divisionKeys.insert(country + '\t' + NormalizePlaceText(area.name));
                if (const std::string shortName = WithoutDivisionWord(area.name); !shortName.empty())
                    divisionKeys.insert(country + '\t' + NormalizePlaceText(shortName));
            }
        }
        for (const auto& [countryAndKey, namesakes] : byCountryAndKey) {
            const TGeoNamesPlace& place = *namesakes.largest;
            if (divisionKeys.contains(countryAndKey))
                continue;
            if (namesakes.count < 2 || place.Population < kLeastPrincipalPopulation ||
                place.Population < namesakes.runnerUp * kPrincipalFactor)
                continue;
            Area* parent = !place.Admin2.empty()   ? &secondLevel_.at(place.Admin2)
                           : !place.Admin1.empty() ? &firstLevel_.at(place.Admin1)
                                                   : nullptr;
            if (parent != nullptr && NormalizePlaceText(parent->name) != NormalizePlaceText(place.Name))
                parent->principalPlaces.push_back(place.Name);
        }
    }

    void WriteAreas(std::map<std::string, Area>& areas, PlaceKind kind, std::size_t& written)
    {
        for (auto& [code, area] : inWritingOrder(areas)) {
            std::optional<TPlaceDBWriter::PlaceId> parent;
            if (kind == PlaceKind::FirstLevelDivision)
                parent = countries_.at(area->parentCode).id;
            else if (kind == PlaceKind::SecondLevelDivision)
                parent = firstLevel_.at(area->parentCode).id;
            const auto count = static_cast<double>(area->places);
            const double latitude = area->namesake ? area->namesake->Latitude : area->latitudeSum / count;
            const double longitude = area->namesake ? area->namesake->Longitude : MeanLongitude(area->longitudes);
            area->id = writer_.AddPlace(area->name, latitude, longitude, static_cast<std::uint8_t>(kind), parent);
            AddAreaNames(code, *area, kind);
            for (const std::string& name : area->principalPlaces)
                writer_.AddName(*area->id, name);
            ++written;
        }
    }

    // A division keeps its name when a town inside it has the same one ("Story" beside Story
    // City, "Paris" in "Paris"): the town's kind makes the search prefer it where the text names
    // the town.
    void AddAreaNames(const std::string& code, const Area& area, PlaceKind kind)
    {
        writer_.AddName(*area.id, area.name);
        if (kind == PlaceKind::FirstLevelDivision || kind == PlaceKind::SecondLevelDivision) {
            if (const std::string shortName = WithoutDivisionWord(area.name); !shortName.empty())
                writer_.AddName(*area.id, shortName);
            // "County Cork" is also written "Co. Cork".
            if (area.name.starts_with("County "))
                writer_.AddName(*area.id, "Co. " + area.name.substr(7));
        }
        switch (kind) {
        case PlaceKind::Country:
            for (const std::string& name : data_.CountryAlternates(code))
                writer_.AddName(*area.id, name);
            for (const std::string& native : data_.NativeCountryNames(code))
                writer_.AddName(*area.id, native);
            for (const auto& extra : kCountryNames)
                if (code == extra.country)
                    writer_.AddName(*area.id, extra.name);
            break;
        case PlaceKind::FirstLevelDivision:
            // US first-level codes are the postal codes people write ("TX").
            if (code.starts_with("US."))
                writer_.AddName(*area.id, code.substr(3));
            for (const auto& extra : kDivisionAbbreviations)
                if (code == extra.division)
                    writer_.AddName(*area.id, extra.abbreviation);
            // "Skåne län" and "Skåne", "województwo śląskie" and "śląskie".
            for (const std::string& native : data_.NativeDivisionNames(code)) {
                writer_.AddName(*area.id, native);
                if (const std::string shortName = WithoutDivisionWord(native); !shortName.empty())
                    writer_.AddName(*area.id, shortName);
            }
            break;
        case PlaceKind::SecondLevelDivision:
        case PlaceKind::PopulatedPlace:
            break;
        }
    }

    void WritePlaces()
    {
        std::vector<const TGeoNamesPlace*> ordered;
        ordered.reserve(data_.Places().size());
        for (const TGeoNamesPlace& place : data_.Places())
            ordered.push_back(&place);
        std::stable_sort(ordered.begin(), ordered.end(), [](const TGeoNamesPlace* a, const TGeoNamesPlace* b) {
            return a->Population > b->Population;
        });
        for (const TGeoNamesPlace* place : ordered) {
            // Every place is linked through the lowest level it has, so that it never ties with
            // the division that holds it.
            TPlaceDBWriter::PlaceId parent = *countries_.at(place->Country).id;
            if (!place->Admin2.empty())
                parent = *secondLevel_.at(place->Admin2).id;
            else if (!place->Admin1.empty())
                parent = *firstLevel_.at(place->Admin1).id;
            const auto id = writer_.AddPlace(place->Name, place->Latitude, place->Longitude,
                                             placedb::PopulatedPlaceKind(place->Population), parent);
            const std::string mainKey = NormalizePlaceText(place->Name);
            // Normalising drops digits, so the districts "Lyon 01" to "Lyon 09" would all tie
            // with Lyon itself: a numbered district is found under its other names only.
            const bool numbered =
                HasDigit(place->Name) && plainKeysByFirstLevel_.contains(FirstLevelCode(*place) + '\t' + mainKey);
            // The data lists a few places twice, once with and once without accents ("Umraniye",
            // "Ümraniye"), a little apart: the less populous copy would tie with the other.
            if (!mainKey.empty() && IsCopyOfWrittenPlace(*place)) {
                writer_.RemoveNames(id);
                ++report_.PopulatedPlaces;
                continue;
            }
            if (numbered)
                writer_.RemoveNames(id);
            else
                writer_.AddName(id, place->Name);
            for (const std::string& alternate : place->Alternates) {
                // "London" as an alternate of "City of London" would tie with London itself.
                const std::string key = NormalizePlaceText(alternate);
                if (key == mainKey ? numbered : IsMainKeyOfNeighbour(*place, key))
                    continue;
                writer_.AddName(id, alternate);
            }
            ++report_.PopulatedPlaces;
        }
    }

    static std::string ParentCode(const TGeoNamesPlace& place)
    {
        return !place.Admin2.empty() ? place.Admin2 : !place.Admin1.empty() ? place.Admin1 : place.Country;
    }

    static bool HasDigit(std::string_view name)
    {
        return std::any_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // Whether a place of the same name in the same first-level division was written within a few
    // kilometres; remembers this one otherwise.
    bool IsCopyOfWrittenPlace(const TGeoNamesPlace& place)
    {
        auto& written = writtenByFirstLevelAndKey_[FirstLevelCode(place) + '\t' + NormalizePlaceText(place.Name)];
        const bool copy = std::any_of(written.begin(), written.end(), [&place](const TGeoNamesPlace* other) {
            return GreatCircleDistance(DistanceUnits::Kilometres, place.Latitude, place.Longitude, other->Latitude,
                                       other->Longitude) <= kSamePlaceKilometres;
        });
        if (!copy)
            written.push_back(&place);
        return copy;
    }

    static std::string FirstLevelCode(const TGeoNamesPlace& place)
    {
        return !place.Admin1.empty() ? place.Admin1 : place.Country;
    }

    // Whether another place under the same parent has `key` as its own name.
    bool IsMainKeyOfNeighbour(const TGeoNamesPlace& place, const std::string& key) const
    {
        const auto [first, last] = mainKeysByParent_.equal_range(ParentCode(place));
        return std::any_of(first, last, [&key](const auto& entry) { return entry.second == key; });
    }

    const TGeoNamesData& data_;
    std::multimap<std::string, std::string> mainKeysByParent_;
    std::set<std::string> plainKeysByFirstLevel_;
    std::map<std::string, std::vector<const TGeoNamesPlace*>> writtenByFirstLevelAndKey_;  // "CC.A1\tKEY" of the names without digits
    std::map<std::string, Area> countries_;
    std::map<std::string, Area> firstLevel_;
    std::map<std::string, Area> secondLevel_;
    TPlaceDBWriter writer_;
    TPlaceDBBuildReport report_;
};

}  // namespace

TPlaceDBBuild BuildPlaceDBFromGeoNames(const TGeoNamesData& data, std::uint32_t dateNumber)
{
    return GazetteerBuilder(data).Build(dateNumber);
}

TPlaceDBBuild BuildPlaceDBFromGeoNames(const TPlaceDBSources& sources, std::uint32_t dateNumber)
{
    return BuildPlaceDBFromGeoNames(TGeoNamesData(sources), dateNumber);
}

}  // namespace orvane::places
