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
        if (const auto native = data_.NativeDivisionNames(place.Admin1); !native.empty()) {
            const std::string land = data_.NativeCountryName(place.Country);
            Emit(place, "Town, First in its language, Land", {town, native.front(), land.empty() ? country : land});
        }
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

const std::vector<TPlaceDBEvalText>& PlaceDBIndependentTexts()
{
    static const std::vector<TPlaceDBEvalText> texts = [] {
        std::vector<TPlaceDBEvalText> out;
        const auto add = [&out](const char* form, std::initializer_list<TPlaceDBEvalText> cases) {
            for (TPlaceDBEvalText text : cases) {
                text.Form = form;
                out.push_back(std::move(text));
            }
        };
        // A reader of a family history takes these for the capital or the large town; each
        // has smaller namesakes elsewhere (Edinburgh of the Seven Seas, Paris in Texas, Stirling
        // in Australia, Moscow in Idaho, Naples in Florida, Melbourne in Florida).
        add("bare name of a capital or large town",
            {{"Edinburgh", "", 55.9533, -3.1883},  {"London", "", 51.5074, -0.1278},
             {"Paris", "", 48.8566, 2.3522},       {"Berlin", "", 52.5200, 13.4050},
             {"Rome", "", 41.9028, 12.4964},       {"Madrid", "", 40.4168, -3.7038},
             {"Dublin", "", 53.3498, -6.2603},     {"Amsterdam", "", 52.3676, 4.9041},
             {"Vienna", "", 48.2082, 16.3738},     {"Moscow", "", 55.7558, 37.6173},
             {"Athens", "", 37.9838, 23.7275},     {"Lisbon", "", 38.7223, -9.1393},
             {"Warsaw", "", 52.2297, 21.0122},     {"Cairo", "", 30.0444, 31.2357},
             {"Copenhagen", "", 55.6761, 12.5683}, {"Stockholm", "", 59.3293, 18.0686},
             {"Brussels", "", 50.8503, 4.3517},    {"Prague", "", 50.0755, 14.4378},
             {"Belfast", "", 54.5973, -5.9301},    {"Cardiff", "", 51.4816, -3.1791},
             {"Stirling", "", 56.1165, -3.9369},   {"Glasgow", "", 55.8642, -4.2518},
             {"Manchester", "", 53.4808, -2.2426}, {"Birmingham", "", 52.4862, -1.8904},
             {"Liverpool", "", 53.4084, -2.9916},  {"Aberdeen", "", 57.1497, -2.0943},
             {"Hamburg", "", 53.5511, 9.9937},     {"Naples", "", 40.8518, 14.2681},
             {"Florence", "", 43.7696, 11.2558},   {"Toronto", "", 43.6532, -79.3832},
             {"Melbourne", "", -37.8136, 144.9631}, {"Sydney", "", -33.8688, 151.2093},
             {"Kent", "", 51.2787, 0.5217, 80.0},  {"Offenbach", "", 50.0956, 8.7761}});
        // A reader takes the country or the state; towns named after it lie elsewhere (Mexico in
        // Missouri, England in Arkansas, Cañada in Spain).
        add("bare name of a country or first-level division",
            {{"Canada", "", 56.1, -96.0, 2000.0}, {"Mexico", "", 23.6, -102.5, 1000.0},
             {"England", "", 52.36, -1.17, 300.0}, {"Scotland", "", 56.49, -4.20, 250.0},
             {"Wales", "", 52.13, -3.78, 150.0},   {"Ireland", "", 53.14, -7.69, 250.0},
             {"Germany", "", 51.17, 10.45, 450.0}, {"Poland", "", 51.92, 19.15, 350.0},
             {"Sweden", "", 60.13, 18.64, 700.0},  {"Norway", "", 60.47, 8.47, 700.0}});
        // A town, and what the text names above it, where one name stands for several levels.
        add("town, county or province of one name",
            {{"Ross, Ohio, USA", "", 39.33, -83.0, 40.0},
             {"Buenos Aires, Argentina", "", -34.6037, -58.3816},
             {"Québec, Canada", "", 46.8139, -71.2080},
             {"Salzburg, Austria", "", 47.8095, 13.0550}});
        // The later parts name a country, colony or province of their time, which the
        // gazetteer does not hold; the first part is the town's old name or a name it shares
        // with towns elsewhere.
        add("later parts not in the gazetteer",
            {{"Enmore, East Coast Demerara, British Guiana", "", 6.7700, -57.9800},
             {"Georgetown, Demerara, British Guiana", "", 6.8013, -58.1551},
             {"Königsberg, East Prussia", "", 54.7104, 20.4522},
             {"Breslau, Silesia, Prussia", "", 51.1079, 17.0385},
             {"Danzig, West Prussia", "", 54.3520, 18.6466},
             {"Stettin, Pommern, Preussen", "", 53.4285, 14.5528},
             {"Memel, East Prussia", "", 55.7033, 21.1443},
             {"Lemberg, Galicia, Austria", "", 49.8397, 24.0297},
             {"Pressburg, Hungary", "", 48.1486, 17.1077},
             {"Reval, Estonia, Russian Empire", "", 59.4370, 24.7536},
             {"Tiflis, Georgia, Russian Empire", "", 41.7151, 44.8271},
             {"Saint Petersburg, Russian Empire", "", 59.9311, 30.3609},
             {"Constantinople, Ottoman Empire", "", 41.0082, 28.9784},
             {"Smyrna, Ottoman Empire", "", 38.4237, 27.1428},
             {"Bombay, British India", "", 19.0760, 72.8777},
             {"Canton, China", "", 23.1291, 113.2644},
             {"Batavia, Dutch East Indies", "", -6.2088, 106.8456},
             {"Salisbury, Rhodesia", "", -17.8252, 31.0335},
             {"Leopoldville, Belgian Congo", "", -4.3217, 15.3125},
             {"Kingston, Jamaica, British West Indies", "", 17.9712, -76.7936},
             {"Bridgetown, Barbados, West Indies", "", 13.0975, -59.6167},
             {"Berlin, Waterloo, Canada West", "", 43.4516, -80.4925},
             {"Bytown, Upper Canada", "", 45.4215, -75.6972},
             {"York, Upper Canada", "", 43.6532, -79.3832},
             {"Hobart Town, Van Diemen's Land", "", -42.8821, 147.3272}});
        // A county the gazetteer does not know between the town and its country.
        add("historic county under its country",
            {{"Leeds, Yorkshire, England", "", 53.8008, -1.5491},
             {"London, Middlesex, England", "", 51.5074, -0.1278},
             {"Richmond, Surrey, England", "", 51.4613, -0.3037},
             {"Halifax, Yorkshire, England", "", 53.7248, -1.8658},
             {"Perth, Perthshire, Scotland", "", 56.3950, -3.4308},
             {"Wheeling, Ohio Co., Virginia", "", 40.0640, -80.7209},
             {"Sheffield, Yorkshire, England", "", 53.3811, -1.4701},
             {"Bradford, Yorkshire, England", "", 53.7960, -1.7594},
             {"Huddersfield, Yorkshire, England", "", 53.6458, -1.7850},
             {"Manchester, Lancashire, England", "", 53.4808, -2.2426},
             {"Bolton, Lancashire, England", "", 53.5769, -2.4282},
             {"Blackburn, Lancashire, England (United Kingdom)", "", 53.7486, -2.4875},
             {"Westminster, London, England", "", 51.4975, -0.1357},
             {"Coventry, Warwickshire, England", "", 52.4068, -1.5197},
             {"Glasgow, Lanarkshire, Scotland", "", 55.8642, -4.2518},
             {"Edinburgh, Midlothian, Scotland", "", 55.9533, -3.1883},
             {"Paisley, Renfrewshire, Scotland", "", 55.8456, -4.4239},
             {"Dundee, Forfarshire, Scotland", "", 56.4620, -2.9707},
             {"Swansea, Glamorgan, Wales", "", 51.6214, -3.9436},
             {"Belfast, Antrim, Ireland", "", 54.5973, -5.9301}});
        // The division written as its country writes it: with the country's word for one and in
        // its own language, which the gazetteer's data gives in English ("Silesia").
        add("division in its country's language",
            {{"Stockholm, Stockholms län, Sweden", "", 59.3293, 18.0686},
             {"Uppsala, Uppsala län, Sweden", "", 59.8586, 17.6389},
             {"Malmö, Skåne län, Sweden", "", 55.6050, 13.0038},
             {"Göteborg, Västra Götalands län, Sweden", "", 57.7089, 11.9746},
             {"Linköping, Östergötlands län, Sverige", "", 58.4108, 15.6214},
             {"Rybnik, rybnicki, woj. śląskie, Polska", "", 50.0971, 18.5418},
             {"Strzelce Opolskie, woj. opolskie, Polska", "", 50.5107, 18.3006},
             {"Kraków, woj. małopolskie, Polska", "", 50.0647, 19.9450},
             {"Poznań, województwo wielkopolskie, Polska", "", 52.4064, 16.9252},
             {"Tarnów, powiat tarnowski, woj. małopolskie, Polska", "", 50.0121, 20.9858},
             {"Brno, Jihomoravský kraj, Česko", "", 49.1951, 16.6068},
             {"Graz, Steiermark, Österreich", "", 47.0707, 15.4395},
             {"Palermo, Sicilia, Italia", "", 38.1157, 13.3615}});
        // Shortened or misspelt: only the sound or a namesake can find them.
        add("short or misspelt name",
            {{"NYC, NY", "", 40.7128, -74.0060},
             {"Phila, PA", "", 39.9526, -75.1652},
             {"Pittsburg, PA", "", 40.4406, -79.9959},
             {"Cincinatti, Ohio", "", 39.1031, -84.5120},
             {"Edinburg, Scotland", "", 55.9533, -3.1883}});
        // Their places lie on both sides of the meridian; the areas stand among them.
        add("area across the 180th meridian",
            {{"Fiji", "", -17.8, 178.4, 400.0},
             {"Eastern, Fiji", "", -18.0, 179.5, 400.0},
             {"Chukotka, Russia", "", 65.5, 175.0, 900.0}});
        add("letters beyond Latin-1",
            {{"Đà Nẵng, Vietnam", "", 16.0544, 108.2022},
             {"Hải Phòng, Vietnam", "", 20.8449, 106.6881},
             {"Łódź, Polska", "", 51.7592, 19.4560},
             {"Gdańsk, Poland", "", 54.3520, 18.6466},
             {"Iași, România", "", 47.1585, 27.6014},
             {"Brașov, Romania", "", 45.6579, 25.6012},
             {"České Budějovice, Czechia", "", 48.9745, 14.4743},
             {"Şanlıurfa, Türkiye", "", 37.1591, 38.7969}});
        return out;
    }();
    return texts;
}

void TPlaceDBEvalTally::Add(const TPlaceDBEvalTally& other)
{
    Texts += other.Texts;
    Right += other.Right;
    NoBest += other.NoBest;
    Wrong += other.Wrong;
    TakenRight += other.TakenRight;
    LeftForUser += other.LeftForUser;
    TakenWrong += other.TakenWrong;
}

TPlaceDBEvaluation EvaluatePlaceDB(const TPlaceDB& db, const std::vector<TPlaceDBEvalText>& texts)
{
    TPlaceDBEvaluation evaluation;
    TPlaceDBSearchResults results;
    for (const TPlaceDBEvalText& text : texts) {
        TPlaceDBEvalTally outcome;
        outcome.Texts = 1;
        const TPlaceDBBestMatch best = db.FindBestMatch(text.Text, results, false);
        double kilometres = 0;
        bool right = false;
        if (best.Result == nullptr) {
            outcome.NoBest = 1;
        } else {
            kilometres = GreatCircleDistance(DistanceUnits::Kilometres, best.Result->Latitude, best.Result->Longitude,
                                             text.Latitude, text.Longitude);
            right = kilometres <= text.Kilometres;
            (right ? outcome.Right : outcome.Wrong) = 1;
        }
        if (best.Sure() == nullptr)
            outcome.LeftForUser = 1;
        else
            (right ? outcome.TakenRight : outcome.TakenWrong) = 1;
        if (outcome.TakenRight == 0)
            evaluation.Misses.push_back({&text, best.Result != nullptr ? best.Result->GetFullName() : std::string(),
                                         kilometres, best.Doubt});
        evaluation.ByForm[text.Form].Add(outcome);
        evaluation.Overall.Add(outcome);
    }
    return evaluation;
}

}  // namespace orvane::places
