#pragma once

// The words that say what kind of division a place name is ("Story County", "County Cork",
// "Taiyuan Shi", "Powiat krakowski"). People write a division with or without them, and a text
// written with one names the division rather than a town of the same name; the gazetteer's
// builder and its search both ask here, so they agree.

#include <string>
#include <string_view>

namespace orvane::places {

// The name without a leading or trailing division word, in any of the languages of the
// GeoNames data ("Kodiak Island" of "Kodiak Island Borough"); empty when it has none.
std::string WithoutDivisionWord(std::string_view name);

// Whether a part of a place text ends in one of the words genealogists add to a division they
// mean: County, Co., Parish or Borough, in any case ("Story Co.", "ORLEANS PARISH").
bool EndsWithDivisionWord(std::string_view text);

}  // namespace orvane::places
