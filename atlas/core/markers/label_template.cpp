/*
 * Parses a label template once into pieces of plain text and bracketed fields, then expands those
 * pieces for a genealogy event or a place marker. The constructor splits the text. ExpandWith
 * walks the pieces, copies plain text as it is, and asks the FieldValue overload that matches the
 * item's type for each field, writing the field's own name when that overload gives no value.
 * DependsOnlyOnPlace checks the same pieces without any item.
 */
#include "atlas/core/markers/label_template.h"

#include <algorithm>

#include <array>
#include <optional>
#include <utility>

#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/util/locale_formats.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {
namespace {

using genealogy::TGenEvent;
using genealogy::TGenFamily;
using genealogy::TGenIndiv;
using genealogy::TGenPlace;
using Field = TLabelTemplate::Field;

// Maps an upper-cased, blank-free field name to its Field; every name occurs once, so the first
// match FieldNamed finds is the only one.
constexpr std::array<std::pair<std::string_view, Field>, 17> kFields{{
    {"DATE", Field::Date},
    {"YEAR", Field::Year},
    {"FACTTYPE", Field::FactType},
    {"EVENT", Field::Event},
    {"EVENTTYPE", Field::EventType},
    {"SENTENCE", Field::Sentence},
    {"NAME", Field::Name},
    {"REVERSENAME", Field::ReverseName},
    {"GIVEN", Field::Given},
    {"SURNAME", Field::Surname},
    {"PLACE", Field::Place},
    {"SHORTPLACE", Field::ShortPlace},
    {"GEOCODEDPLACE", Field::GeocodedPlace},
    {"SHORTGEOCODEDPLACE", Field::ShortGeocodedPlace},
    {"LATITUDE", Field::Latitude},
    {"LONGITUDE", Field::Longitude},
    {"LABEL", Field::Label},
}};

Field FieldNamed(std::string_view name)
{
    for (const auto& [text, field] : kFields)
        if (text == name)
            return field;
    return Field::Unknown;
}

// Only the letters a to z change; every other byte, including each byte of a multi-byte character,
// is kept as it is.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text up to its first comma; all of it without one.
std::string UpToComma(const std::string& text) { return text.substr(0, text.find(',')); }

// "1850", "1850-1855", "44 BC", "100 BC-44 BC"; empty without a year.
std::string YearText(const genealogy::TFlexDate& date)
{
    // A date with no first year gives empty text even when its second part has a year; for
    // example, years 1850 and 1855 give "1850-1855".
    if (date.Date1.Year == 0)
        return {};
    std::string text = genealogy::FlexYearToStr(date.Date1.Year);
    if (date.Date2.Year != 0)
        text += '-' + genealogy::FlexYearToStr(date.Date2.Year);
    return text;
}

std::string DateText(const genealogy::TFlexDate& date) { return genealogy::FlexDateToStr(date, false, false); }

std::string CoordinateText(bool latitude, double degrees)
{
    // The preferences are fetched at every call, so each coordinate is written in the formats that
    // are current at that moment.
    const TMarkerPreferences preferences = MarkerPreferences();
    return places::LatLongToStr(latitude, preferences.LatLongStringFormat, preferences.LatLongDirectionFormat, degrees,
                                ProgramDecimalSeparator());
}

// A person field of an event's owner: the individual's, or the husband's and the wife's with
// "/" between them when the husband's is not empty; nothing for an owner of another kind.
template <class Of>
std::optional<std::string> PersonsText(const TGenEvent& event, Of of)
{
    // An individual's event takes that person's text alone. A family's event joins the two
    // spouses, so a husband "Smith" and a wife "Jones" give "Smith/Jones", and a missing or empty
    // husband gives "Jones" with no slash.
    if (const TGenIndiv* indiv = event.OwnerIndiv())
        return of(*indiv);
    const TGenFamily* family = event.OwnerFamily();
    // An event owned by neither an individual nor a family gives no value, so the field shows its
    // name.
    if (!family)
        return std::nullopt;
    std::string text = family->Husband ? of(*family->Husband) : std::string();
    if (family->Wife) {
        if (!text.empty())
            text += '/';
        text += of(*family->Wife);
    }
    return text;
}

// Label has no event value and Unknown matches no field, so both fall through to nothing and
// ExpandWith writes the field's name. The place fields give empty text when the event has no
// place, not the name.
std::optional<std::string> FieldValue(Field field, const TGenEvent& event)
{
    const TGenPlace* place = event.Place;
    switch (field) {
    case Field::Date: return DateText(event.Date);
    case Field::Year: return YearText(event.Date);
    case Field::FactType:
    case Field::Event:
    // FACTTYPE, EVENT and EVENTTYPE are three names for the same text.
    case Field::EventType: return event.GetTypeName();
    case Field::Sentence: return event.GetSentence();
    case Field::Name: return PersonsText(event, [](const TGenIndiv& person) { return person.GetFullName(); });
    case Field::ReverseName: return PersonsText(event, [](const TGenIndiv& person) { return person.GetReverseName(); });
    case Field::Given: return PersonsText(event, [](const TGenIndiv& person) { return person.GetGivenNames(); });
    case Field::Surname: return PersonsText(event, [](const TGenIndiv& person) { return person.GetSurnameText(); });
    case Field::Place: return place ? place->GetFullName() : std::string();
    case Field::ShortPlace: return place ? UpToComma(place->GetFullName()) : std::string();
    case Field::GeocodedPlace: return place ? place->Standardized : std::string();
    case Field::ShortGeocodedPlace: return place ? UpToComma(place->Standardized) : std::string();
    case Field::Latitude: return place ? CoordinateText(true, place->GetLatitude()) : std::string();
    case Field::Longitude: return place ? CoordinateText(false, place->GetLongitude()) : std::string();
    case Field::Label:
    case Field::Unknown: break;
    }
    return std::nullopt;
}

// Only seven fields have a value for a place marker; every other field, the person fields among
// them, gives nothing, so "[Name]" on a place marker shows NAME.
std::optional<std::string> FieldValue(Field field, const TPlaceMarker& marker)
{
    switch (field) {
    case Field::Date: return DateText(marker.Date);
    case Field::Year: return YearText(marker.Date);
    case Field::Label: return marker.Label;
    case Field::Place: return marker.Name;
    case Field::ShortPlace: return UpToComma(marker.Name);
    case Field::Latitude: return CoordinateText(true, marker.GetLatitude());
    case Field::Longitude: return CoordinateText(false, marker.GetLongitude());
    default: break;
    }
    return std::nullopt;
}

}  // namespace

// Text outside a field gathers in plain until a "[" appears. Inside a field, every character
// except "]" and blanks is upper-cased into name, so a second "[" becomes part of the name
// ("[a[b]" gives A[B). Plain text is pushed only when a field closes or at the end, so "a[x]b"
// gives "a", the field X, then "b". For a field left open, the text before its "[" is still kept,
// and only the name is dropped.
TLabelTemplate::TLabelTemplate(std::string_view text)
{
    bool inField = false;
    std::string plain;
    std::string name;
    for (const char c : text) {
        if (!inField) {
            if (c == '[') {
                inField = true;
                name.clear();
            } else {
                plain += c;
            }
        } else if (c == ']') {
            // The plain text before the field goes in first so that the order is kept, and
            // std::exchange empties plain for the next run of text.
            if (!plain.empty())
                pieces_.push_back({std::exchange(plain, {}), Field::Unknown, false});
            // The name is kept as Text so that a field with no value can show it, for example
            // FOOBAR for "[Foo bar]".
            pieces_.push_back({name, FieldNamed(name), true});
            inField = false;
        } else if (c != ' ') {
            name += UpperCase(c);
        }
    }
    if (!plain.empty())
        pieces_.push_back({plain, Field::Unknown, false});
}

// The FieldValue overload is chosen by Item's type, so the same loop serves events and place
// markers.
template <class Item>
std::string TLabelTemplate::ExpandWith(const Item& item) const
{
    std::string result;
    for (const Piece& piece : pieces_) {
        if (!piece.IsField) {
            result += piece.Text;
            continue;
        }
        std::optional<std::string> value = FieldValue(piece.Kind, item);
        // Only a missing value falls back to the name; a value that is an empty string adds
        // nothing.
        result += value ? *value : piece.Text;
    }
    return result;
}

std::string TLabelTemplate::Expand(const genealogy::TGenEvent& event) const { return ExpandWith(event); }

// "[Short Place], [Latitude]" gives true, while "[Date] [Place]" gives false. A template with no
// pieces at all gives true, because all_of of an empty range is true.
bool TLabelTemplate::DependsOnlyOnPlace() const
{
    return std::ranges::all_of(pieces_, [](const Piece& piece) {
        switch (piece.Kind) {
        case Field::Place:
        case Field::ShortPlace:
        case Field::GeocodedPlace:
        case Field::ShortGeocodedPlace:
        case Field::Latitude:
        case Field::Longitude:
        case Field::Label:    // no field of an event: shows its name
        case Field::Unknown:  // plain text, or a field shown by its name
            return true;
        default:
            return !piece.IsField;
        }
    });
}

std::string TLabelTemplate::Expand(const TPlaceMarker& marker) const { return ExpandWith(marker); }

// Parses the text again on every call; to expand many items, build one TLabelTemplate and call
// Expand on it for each.
std::string ExpandLabelTemplate(std::string_view text, const genealogy::TGenEvent& event)
{
    return TLabelTemplate(text).Expand(event);
}

std::string ExpandLabelTemplate(std::string_view text, const TPlaceMarker& marker)
{
    return TLabelTemplate(text).Expand(marker);
}

}  // namespace orvane::atlas
