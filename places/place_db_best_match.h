#pragma once

// How the gazetteer's name search (TPlaceDB::Search) chooses its best match among the places it
// has scored. A place stands out by its score, then by the quality that the levels the text
// left out cost it; where neither tells places apart, the program's own tie-breaks choose among
// the places of one country, as a reader of the text would:
//
// - A town and a division that holds it, that lies at its point, or that a later part names as
//   what holds it, are one answer: the town ("Leeds" and "City and Borough of Leeds",
//   "Manchester" and "Lancashire" of "Manchester, Lancashire, England"), unless the text writes
//   that part as a division ("Uppsala län"). A place the text names before another is that one.
// - A place whose own name is the text beats one whose longer name only begins with it, unless
//   the longer one has more people ("Offenbach" is Offenbach am Main, not Offenbach an der
//   Queich).
// - A city beats the first-level division of its name when the text names only the country
//   above them ("Buenos Aires, Argentina").
// - A country or first-level division named letter for letter beats a town abroad named so only
//   once letters are folded ("Canada" and "Cañada").
// - Among namesakes of one country, one with ten times the people of each other; a city beside
//   divisions of its name; among places of the best quality, the one populated place beside
//   divisions; else the one place of the best quality ("Ross, Ohio, USA" is Ross County, which
//   scores better than the village, though the text may mean the village: TMatchChoice says so).

#include <cstddef>
#include <span>
#include <vector>

#include "places/place_db_results.h"

namespace orvane::places {

// One place the search may answer with, and what the choice needs to know of it.
struct TMatchCandidate {
    TPlaceDBSearchResult* Result = nullptr;
    std::size_t Part = 0;     // the part of the text whose hit found it
    bool OwnName = false;     // its own name (a division's without its word) is what that part says
    bool LongerName = false;  // its own name begins with what that part says and goes on
    bool StandsForTwo = false;  // a namesake of its full name elsewhere was dropped for it
};

// What the choice needs to know of the text.
struct TMatchText {
    std::size_t Parts = 0;
    std::vector<bool> NamesDivision;  // per part: written as a division ("Story Co.", "Skåne län")
};

struct TMatchChoice {
    TPlaceDBSearchResult* Result = nullptr;  // null when none stands out
    // The division chosen by its better quality over a town of its name in its country that the
    // quality does not clearly part from it ("Ross, Ohio, USA": Ross County or the village): the
    // text may mean either.
    bool OverTown = false;
};

// The best match among `candidates`, which come in the order of the results' scores.
TMatchChoice ChooseBestMatch(std::span<const TMatchCandidate> candidates, const TMatchText& text);

}  // namespace orvane::places
