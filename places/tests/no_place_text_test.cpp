#include "places/no_place_text.h"

#include <gtest/gtest.h>

namespace orvane::places {
namespace {

TEST(NoPlaceText, TellsATextThatSaysThereIsNoPlace)
{
    for (const char* text :
         {"none", "None", "NONE", "- none -", "(unknown)", "[Unknown]", "<unknown>", " unknown ", "Unknown.", "?", "??",
          "-", "---", "?-?", "n/a", "N/A", "N.A.", "unk.", "Not known", "unbekannt", "Unbekannt", "- keine -",
          "inconnu", "Inconnue", "desconocido", "desconhecido", "sconosciuto", "okänd", "OKÄND", "ukjent", "ukendt",
          "nieznane", "Nieznany", "onbekend", "?, ?", "unknown, , unknown", "Unknown,"})
        EXPECT_TRUE(SaysNoPlace(text)) << text;
    // A name beside it, a name that only begins like it, or nothing at all.
    for (const char* text : {"", "   ", ",", "Unknown, Ohio", "None, Torino, Italy", "Nonesuch", "Unknown Creek",
                             "NA", "Na", "Canada", "123", "? Springfield"})
        EXPECT_FALSE(SaysNoPlace(text)) << text;
}

}  // namespace
}  // namespace orvane::places
