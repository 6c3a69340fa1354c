/*
 * Decides whether a place text only says there is no place. The text is cut at commas, and
 * whatPartSays sorts each part as blank, a no-place phrase or sign, or anything else. A part of
 * the last kind makes the whole text name a place.
 */
#include "places/no_place_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "places/letter_fold.h"
#include "places/place_text.h"

namespace orvane::places {

namespace {

// As WrittenWords gives them, joined by one blank: "n/a" is "n a".
constexpr std::u32string_view kNoPlaceWords[] = {
    U"none", U"unknown", U"unk", U"not known", U"n a", U"keine",
    U"unbekannt", U"inconnu", U"inconnue", U"desconocido", U"desconocida", U"desconhecido", U"desconhecida",
    U"sconosciuto", U"sconosciuta", U"okänd", U"okänt", U"ukjent", U"ukendt", U"nieznane", U"nieznany",
    U"nieznana", U"onbekend",
};

// Nothing is a blank part, which neither names a place nor says there is none.
enum class PartSays { Nothing, NoPlace, Place };

PartSays whatPartSays(std::string_view part)
{
    // Every byte up to the space counts as blank, control characters included; UTF-8 sequence
    // bytes lie above it.
    const bool blank = std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (blank)
        return PartSays::Nothing;
    const std::vector<std::u32string> words = WrittenWords(part);
    if (words.empty())
        return PartSays::NoPlace;  // signs only: "?", "-", "--", "…"
    // Words are joined with single blanks so that phrases of several words, such as "not known",
    // compare as a whole against the list.
    std::u32string joined;
    for (const std::u32string& word : words)
        joined += (joined.empty() ? U"" : U" ") + word;
    const bool noPlace = std::find(std::begin(kNoPlaceWords), std::end(kNoPlaceWords), joined) != std::end(kNoPlaceWords);
    return noPlace ? PartSays::NoPlace : PartSays::Place;
}

}  // namespace

bool SaysNoPlace(std::string_view text)
{
    // Starts false, so a text with no parts, or with blank parts only, names a place.
    bool noPlace = false;
    for (const std::string& part : SplitText(text, ',')) {
        switch (whatPartSays(part)) {
        case PartSays::Place:
            // The first part that names something settles it: in "unknown, Ohio" the second part
            // returns false.
            return false;
        case PartSays::NoPlace:
            noPlace = true;
            break;
        case PartSays::Nothing:
            break;
        }
    }
    return noPlace;
}

}  // namespace orvane::places
