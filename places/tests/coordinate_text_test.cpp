/*
 * Checks reading and writing of coordinate text against tables of cases. StrToLatLong is run with
 * a decimal separator and an axis, and each case gives either the expected degrees or an error; a
 * separate test shows that only StrToLatitude and StrToLongitude apply the range limits.
 * LatLongToStr is checked against exact strings for each pair of string and direction formats. A
 * final loop writes longitudes and latitudes in every format and requires each text to read back
 * within the precision it was written with.
 */
#include "places/coordinate_text.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <cmath>
#include <limits>

namespace orvane::places {
namespace {

// These name the isLatitude argument that StrToLatLong and LatLongToStr take.
constexpr bool kLatitude = true;
constexpr bool kLongitude = false;

struct ReadCase {
    char separator;
    std::string_view text;
    bool isLatitude;
    // An empty optional means StrToLatLong must also return nothing.
    std::optional<double> value;  // nothing: the text is an error
};

// GoogleTest calls this to describe a failing parameter, so the separator and axis show next to
// the text.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " with '" << c.separator << "' as a "
        << (c.isLatitude ? "latitude" : "longitude");
}

class ReadingCoordinates : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingCoordinates, UnderstandTheWaysPeopleTypeThem)
{
    const ReadCase& c = GetParam();
    const auto value = StrToLatLong(c.text, c.isLatitude, c.separator);
    // ASSERT rather than EXPECT, so a parse that unexpectedly fails never reaches the dereference
    // below.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_NEAR(*value, *c.value, 1e-12) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingCoordinates,
    testing::Values(
        ReadCase{'.', "51 30 26.46 N", kLatitude, 51.50735}, ReadCase{',', "51 30 26,46 N", kLatitude, 51.50735},
        ReadCase{'.', "51\xC2\xB0" "30'26.46\" S", kLatitude, -51.50735},
        ReadCase{',', "51\xC2\xB0" "30'26,46\" S", kLatitude, -51.50735},
        // The hemisphere letter right after a sign, or before the number; the degree sign or º,
        // ' or ′ or ’, " or ″ or ”, with or without blanks.
        ReadCase{'.', "51\xC2\xB0" "30'26.46\"S", kLatitude, -51.50735},
        ReadCase{'.', "51\xC2\xB0" "30'N", kLatitude, 51.5}, ReadCase{'.', "51\xC2\xB0" "30'n", kLatitude, 51.5},
        ReadCase{'.', "N51\xC2\xB0" "30'", kLatitude, 51.5}, ReadCase{'.', "51 \xC2\xB0 30 ' N", kLatitude, 51.5},
        ReadCase{'.', "48\xC2\xB0" "12'30\"N", kLatitude, 48 + 12.5 / 60},
        ReadCase{'.', "48\xC2\xB0" "12\xE2\x80\xB2" "30\xE2\x80\xB3N", kLatitude, 48 + 12.5 / 60},
        ReadCase{'.', "48\xC2\xB0" "12\xE2\x80\x99" "30\xE2\x80\x9DN", kLatitude, 48 + 12.5 / 60},
        ReadCase{'.', "48\xC2\xB0" "12'30''N", kLatitude, 48 + 12.5 / 60},
        ReadCase{'.', "48\xC2\xB0" "12\xE2\x80\xB2" "30\xE2\x80\xB2\xE2\x80\xB2N", kLatitude, 48 + 12.5 / 60},
        ReadCase{'.', "33\xC2\xB0" "52\xE2\x80\xB2S", kLatitude, -(33 + 52.0 / 60)},
        ReadCase{'.', "S33\xC2\xB0" "52\xE2\x80\xB2", kLatitude, -(33 + 52.0 / 60)},
        ReadCase{'.', "33\xC2\xBA" "52'S", kLatitude, -(33 + 52.0 / 60)},
        ReadCase{'.', "33\xCB\x9A" "52'S", kLatitude, -(33 + 52.0 / 60)},
        ReadCase{'.', "51\xC2\xB0S", kLatitude, -51}, ReadCase{'.', "51\xC2\xB0" "30.5'N", kLatitude, 51 + 30.5 / 60},
        ReadCase{',', "51\xC2\xB0" "30,5'N", kLatitude, 51 + 30.5 / 60},
        ReadCase{'.', "151\xC2\xB0" "12\xE2\x80\xB2" "E", kLongitude, 151.2},
        ReadCase{'.', "0\xC2\xB0" "7'30\"W", kLongitude, -(7.5 / 60)},
        ReadCase{'.', "W0\xC2\xB0" "7'30\"", kLongitude, -(7.5 / 60)},
        // No-break spaces (as word processors put after a sign) are blanks.
        ReadCase{'.', "51\xC2\xB0\xC2\xA0" "30\xE2\x80\xB2\xC2\xA0N", kLatitude, 51.5},
        ReadCase{'.', "\xE2\x80\xAF" "0\xE2\x80\x89\xC2\xB0 7'W\xC2\xA0", kLongitude, -(7.0 / 60)},
        ReadCase{'.', "51.5\xE2\x80\x87", kLatitude, 51.5}, ReadCase{'.', "\xC2\xA0", kLatitude, 0.0},
        ReadCase{'.', "51\xC2\xB0'30", kLatitude, std::nullopt},  // two signs glued: no marker
        ReadCase{'.', "-0.1275", kLongitude, -0.1275}, ReadCase{',', "-0,1275", kLongitude, -0.1275},
        ReadCase{'.', "0.1275 W", kLongitude, -0.1275}, ReadCase{'.', "W 0.1275", kLongitude, -0.1275},
        ReadCase{',', "w 0,1275", kLongitude, -0.1275}, ReadCase{'.', "0.1275 S", kLongitude, 0.1275 / 3600},
        ReadCase{'.', "45 30", kLatitude, 45.5}, ReadCase{'.', "45 30 36", kLatitude, 45.51},
        ReadCase{'.', "30M", kLatitude, 0.5}, ReadCase{'.', "36S", kLatitude, -36}, ReadCase{'.', "10D 36S", kLatitude, 10.01},
        ReadCase{'.', "45.5N", kLatitude, 45.5}, ReadCase{',', "45,5N", kLatitude, 45.5}, ReadCase{'.', "N45", kLatitude, 45},
        ReadCase{'.', "45\xC2\xB0" "30\xC2\xB4", kLatitude, 45.5}, ReadCase{'.', "10 deg 20 min 30 sec west", kLongitude,
                                                                            -(10 + 20.0 / 60 + 30.0 / 3600)},
        ReadCase{'.', "10d 20'' ", kLongitude, 10 + 20.0 / 3600},
        // Once a marker names a number, an unmarked number counts for nothing.
        ReadCase{'.', "10 20''", kLongitude, 20.0 / 3600}, ReadCase{'.', "+5 S", kLatitude, -5},
        ReadCase{'.', "South 5 +", kLatitude, 5}, ReadCase{'.', ".5", kLatitude, 0.5},
        ReadCase{'.', "1 2 3 4", kLatitude, std::nullopt}, ReadCase{'.', "N", kLatitude, std::nullopt},
        ReadCase{'.', "45,5", kLatitude, std::nullopt}, ReadCase{',', "45,5", kLatitude, 45.5},
        ReadCase{',', "45.5", kLatitude, std::nullopt}, ReadCase{'.', "1.2.3", kLatitude, std::nullopt},
        ReadCase{'.', "\xC2\xB0" "45", kLatitude, std::nullopt}, ReadCase{'.', "45 E", kLatitude, std::nullopt},
        ReadCase{'.', "45 N", kLongitude, std::nullopt}, ReadCase{'.', "45\t30", kLatitude, std::nullopt},
        ReadCase{'.', std::string_view("4\0" "5", 3), kLatitude, std::nullopt},
        // Exponent forms are numbers, as spreadsheets write them: never east and minutes.
        ReadCase{'.', "1e5", kLatitude, 1e5}, ReadCase{'.', "1.23456789012346E17", kLongitude, 1.23456789012346e17},
        ReadCase{'.', "1.5E-5", kLongitude, 1.5e-5}, ReadCase{',', "1,5E-5", kLatitude, 1.5e-5},
        ReadCase{'.', "-1.5E+3", kLongitude, -1500}, ReadCase{'.', " +2E1 ", kLatitude, 20},
        ReadCase{'.', "1E400", kLongitude, std::nullopt}, ReadCase{'.', "1.5E", kLongitude, 1.5},
        ReadCase{'.', "1 E 17", kLongitude, 1 + 17.0 / 60}, ReadCase{'.', "E5", kLongitude, 5},
        ReadCase{'.', "", kLatitude, 0.0}, ReadCase{',', " \t ", kLongitude, 0.0},
        // Plain numbers, the form of nearly every table, signed or not.
        ReadCase{'.', "+12.25", kLatitude, 12.25}, ReadCase{'.', "51.", kLatitude, 51}, ReadCase{'.', "-.5", kLatitude, -0.5},
        ReadCase{',', "-0,5", kLongitude, -0.5}, ReadCase{'.', " -51.5 ", kLatitude, -51.5},
        ReadCase{'.', "--5", kLatitude, std::nullopt}, ReadCase{'.', "-", kLatitude, std::nullopt},
        ReadCase{'.', "+", kLatitude, std::nullopt}, ReadCase{'.', "-5.", kLongitude, -5},
        ReadCase{'.', "00000000000000000000000000000000000045.5", kLatitude, 45.5}),
    case_names::Numbered([](const ReadCase& c) { return c.text; }));

TEST(ReadingCoordinates, RangeChecksRefuseWhatLiesOffTheGlobe)
{
    // StrToLatLong itself accepts 91; only the axis-specific readers refuse it.
    EXPECT_EQ(StrToLatLong("91", kLatitude, '.'), 91);
    EXPECT_FALSE(StrToLatitude("91", '.'));
    // The limits are inclusive: -90, -180 and 180 pass, and 180.0001 fails with either separator.
    EXPECT_EQ(StrToLatitude("-90", '.'), -90);
    EXPECT_EQ(StrToLongitude("-180", '.'), -180);
    EXPECT_EQ(StrToLongitude("180", '.'), 180);
    EXPECT_FALSE(StrToLongitude("180.0001", '.'));
    EXPECT_FALSE(StrToLongitude("180,0001", ','));
    // Four hundred nines is refused here rather than read as a huge number.
    EXPECT_FALSE(StrToLatitude(std::string(400, '9'), '.'));
    EXPECT_FALSE(StrToLatitude("N", '.'));
    // A spreadsheet's largest numbers are numbers, and far off the globe.
    EXPECT_FALSE(StrToLongitude("1.23456789012346E17", '.'));
    // Exponent forms pass the same range check as any number, so 1E15 fails while 5E-5 passes.
    EXPECT_FALSE(StrToLatitude("1E15", '.'));
    EXPECT_EQ(StrToLatitude("5E-5", '.'), 5e-5);
}

struct WriteCase {
    char separator;
    bool isLatitude;
    CoordinateStringFormat stringFormat;
    CoordinateDirectionFormat directionFormat;
    double value;
    std::string_view text;
};

// Short names keep the parameter table on few lines.
constexpr auto kDecimal = CoordinateStringFormat::Decimal;
constexpr auto kDms = CoordinateStringFormat::DegreesMinutesSeconds;
constexpr auto kCompass = CoordinateDirectionFormat::Compass;
constexpr auto kSign = CoordinateDirectionFormat::Sign;

void PrintTo(const WriteCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class WritingCoordinates : public testing::TestWithParam<WriteCase> {};

// Numbers no coordinate reaches, but a caller may pass: their minutes would overflow.
TEST(WritingCoordinates, NumbersBeyondMinutesShowWholeDegrees)
{
    // Only the end of the text is checked, because the degree part of -1e308 is a very long
    // number.
    const std::string text = LatLongToStr(kLatitude, CoordinateStringFormat::DegreesMinutesSeconds,
                                          CoordinateDirectionFormat::Compass, -1e308, '.');
    EXPECT_TRUE(text.ends_with(" 0' 0.00\" S")) << text;
}

TEST_P(WritingCoordinates, FollowTheUsersFormats)
{
    const WriteCase& c = GetParam();
    // The text must match byte for byte, blanks and sign included.
    EXPECT_EQ(LatLongToStr(c.isLatitude, c.stringFormat, c.directionFormat, c.value, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritingCoordinates,
    testing::Values(WriteCase{'.', kLatitude, kDms, kCompass, 51.50735, "51\xC2\xB0 30' 26.46\" N"},
                    WriteCase{',', kLatitude, kDms, kCompass, 51.50735, "51\xC2\xB0 30' 26,46\" N"},
                    WriteCase{'.', kLatitude, kDecimal, kCompass, 51.5073509, "51.5073509 N"},
                    WriteCase{',', kLatitude, kDecimal, kCompass, 51.5073509, "51,5073509 N"},
                    WriteCase{'.', kLatitude, kDms, kCompass, -0.5, "0\xC2\xB0 30' 0.00\" S"},
                    WriteCase{'.', kLatitude, kDms, kSign, -0.5, "-0\xC2\xB0 30' 0.00\""},
                    WriteCase{'.', kLatitude, kDms, kCompass, 10.9999999, "11\xC2\xB0 0' 0.00\" N"},
                    WriteCase{'.', kLongitude, kDms, kCompass, -10.9999999, "11\xC2\xB0 0' 0.00\" W"},
                    WriteCase{'.', kLongitude, kDms, kCompass, 179.95, "179\xC2\xB0 57' 0.00\" E"},
                    WriteCase{'.', kLongitude, kDecimal, kCompass, 0, "0.0000000 E"},
                    WriteCase{'.', kLongitude, kDecimal, kCompass, -0.0, "0.0000000 E"},
                    WriteCase{',', kLongitude, kDecimal, kSign, -122.4194, "-122,4194000"},
                    WriteCase{'.', kLongitude, kDecimal, kSign, 179.99999996, "180.0000000"},
                    WriteCase{'.', kLongitude, kDecimal, kSign, 1234.56789012, "1234.5678900"},
                    WriteCase{'.', kLongitude, kDecimal, kSign, 1e20, "100000000000000000000.0000000"},
                    WriteCase{'.', kLongitude, kDms, kSign, 1e20, "100000000000000000000\xC2\xB0 0' 0.00\""},
                    WriteCase{'.', kLatitude, kDecimal, kCompass, std::nan(""), ""},
                    WriteCase{'.', kLatitude, kDms, kSign, -std::numeric_limits<double>::infinity(), ""}),
    case_names::Numbered([](const WriteCase& c) { return c.text; }));

TEST(WritingCoordinates, WhatIsWrittenReadsBack)
{
    for (const char separator : {'.', ','}) {
        // Longitudes from -179.95 in steps of 3.3337 stay below 180: 108 values, each written in
        // all four format pairs and with both separators.
        for (double value = -179.95; value < 180; value += 3.3337) {
            for (const auto stringFormat : {kDecimal, kDms}) {
                for (const auto directionFormat : {kCompass, kSign}) {
                    const std::string text = LongitudeToStr(stringFormat, directionFormat, value, separator);
                    const auto back = StrToLongitude(text, separator);
                    ASSERT_TRUE(back) << text;
                    // Each tolerance is half a unit of what is written: 0.005 seconds in DMS, and
                    // about one step of the seventh decimal place otherwise.
                    EXPECT_NEAR(*back, value, stringFormat == kDms ? 0.005 / 3600 : 1e-7) << text;
                }
            }
            // Halving keeps the value within ±90 so that StrToLatitude accepts it.
            const std::string latitude = LatitudeToStr(kDms, kCompass, value / 2, separator);
            // value_or(1000) turns a failed read into a value far outside the tolerance, so
            // EXPECT_NEAR reports it instead of crashing.
            EXPECT_NEAR(StrToLatitude(latitude, separator).value_or(1000), value / 2, 0.005 / 3600) << latitude;
        }
    }
}

}  // namespace
}  // namespace orvane::places
