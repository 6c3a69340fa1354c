/*
 * Builds a small place database in memory for tests. Each helper adds a place of one kind through
 * the writer, and every division and town names as its parent an id returned by an earlier call,
 * so a parent must be added before anything placed in it. Extra names and abbreviations are
 * attached to returned ids with AddName. Build then writes everything, stamped with
 * kSyntheticDate, into the byte vector the caller loads.
 */
#include "places/tests/synthetic_gazetteer.h"

#include "places/place_db_format.h"
#include "places/place_db_writer.h"

namespace orvane::places::testing {

std::vector<std::byte> syntheticGazetteer()
{
    using placedb::PlaceKind;
    // The writer takes the kind as a plain byte, so the enum is cast in one place for all the
    // helpers below.
    const auto kind = [](PlaceKind k) { return static_cast<std::uint8_t>(k); };
    TPlaceDBWriter w;
    // Only country takes no parent; the other helpers pass theirs through to AddPlace.
    const auto country = [&](const char* name, double lat, double lon) {
        return w.AddPlace(name, lat, lon, kind(PlaceKind::Country));
    };
    const auto state = [&](const char* name, double lat, double lon, TPlaceDBWriter::PlaceId parent) {
        return w.AddPlace(name, lat, lon, kind(PlaceKind::FirstLevelDivision), parent);
    };
    const auto county = [&](const char* name, double lat, double lon, TPlaceDBWriter::PlaceId parent) {
        return w.AddPlace(name, lat, lon, kind(PlaceKind::SecondLevelDivision), parent);
    };
    const auto town = [&](const char* name, double lat, double lon, TPlaceDBWriter::PlaceId parent) {
        return w.AddPlace(name, lat, lon, kind(PlaceKind::PopulatedPlace), parent);
    };

    const auto us = country("United States", 39.8, -98.6);
    // Abbreviations and long forms become further names of the same place id, so "USA" and "United
    // States of America" reach the one country.
    w.AddName(us, "USA");
    w.AddName(us, "United States of America");
    const auto uk = country("United Kingdom", 54.0, -2.0);
    w.AddName(uk, "UK");
    const auto canada = country("Canada", 56.0, -96.0);
    const auto poland = country("Poland", 52.0, 19.0);

    const auto illinois = state("Illinois", 40.0, -89.0, us);
    w.AddName(illinois, "IL");
    const auto missouri = state("Missouri", 38.5, -92.5, us);
    w.AddName(missouri, "MO");
    const auto massachusetts = state("Massachusetts", 42.3, -71.8, us);
    const auto texas = state("Texas", 31.0, -99.0, us);
    w.AddName(texas, "TX");
    const auto florida = state("Florida", 28.6, -82.4, us);
    const auto england = state("England", 52.5, -1.5, uk);
    const auto ontario = state("Ontario", 50.0, -85.0, canada);
    w.AddName(ontario, "ON");
    const auto lodzVoivodeship = state("Łódź Voivodeship", 51.6, 19.4, poland);

    const auto sangamon = county("Sangamon County", 39.76, -89.66, illinois);
    const auto cook = county("Cook County", 41.84, -87.82, illinois);
    const auto greene = county("Greene County", 37.26, -93.34, missouri);
    const auto stLouisCity = county("City of Saint Louis", 38.63, -90.24, missouri);
    const auto hampden = county("Hampden County", 42.14, -72.63, massachusetts);
    const auto cooke = county("Cooke County", 33.64, -97.21, texas);
    const auto alachua = county("Alachua County", 29.67, -82.36, florida);
    const auto hernando = county("Hernando County", 28.56, -82.47, florida);
    const auto greaterLondon = county("Greater London", 51.5, -0.1, england);

    // Three places named Springfield sit under three states, so a bare "Springfield" has namesakes
    // and only a later part, county or state, picks one.
    town("Springfield", 39.80172, -89.64371, sangamon);
    town("Chatham", 39.67, -89.70, sangamon);
    town("Chicago", 41.85, -87.65, cook);
    town("Springfield", 37.21533, -93.29824, greene);
    town("Springfield", 42.10148, -72.58981, hampden);
    town("St. Louis", 38.62727, -90.19789, stLouisCity);
    // The two Gainesvilles lie in Texas and Florida, and only the county or state tells them
    // apart.
    town("Gainesville", 33.62594, -97.13335, cooke);
    town("Gainesville", 29.65163, -82.32483, alachua);
    town("Spring Hill", 28.47688, -82.52546, hernando);
    town("London", 51.50853, -0.12574, greaterLondon);
    town("London", 42.98339, -81.23304, ontario);  // no second-level division in the data
    // Łódź keeps its letters as the place's name; the plain-letter spelling is added as a second
    // name.
    const auto lodz = town("Łódź", 51.75, 19.46667, lodzVoivodeship);
    w.AddName(lodz, "Lodz");
    // The parent is the country itself, so this place's chain has no state or county, and its name
    // holds a comma.
    town("Washington, D.C. area", 38.9, -77.0, us);
    // Two places at one point, on the same meridian as the first Springfield.
    town("Twin East", 10.0, -89.64371, illinois);
    // Two places share one exact point and one state and differ only by name.
    town("Twin West", 10.0, -89.64371, illinois);

    // Namesakes in other countries, a sound-alike and places that texts with unknown later parts
    // find, as in the real gazetteer: a bare "Edinburgh" scores best on the island, whose chain
    // has fewer levels left unnamed; "Kent" is an English county and a town in Sierra Leone of
    // one score and quality; "NYC" sounds like Wanakah; only "East" of "East Coast Demerara,
    // British Guiana" is anywhere.
    const auto scotland = state("Scotland", 56.8, -4.2, uk);
    // The county is created inside the argument list, so it is added before the town that names it
    // as parent.
    town("Edinburgh", 55.95206, -3.19648, county("City of Edinburgh", 55.95, -3.22, scotland));
    const auto saintHelena = country("Saint Helena", -15.95, -5.7);
    const auto sevenSeas =
        town("Edinburgh of the Seven Seas", -37.06757, -12.31155, state("Tristan da Cunha", -37.1, -12.3, saintHelena));
    // A second name lets a bare "Edinburgh" reach this town as well as the Scottish one.
    w.AddName(sevenSeas, "Edinburgh");
    // The county's id is not kept, since nothing is placed inside it.
    county("Kent", 51.24791, 0.70603, england);
    const auto sierraLeone = country("Sierra Leone", 8.5, -11.8);
    town("Kent", 8.33333, -13.06667, state("Western Area", 8.4, -13.2, sierraLeone));
    const auto newYork = state("New York", 42.9, -75.5, us);
    w.AddName(newYork, "NY");
    town("Wanakah", 42.74617, -78.90309, county("Erie County", 42.76, -78.78, newYork));
    const auto australia = country("Australia", -25.0, 134.0);
    const auto newSouthWales = state("New South Wales", -32.0, 147.0, australia);
    town("Enmore", -33.9005, 151.17314, county("Inner West", -33.88, 151.15, newSouthWales));
    // The country is created inline as the parent of a state named East; neither has any place
    // below it.
    state("East", 4.56072, 13.9539, country("Cameroon", 6.0, 12.5));
    // Every place and name must be added before this call, since Build produces the finished
    // bytes.
    return w.Build(kSyntheticDate);
}

}  // namespace orvane::places::testing
