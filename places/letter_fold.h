#pragma once

// Plain Latin letters for the letters beyond Latin-1 that place names are written with: the
// Vietnamese, Romanian, Polish, Turkish, Czech and other letters with accents, hooks and strokes.
// Place texts and the gazetteer's keys both go through this, so a name written with its accents
// ("Đà Nẵng") and without them ("Da Nang") meet. Latin-1 letters are not folded here: place-text
// normalising keeps its own table for them.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::places {

// The characters above U+00FF replaced by their plain form: letters by their upper-case ASCII
// letters ("ẵ" → "A", "ș" → "S", "ł" → "L", "œ" → "OE", "ǆ" → "DZ"), spaces and dashes by a blank
// or a hyphen. Letters of other scripts and every other character beyond Latin-1 are dropped;
// characters up to U+00FF are kept as they are.
std::u32string FoldBeyondLatin1(std::u32string_view text);

// The words of a text as written, in lower case with their accents kept ("Skåne LÄN" gives
// "skåne" and "län"): letters, marks and digits make words, anything else separates them.
std::vector<std::u32string> WrittenWords(std::string_view text);

// Whether `written` meets `name` only once their letters are folded: each of its words is a word
// of the name with the accents or strokes taken off or put on ("Canada" and "Cañada", "Quebec"
// and "Québec"), and not each is written letter for letter as in the name. Text in parentheses
// in `written` does not count. A text that names the place otherwise (another of its names, a
// word left out) is not meant.
bool MeetsOnlyFolded(std::string_view written, std::string_view name);

}  // namespace orvane::places
