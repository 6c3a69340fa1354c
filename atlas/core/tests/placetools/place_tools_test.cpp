// The place tools without windows: looking up a typed place name, the nearby places report and
// the distance texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/placetools/distance_text.h"
#include "atlas/core/placetools/nearby_report.h"
#include "atlas/core/placetools/place_lookup.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using places::DistanceUnits;

// Kilometres along a meridian per degree of latitude on the report's sphere of 6,371 km.
constexpr double kKmPerDegree = 6371.0 * 3.14159265358979323846 / 180.0;

// A function-local static, so the synthetic gazetteer is built on first use and shared by every
// test in this file.
const places::TPlaceDB& Gazetteer()
{
    static const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    return gazetteer;
}

// --- looking up a typed name -------------------------------------------------------------------

struct LookupCase {
    const char* name;
    const char* text;
    // When false, the lookup gets nullptr for the dictionary and only the gazetteer is tried.
    bool withDictionary;
    TTypedPlaceSource source;
    const char* matched;  // a part of the matched name
    double latitude;
    double longitude;
};

// Prints only the case name, which PrintToStringParamName turns into each instantiated test's
// suffix.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class TypedPlaceLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TypedPlaceLookup, TriesTheDictionaryByExactTextThenTheGazetteersBestMatch)
{
    const LookupCase& c = GetParam();
    places::TPersonalPlaceList dictionary;
    dictionary.Add("Grandpa's farm", "Chatham, Sangamon County", 39.67, -89.7);
    dictionary.Add("Chicago", "Chicago Heights", 41.5, -87.6);  // the user's own reading wins
    // An entry at 0, 0 with an empty reading. The EntryRememberedAtZero case shows it still counts
    // as a dictionary hit.
    dictionary.Add("Null Island", "", 0, 0);
    // The personal dictionary is tried first, by exact text, and then the gazetteer's best match.
    // With neither, Source is None with 0, 0.
    const TTypedPlaceMatch match = LookupTypedPlace(c.text, c.withDictionary ? &dictionary : nullptr, &Gazetteer());
    EXPECT_EQ(match.Source, c.source);
    // When the expected part is "", find returns 0, so this check always passes for the no-match
    // cases.
    EXPECT_NE(match.MatchedName.find(c.matched), std::string::npos) << match.MatchedName;
    EXPECT_NEAR(match.Latitude, c.latitude, 1e-6);
    EXPECT_NEAR(match.Longitude, c.longitude, 1e-6);
}

// DictionaryTextIsExact shows the dictionary compares case-sensitively. For that text the
// gazetteer finds nothing either, so the result is None.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPlaceLookup,
    ::testing::Values(
        LookupCase{"DictionaryHit", "Grandpa's farm", true, TTypedPlaceSource::Dictionary, "Chatham", 39.67, -89.7},
        LookupCase{"DictionaryBeforeGazetteer", "Chicago", true, TTypedPlaceSource::Dictionary, "Heights", 41.5, -87.6},
        LookupCase{"GazetteerHit", "Chicago", false, TTypedPlaceSource::Gazetteer, "Chicago, Cook County", 41.85, -87.65},
        LookupCase{"DictionaryTextIsExact", "grandpa's farm", true, TTypedPlaceSource::None, "", 0, 0},
        LookupCase{"NoMatch", "Qwxzy", true, TTypedPlaceSource::None, "", 0, 0},
        LookupCase{"EntryRememberedAtZero", "Null Island", true, TTypedPlaceSource::Dictionary, "", 0, 0},
        LookupCase{"EmptyText", "", true, TTypedPlaceSource::None, "", 0, 0}),
    ::testing::PrintToStringParamName());

// --- the nearby places report ------------------------------------------------------------------

genealogy::TFlexDate Year(int year)
{
    genealogy::TFlexDate date;
    // Only the first date part is set, with month and day 0, so the date is a bare year; the
    // report shows it as "1851".
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, genealogy::TDateQualifier::None};
    return date;
}

class NearbyReport : public ::testing::Test {
protected:
    // Every report test starts from this point in kilometres and keeps the settings' default
    // radius, which admits 9 km but not 12 km.
    NearbyReport()
    {
        settings.OriginName = "Springfield";
        settings.OriginLatitude = 39.80172;
        settings.OriginLongitude = -89.64371;
        sources.Units = DistanceUnits::Kilometres;
    }

    // A point `km` due north of the origin.
    double North(double km) const { return settings.OriginLatitude + km / kKmPerDegree; }

    // Each call builds the report afresh from the current settings and sources, so a test may
    // change either between calls.
    std::vector<TNearbyRow> Build() { return BuildNearbyReport(settings, sources); }

    TNearbyReportSettings settings;
    TNearbyReportSources sources;
};

TEST_F(NearbyReport, PersonalPlacesCountWithinTheDistanceInTheUsersUnits)
{
    places::TPersonalPlaceList dictionary;
    dictionary.Add("Nine north", "", North(9), settings.OriginLongitude);
    dictionary.Add("Twelve north", "", North(12), settings.OriginLongitude);
    sources.PersonalPlaces = &dictionary;
    // Only Nine north falls inside the radius. Due north gives bearing 0.
    const std::vector<TNearbyRow> rows = Build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Place, "Nine north");
    EXPECT_NEAR(rows[0].Distance, 9, 0.01);
    EXPECT_NEAR(rows[0].Bearing, 0, 1e-6);
    EXPECT_EQ(rows[0].Kind, TNearbyRowKind::PersonalPlace);

    // The same radius in miles reaches further.
    sources.Units = DistanceUnits::Miles;
    // The radius is counted in the chosen units. In miles the same number spans about 1.6 times as
    // many kilometres, so Twelve north is now inside too.
    EXPECT_EQ(Build().size(), 2u);
}

TEST_F(NearbyReport, GazetteerPlacesComeFromItsNearbySearchWithTheirFullNames)
{
    sources.PlaceDB = &Gazetteer();
    const std::vector<TNearbyRow> rows = Build();
    // Springfield itself, Chatham (about 15 km) is beyond 10 km, Sangamon County's point within.
    ASSERT_FALSE(rows.empty());
    // rfind(x, 0) == 0 checks that the name starts with x. The first row is the origin's own entry
    // at distance 0.
    EXPECT_EQ(rows[0].Place.rfind("Springfield, Sangamon County", 0), 0u) << rows[0].Place;
    EXPECT_NEAR(rows[0].Distance, 0, 1e-3);
    for (const TNearbyRow& row : rows) {
        EXPECT_EQ(row.Place.find("Chatham"), std::string::npos);
        EXPECT_LE(row.Distance, 10);
    }
    // Widening the radius to 20 reaches Chatham, which 10 did not.
    settings.Distance = 20;
    bool chatham = false;
    for (const TNearbyRow& row : Build())
        chatham = chatham || row.Place.rfind("Chatham", 0) == 0;
    EXPECT_TRUE(chatham);
}

TEST_F(NearbyReport, EveryEventAtAGenealogyPlaceIsARowWithItsOwnerTypeAndDate)
{
    genealogy::TGenDatabase database;
    genealogy::TGenReader builder(database);
    // near is 5 km north of the origin. far is Chicago, well outside the radius.
    genealogy::TGenPlace* near = builder.AddPlaceWithCoords(1, "Springfield, Illinois", North(5), -89.64371, false, false);
    genealogy::TGenPlace* far = builder.AddPlaceWithCoords(2, "Chicago, Illinois", 41.85, -87.65, false, false);
    genealogy::TGenIndiv* ann = builder.AddIndividual(1, "Ann", "Lee", genealogy::TGenSex::Female);
    genealogy::TGenIndiv* bob = builder.AddIndividual(2, "Bob", "Lee", genealogy::TGenSex::Male);
    genealogy::TGenFamily* family = builder.AddFamily(3, bob, ann);
    genealogy::TGenEventType* birth = builder.AddEventType(1, "Birth", "");
    genealogy::TGenEventType* marriage = builder.AddEventType(2, "Marriage", "");
    builder.AddIndivEvent(birth, ann, Year(1851), near, "", "", true, false, false, false);
    builder.AddFamilyEvent(marriage, family, Year(1870), near, "", "", true);
    builder.AddEvent(nullptr, nullptr, {}, near, "", "");  // no owner, no type, no date
    builder.AddIndivEvent(birth, bob, Year(1850), far, "", "", true, false, false, false);
    sources.Genealogy = &database;

    const std::vector<TNearbyRow> rows = Build();
    // Three events lie at near, and Bob's birth at far is left out. All three rows share one
    // distance and bearing, so they keep the order the events were added in.
    ASSERT_EQ(rows.size(), 3u);
    for (const TNearbyRow& row : rows) {
        EXPECT_EQ(row.Kind, TNearbyRowKind::GenealogyEvent);
        EXPECT_EQ(row.Place, "Springfield, Illinois");
        EXPECT_EQ(row.Distance, rows[0].Distance);
        EXPECT_EQ(row.Bearing, rows[0].Bearing);
    }
    EXPECT_NEAR(rows[0].Distance, 5, 0.01);
    // Equal distances and bearings keep the events' order at the place.
    EXPECT_EQ(rows[0].Name, "Ann Lee");
    EXPECT_EQ(rows[0].EventType, "Birth");
    EXPECT_EQ(rows[0].Date, "1851");
    // A family event shows husband then wife joined by "and".
    EXPECT_EQ(rows[1].Name, "Bob Lee and Ann Lee");
    EXPECT_EQ(rows[1].EventType, "Marriage");
    // The event with no owner, type or date still gives a row, with empty texts.
    EXPECT_EQ(rows[2].Name, "");
    EXPECT_EQ(rows[2].EventType, "");
    EXPECT_EQ(rows[2].Date, "");
}

TEST_F(NearbyReport, PlaceMarkersAreListedWithTheirLabelsAndDatesAndEqualDistancesSortByBearing)
{
    TOVMapItemList list(nullptr, nullptr);
    auto& set = list.AddItem<TOVPlaceMarkers>();
    const auto add = [&](const char* label, double latitude, double longitude) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = label;
        // The marker's Name differs from its Label so the row shows which goes where: the label
        // fills the row's Name and the marker's name fills Place.
        marker->Name = std::string(label) + " place";
        marker->Date = Year(1900);
        marker->SetLatitude(latitude);
        marker->SetLongitude(longitude);
        set.Add(std::move(marker));
    };
    add("East", settings.OriginLatitude, settings.OriginLongitude + 0.05);
    add("West", settings.OriginLatitude, settings.OriginLongitude - 0.05);
    add("Far", 0, 0);
    sources.MapItems = &list;
    // Both markers lie the same distance away, inside the radius; the one at 0, 0 is far outside.
    const double edge = places::GreatCircleDistance(DistanceUnits::Kilometres, settings.OriginLatitude,
                                                    settings.OriginLongitude, settings.OriginLatitude,
                                                    settings.OriginLongitude + 0.05);
    ASSERT_LT(edge, 10);
    const std::vector<TNearbyRow> rows = Build();
    ASSERT_EQ(rows.size(), 2u);
    // Equal distances sort by bearing: west (negative) before east.
    EXPECT_EQ(rows[0].Name, "West");
    EXPECT_EQ(rows[1].Name, "East");
    EXPECT_EQ(rows[1].Place, "East place");
    EXPECT_EQ(rows[1].Date, "1900");
    EXPECT_EQ(rows[1].EventType, "");
}

TEST_F(NearbyReport, AnOriginAtZeroZeroGivesNothingAndUntickedSourcesAreLeftOut)
{
    places::TPersonalPlaceList dictionary;
    dictionary.Add("Here", "", settings.OriginLatitude, settings.OriginLongitude);
    dictionary.Add("Null Island", "", 0, 0);
    sources.PersonalPlaces = &dictionary;
    sources.PlaceDB = &Gazetteer();
    // With IncludePlaces off, neither the dictionary nor the gazetteer contributes, so even Here
    // at the origin is absent.
    settings.IncludePlaces = false;
    EXPECT_TRUE(Build().empty());
    settings.IncludePlaces = true;
    // An origin at exactly 0, 0 gives no rows, even for Null Island at distance 0.
    settings.OriginLatitude = settings.OriginLongitude = 0;
    EXPECT_TRUE(Build().empty());
}

TEST(NearbyReportColumns, NameEventTypeAndDateFollowTheChoices)
{
    struct Case {
        bool genealogy, markers;
        TNearbyColumns expected;
    };
    // The name and date columns appear when genealogy or markers are included. The event type
    // column appears only with genealogy.
    const Case cases[] = {
        {true, true, {true, true, true}},
        {true, false, {true, true, true}},
        {false, true, {true, false, true}},
        {false, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        TNearbyReportSettings settings;
        settings.IncludeGenealogy = c.genealogy;
        settings.IncludePlaceMarkers = c.markers;
        const TNearbyColumns columns = NearbyReportColumns(settings);
        SCOPED_TRACE(std::to_string(c.genealogy) + std::to_string(c.markers));
        EXPECT_EQ(columns.Name, c.expected.Name);
        EXPECT_EQ(columns.EventType, c.expected.EventType);
        EXPECT_EQ(columns.Date, c.expected.Date);
    }
}

// --- distance texts ----------------------------------------------------------------------------

TEST(DistanceTexts, TwoDecimalsTheUnitAndThePluralUnlessExactlyOne)
{
    // Exactly 1 takes the singular. 1.004 prints as 1.00 but stays plural, because the choice
    // follows the value and not the printed text.
    EXPECT_EQ(DistanceText(1, DistanceUnits::Miles), "1.00 mile");
    EXPECT_EQ(DistanceText(1.004, DistanceUnits::Miles), "1.00 miles");
    EXPECT_EQ(DistanceText(0, DistanceUnits::Miles), "0.00 miles");
    // The value is rounded to two decimals, and kilometres are spelled "kilometers".
    EXPECT_EQ(DistanceText(12.345678, DistanceUnits::Kilometres), "12.35 kilometers");
    EXPECT_EQ(DistanceText(1, DistanceUnits::Kilometres), "1.00 kilometer");
    EXPECT_EQ(DistanceText(3.1, DistanceUnits::NauticalMiles), "3.10 nautical miles");
    // ReportDistanceText keeps one decimal and adds no unit.
    EXPECT_EQ(ReportDistanceText(12.34), "12.3");
    EXPECT_EQ(ReportDistanceText(0), "0.0");
    EXPECT_EQ(DistanceUnitsPlural(DistanceUnits::Miles), "miles");
    EXPECT_EQ(DistanceUnitsPlural(DistanceUnits::Kilometres), "kilometers");
    EXPECT_EQ(DistanceUnitsPlural(DistanceUnits::NauticalMiles), "nautical miles");
}

}  // namespace
}  // namespace orvane::atlas
