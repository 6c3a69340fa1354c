/*
 * Tests how label templates expand against a genealogy event or a place marker. The fixture fixes
 * the decimal point, the day-month date order and decimal signed coordinates. It then builds a
 * small family whose events cover a full date, a date range, missing dates, a missing place,
 * missing spouses and a missing person. The cases trace how field names are matched, which fields
 * each source fills and what bracket text yields when it is malformed, unknown or has no data
 * behind it.
 */
#include "atlas/core/markers/label_template.h"

#include <gtest/gtest.h>

#include <functional>

#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/core/tests/family_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;
using testing_support::Between;
using testing_support::Day;
using testing_support::FamilyFixture;

// Decimal coordinates with a sign give texts like "-1.5491000", with seven decimals.
constexpr TMarkerPreferences kDecimalSigned{false, places::CoordinateStringFormat::Decimal,
                                            places::CoordinateDirectionFormat::Sign};

class LabelTemplates : public ::testing::Test {
protected:
    LabelTemplates()
    {
        john = family.Person("John William", "Smith", TGenSex::Male);
        mary = family.Person("Mary", "Jones", TGenSex::Female);
        leeds = family.Place("Leeds, Yorkshire, England", 53.7996, -1.5491);
        // The typed and standardized names differ, so [Place] and [Geocoded Place] can be told
        // apart.
        leeds->Standardized = "Leeds, West Yorkshire, England";
        birth = family.Birth(john, Day(1850, 3, 5), leeds);
        TGenFamily* both = family.Family(john, mary);
        // The marriage has a date range but no place, so every place field expands to nothing.
        marriage = family.Event(both, "Marriage", Between(1850, 1855), nullptr);
        // A family with only a wife, and below it one whose husband has empty names: neither
        // [Name] gets a "/".
        TGenFamily* widow = family.Family(nullptr, mary);
        widowed = family.Event(widow, "Residence", TFlexDate{}, leeds);
        TGenIndiv* nameless = family.Person("", "");
        TGenFamily* husbandOnly = family.Family(nameless, mary);
        unnamedHusband = family.Event(husbandOnly, "Census", TFlexDate{}, nullptr);
        // An event with no person, whose name fields come out as capitalised field names.
        orphan = family.Event(static_cast<TGenIndiv*>(nullptr), "Note", TFlexDate{}, nullptr);
    }

    // Declared before the family, so these settings are in force while the events are built and
    // while every case expands.
    ScopedLocaleFormats formats{{'.', DateOrder::DayMonth}};
    testing_support::ScopedPreferences preferences{kDecimalSigned};
    FamilyFixture family;
    TGenIndiv* john;
    TGenIndiv* mary;
    TGenPlace* leeds;
    TGenEvent* birth;
    TGenEvent* marriage;
    TGenEvent* widowed;
    TGenEvent* unnamedHusband;
    TGenEvent* orphan;
};

TEST_F(LabelTemplates, EventFields)
{
    struct Case {
        const char* text;
        std::function<const TGenEvent&()> event;
        const char* expected;
    };
    const auto b = [this]() -> const TGenEvent& { return *birth; };
    const auto m = [this]() -> const TGenEvent& { return *marriage; };
    const auto w = [this]() -> const TGenEvent& { return *widowed; };
    const auto u = [this]() -> const TGenEvent& { return *unnamedHusband; };
    const auto o = [this]() -> const TGenEvent& { return *orphan; };
    // Dates before the common era, a range across them and a year-40 date without month or day
    // test how years are written.
    const TGenEvent* ides = family.Event(john, "Death", Day(-44, 3, 15), nullptr);
    TFlexDate yearsBefore = Between(-100, -44);
    const TGenEvent* span = family.Event(john, "Residence", yearsBefore, nullptr);
    const TGenEvent* fortieth = family.Event(john, "Census", Day(40, 0, 0), nullptr);
    const auto bc = [ides]() -> const TGenEvent& { return *ides; };
    const auto bcRange = [span]() -> const TGenEvent& { return *span; };
    const auto early = [fortieth]() -> const TGenEvent& { return *fortieth; };
    // Field names ignore case and spaces, and [Short Place] keeps the text before the first comma.
    // Year 40 takes "AD" while 1850 takes nothing. Unknown fields come out as their names in
    // capitals without spaces. A stray "]" stays as it is, and an unclosed "[c" is dropped. In
    // "[x[y]z" the field runs from the first "[" to the "]", giving "X[Y" and then "z".
    const Case cases[] = {
        {"Born [Date] in [Short Place]", b, "Born 5 Mar 1850 in Leeds"},
        {"[SHORTPLACE]|[short place]|[s h o r t p l a c e]", b, "Leeds|Leeds|Leeds"},
        {"[Place]", b, "Leeds, Yorkshire, England"},
        {"[Geocoded Place] / [Short Geocoded Place]", b, "Leeds, West Yorkshire, England / Leeds"},
        {"[Year]", b, "1850"},
        {"[Year]", m, "1850-1855"},
        {"[Year]", w, ""},
        {"[Year] [Date]", bc, "44 BC 15 Mar 44 BC"},
        {"[Year]", bcRange, "100 BC-44 BC"},
        {"[Year]", early, "40 AD"},
        {"[Fact Type],[Event],[EventType]", b, "Birth,Birth,Birth"},
        {"[Sentence]", b, "Birth"},  // no name procedure: the plain template is "[Event]"
        {"[Name]|[Reverse Name]|[Given]|[Surname]", b, "John William Smith|Smith, John William|John William|Smith"},
        {"[Name]", m, "John William Smith/Mary Jones"},
        {"[Surname]", m, "Smith/Jones"},
        {"[Name]", w, "Mary Jones"},                      // only a wife: no "/"
        {"[Name]", u, "Mary Jones"},                      // a husband without a name: no "/"
        {"[Name] [Given] [Surname] [ReverseName]", o, "NAME GIVEN SURNAME REVERSENAME"},
        {"[Latitude] [Longitude]", b, "53.7996000 -1.5491000"},
        {"[Place][Short Place][Latitude][Geocoded Place]", m, ""},  // no place: empty
        {"[Label] [Foo bar]", b, "LABEL FOOBAR"},
        {"a]b[c", b, "a]b"},
        {"[x[y]z", b, "X[Yz"},
        {"no fields", b, "no fields"},
        {"", b, ""},
        {"[]", b, ""},
    };
    // Each case calls its lambda, so the event is read only when it is expanded.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandLabelTemplate(c.text, c.event()), c.expected) << c.text;
}

// A template of the place alone gives one line for every event at the place, which a rebuild
// then makes once; any field of the event itself makes each line its own.
TEST_F(LabelTemplates, KnowWhetherTheyDependOnThePlaceAlone)
{
    struct Case {
        const char* text;
        bool placeAlone;
    };
    // Place, coordinate and geocoded fields, unknown fields and plain text keep a template
    // place-only. Any field of the event, such as a year, date, name, type or sentence, makes it
    // false.
    const Case cases[] = {
        {"[Short Place]", true},
        {"", true},
        {"At [Place] ([Latitude], [Longitude]) [Geocoded Place] [Short Geocoded Place]", true},
        {"[Label] [Foo] plain ]", true},
        {"[Short Place] [Year]", false},
        {"[Date]", false},
        {"[Name] in [Place]", false},
        {"[Event]", false},
        {"[Sentence]", false},
        {"[Surname]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLabelTemplate(c.text).DependsOnlyOnPlace(), c.placeAlone) << c.text;
}

TEST_F(LabelTemplates, PlaceMarkerFields)
{
    TPlaceMarker marker;
    marker.Label = "Grandfather's farm";
    marker.Name = "Hebden Bridge, Yorkshire";
    marker.Date = Between(1850, 1855);
    marker.SetLatitude(53.7422);
    marker.SetLongitude(-2.0134);
    struct Case {
        const char* text;
        const char* expected;
    };
    // A marker fills Label, place, date and coordinate fields. Fields that only an event has come
    // out as capitalised names, and a date range's [Date] reads "Bet. 1850 and 1855".
    const Case cases[] = {
        {"[Label] [Longitude]", "Grandfather's farm -2.0134000"},
        {"[Place] / [Short Place]", "Hebden Bridge, Yorkshire / Hebden Bridge"},
        {"[Year] [Date]", "1850-1855 Bet. 1850 and 1855"},
        {"[Latitude]", "53.7422000"},
        {"[Name] [Event] [Sentence] [Geocoded Place]", "NAME EVENT SENTENCE GEOCODEDPLACE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandLabelTemplate(c.text, marker), c.expected) << c.text;
}

TEST_F(LabelTemplates, CoordinatesFollowThePreferredFormatsAndSeparator)
{
    TPlaceMarker marker;
    marker.SetLatitude(-33.5);
    {
        testing_support::ScopedPreferences compass{{false, places::CoordinateStringFormat::Decimal,
                                         places::CoordinateDirectionFormat::Compass}};
        ScopedLocaleFormats comma{{',', DateOrder::DayMonth}};
        // Compass direction drops the sign and appends S, and the comma separator replaces the
        // point.
        EXPECT_EQ(ExpandLabelTemplate("[Latitude]", marker), "33,5000000 S");
    }
    testing_support::ScopedPreferences dms{{false, places::CoordinateStringFormat::DegreesMinutesSeconds,
                                 places::CoordinateDirectionFormat::Compass}};
    // Compared with LatitudeToStr's own output rather than a literal, using the '.' separator that
    // the fixture restores after the block.
    EXPECT_EQ(ExpandLabelTemplate("[Latitude]", marker),
              places::LatitudeToStr(places::CoordinateStringFormat::DegreesMinutesSeconds,
                                    places::CoordinateDirectionFormat::Compass, -33.5, '.'));
}

}  // namespace
}  // namespace orvane::atlas
