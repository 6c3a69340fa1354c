#pragma once

// The steps of the gazetteer's name search (TPlaceDB::Search): index lookups that yield
// weighted hits, and the merging of hit lists. They are exposed so that each can be checked on
// its own.

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane::places {

class TPlaceDB;

struct TPlaceDBWord {
    std::uint32_t Offset = 0;
    float Weight = 0.0f;
    float Quality = 0.0f;
    // The word group that found the place spans every word of its part (the name search sets
    // it; a single lookup cannot know).
    bool WholePart = false;
    // Found through the phonetic index only: the name sounds like the text but is not written so.
    bool Phonetic = false;
};

using TPlaceDBWordList = std::vector<TPlaceDBWord>;

// The places of the word-index entry equal to `word` (weight `weight`, quality 1), and with
// `allowPrefix` also those of the entries that begin with `word` and a blank, weighted by how
// much of their key the word covers.
TPlaceDBWordList FindWord(const TPlaceDB& db, std::string_view word, float weight, bool allowPrefix);

// The places of the phonetic-index entry equal to `key`, at 0.9 of `weight` and quality 0.9.
TPlaceDBWordList FindPhonetic(const TPlaceDB& db, std::string_view key, float weight);

// Both lists in offset order; a place in both keeps the larger weight and the larger quality,
// is found through its whole part when either says so, and through its sound alone only when
// both say so.
TPlaceDBWordList MergeWordLists(const TPlaceDBWordList& a, const TPlaceDBWordList& b);

}  // namespace orvane::places
