/*
 * Checks that ReadGedcomCoordinates turns GEDCOM latitude and longitude texts into signed degrees,
 * or into no position, by running a table of text pairs through it and comparing both axes.
 */
#include "genealogy/gedcom/gedcom_coordinates.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane::genealogy {
namespace {

TEST(GedcomCoordinates, ReadTheFormsFilesWrite)
{
    struct Case {
        const char* latitude;
        const char* longitude;
        // Empty when the pair must give no position; otherwise the degrees, with south and west
        // negative, as in W0.1278 giving -0.1278.
        std::optional<TGedcomCoordinates> expected;
    };
    const Case cases[] = {
        {"N51.5074", "W0.1278", TGedcomCoordinates{51.5074, -0.1278}},
        {"S33.8688", "E151.2093", TGedcomCoordinates{-33.8688, 151.2093}},
        {"n18.150944", "e168.150944", TGedcomCoordinates{18.150944, 168.150944}},
        {" N 45 ", " W 75.5 ", TGedcomCoordinates{45, -75.5}},
        {"51.5N", "0.12W", TGedcomCoordinates{51.5, -0.12}},
        {"-12.5", "+130", TGedcomCoordinates{-12.5, 130}},
        {"N41,9028", "E12,4964", TGedcomCoordinates{41.9028, 12.4964}},
        {"N90", "W180", TGedcomCoordinates{90, -180}},
        {"N90.0001", "E0", std::nullopt},  // beyond the pole
        {"N10", "E180.5", std::nullopt},
        {"", "E2", std::nullopt},          // one axis missing
        {"N10", "", std::nullopt},
        {"N0", "E0", std::nullopt},        // the point 0, 0 counts as no position
        {"N-10", "E2", std::nullopt},      // a letter and a sign
        {"Nx", "E2", std::nullopt},
        {"N51 30 00", "W0 7 0", std::nullopt},  // degrees, minutes and seconds are not read
        {"Ninf", "E2", std::nullopt},
        {"Nnan", "E2", std::nullopt},
        {"1e999", "E2", std::nullopt},
        {"E10", "N10", std::nullopt},      // the axes swapped
    };
    for (const Case& c : cases) {
        // Names the pair in every failure message, for example "N51.5074 / W0.1278".
        SCOPED_TRACE(std::string(c.latitude) + " / " + c.longitude);
        const auto read = ReadGedcomCoordinates(c.latitude, c.longitude);
        // ASSERT rather than EXPECT, so a case whose presence differs ends the test before
        // expected is dereferenced below.
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            // Compares within a few units in the last place, so a text read digit by digit may
            // still match its literal.
            EXPECT_DOUBLE_EQ(read->Latitude, c.expected->Latitude);
            EXPECT_DOUBLE_EQ(read->Longitude, c.expected->Longitude);
        }
    }
}

}  // namespace
}  // namespace orvane::genealogy
