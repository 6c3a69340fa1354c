#pragma once

// Plain Latin letters for the letters beyond Latin-1 that place names are written with: the
// Vietnamese, Romanian, Polish, Turkish, Czech and other letters with accents, hooks and strokes.
// Place texts and the gazetteer's keys both go through this, so a name written with its accents
// ("Đà Nẵng") and without them ("Da Nang") meet. Latin-1 letters are not folded here: place-text
// normalising keeps its own table for them.

#include <string>
#include <string_view>

namespace orvane::places {

// The characters above U+00FF replaced by their plain form: letters by their upper-case ASCII
// letters ("ẵ" → "A", "ș" → "S", "ł" → "L", "œ" → "OE", "ǆ" → "DZ"), spaces and dashes by a blank
// or a hyphen. Letters of other scripts and every other character beyond Latin-1 are dropped;
// characters up to U+00FF are kept as they are.
std::u32string FoldBeyondLatin1(std::u32string_view text);

}  // namespace orvane::places
