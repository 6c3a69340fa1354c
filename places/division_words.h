#pragma once

// The words that say what kind of division a place name is ("Story County", "County Cork",
// "Taiyuan Shi", "Powiat krakowski"). People write a division with or without them, and a text
// written with one names the division rather than a town of the same name; the gazetteer's
// builder and its search both ask here, so they agree.
//
// And the words that say a part of a place text names a building or site inside a place rather
// than the place ("St. Mary's Hosp.", "3 Belgrave Sq.", "Barnwell Church"): a town found through
// one word of such a part is only named like the building.

#include <string>
#include <string_view>

namespace orvane::places {

// The name without a leading or trailing division word, in any of the languages of the
// GeoNames data ("Kodiak Island" of "Kodiak Island Borough"); empty when it has none.
std::string WithoutDivisionWord(std::string_view name);

// Whether a part of a place text ends in one of the words genealogists add to a division they
// mean: County, Co., Parish or Borough, in any case ("Story Co.", "ORLEANS PARISH").
bool EndsWithDivisionWord(std::string_view text);

// The part of a place text without the word its country puts before or after the name of a
// division, as people write it there ("Skåne län", "woj. śląskie", "powiat rybnicki",
// "Landkreis Offenbach", "Kanton Bern", "Jihomoravský kraj"); empty when it has none. The name
// left names the division, in its own language ("Skåne", "śląskie"). "County" and its kin are
// not among these words: normalising drops them already.
std::string WithoutOwnDivisionWord(std::string_view part);

// Whether a word of a normalised part (NormalizePlaceText) names a kind of building or site:
// hospital, church, chapel, palace, castle, house, hall, square, street, suite, room, cemetery,
// farm and their kin, written out or abbreviated ("HOSP", "SQ"), in English and the languages
// of western Europe whose letters the normaliser keeps ("KIRCHE", "CIMETIERE", "IGLESIA").
bool IsBuildingWord(std::string_view word);

// What one comma-separated part of a place text says besides names.
struct TPlacePartBuilding {
    bool NamesBuilding = false;  // it holds a building word or begins with a house number
    bool OnlyBuilding = false;   // it holds nothing else ("Palace" of "Buckingham, Palace")
};

// `written` is the part as written, `normalised` its NormalizePlaceText form. A trailing "St."
// of a part of several words is a street ("High St."), though normalising makes it SAINT.
TPlacePartBuilding ClassifyPlacePart(std::string_view written, std::string_view normalised);

}  // namespace orvane::places
