#pragma once

// Label templates: the text of every line a marker symbol shows is made from its set's template,
// in which fields in square brackets are filled in from an event or a place marker:
//
//   Born [Date] in [Short Place]   ->   Born 5 Mar 1850 in Leeds
//
// Field names are read in upper case with blanks dropped ([Short Place] is [SHORTPLACE]). A
// field that does not apply to the item, or that is unknown, shows its name ([Foo bar] gives
// FOOBAR); a field still open at the end of the template is dropped; "]" outside a field is
// plain text.
//
// Events: DATE, YEAR, FACTTYPE, EVENT, EVENTTYPE, SENTENCE, NAME, REVERSENAME, GIVEN, SURNAME,
// PLACE, SHORTPLACE, GEOCODEDPLACE, SHORTGEOCODEDPLACE, LATITUDE, LONGITUDE. Place markers: DATE,
// YEAR, LABEL, PLACE, SHORTPLACE, LATITUDE, LONGITUDE. Coordinates are written in the user's
// formats (MarkerPreferences) with the program's decimal separator.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {
class TGenEvent;
}

namespace orvane::atlas {

class TPlaceMarker;

// A template read once and expanded for many items (a marker set's rebuild).
class TLabelTemplate {
public:
    explicit TLabelTemplate(std::string_view text);

    std::string Expand(const genealogy::TGenEvent& event) const;
    std::string Expand(const TPlaceMarker& marker) const;
    // Whether an event's expansion depends on nothing but its place (as "[Short Place]" does):
    // then every event at one place has the same line.
    bool DependsOnlyOnPlace() const;

    enum class Field {
        Date,
        Year,
        FactType,
        Event,
        EventType,
        Sentence,
        Name,
        ReverseName,
        Given,
        Surname,
        Place,
        ShortPlace,
        GeocodedPlace,
        ShortGeocodedPlace,
        Latitude,
        Longitude,
        Label,
        Unknown,
    };

private:
    // Plain text, or a field with its upper-cased, blank-free name.
    struct Piece {
        std::string Text;
        Field Kind = Field::Unknown;
        bool IsField = false;
    };

    template <class Item>
    std::string ExpandWith(const Item& item) const;

    std::vector<Piece> pieces_;
};

std::string ExpandLabelTemplate(std::string_view text, const genealogy::TGenEvent& event);
std::string ExpandLabelTemplate(std::string_view text, const TPlaceMarker& marker);

}  // namespace orvane::atlas
