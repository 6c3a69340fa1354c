#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::places {

// The pieces of `text` between separators, each trimmed of blanks and control characters.
// An empty piece between two separators or before a leading one is kept; nothing follows a
// trailing separator; an empty text gives no piece.
std::vector<std::string> SplitText(std::string_view text, char separator);

// The normalised form of one comma-separated part of a place description, as the gazetteer's
// word index holds it: upper-case ASCII words separated by single blanks, accents taken off the
// letters (those of Latin-1 by their own table, the others by FoldBeyondLatin1), text in
// parentheses removed, abbreviations written out (ST → SAINT, N → NORTH) and noise words dropped
// (a leading "near", a trailing "county"). Characters without a plain form, such as digits,
// punctuation and letters of other scripts, are dropped. The gazetteer's
// writer and its searches both call this, so they always agree.
std::string NormalizePlaceText(std::string_view text);

// The letters of a text in upper case without their accents, each as NormalizePlaceText writes
// it ("Łódź" is "LODZ", "Straße" is "STRABE"), with nothing made of words: no abbreviation is
// written out and no word dropped.
std::string PlainLetters(std::string_view text);

}  // namespace orvane::places
