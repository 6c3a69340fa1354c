#include "places/national_grid.h"
#include "places/transverse_mercator.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace orvane::places {
namespace {

constexpr double kMillimetre = 0.001;
constexpr double kMillimetreInDegrees = 1e-8;  // about 1.1 mm of latitude

double degrees(double d, double m, double s)
{
    return d + m / 60 + s / 3600;
}

TEST(TransverseMercator, OrdnanceSurveyWorkedExampleBothWays)
{
    const double latitude = degrees(52, 39, 27.2531);
    const double longitude = degrees(1, 43, 4.5177);
    const TEastNorth grid = LatLongToEastNorth(BritishNationalGrid, latitude, longitude);
    EXPECT_NEAR(grid.Easting, 651409.903, kMillimetre);
    EXPECT_NEAR(grid.Northing, 313177.270, kMillimetre);

    const TLatLong back = EastNorthToLatLong(BritishNationalGrid, 651409.903, 313177.270);
    EXPECT_NEAR(back.Latitude, latitude, 1e-8);
    EXPECT_NEAR(back.Longitude, longitude, 1e-8);
    EXPECT_EQ(EastNorthToBritishGridRef(10, 651409.903, 313177.270), "TG5141013177");
}

TEST(TransverseMercator, TrueOriginsLieOnTheFalseOrigins)
{
    const TEastNorth british = LatLongToEastNorth(BritishNationalGrid, 49, -2);
    EXPECT_NEAR(british.Easting, 400000, kMillimetre);
    EXPECT_NEAR(british.Northing, -100000, kMillimetre);
    const TEastNorth irish = LatLongToEastNorth(IrishGrid, 53.5, -8);
    EXPECT_NEAR(irish.Easting, 200000, kMillimetre);
    EXPECT_NEAR(irish.Northing, 250000, kMillimetre);
}

// Computed once with an independent transverse Mercator implementation on the Irish Grid's
// ellipsoid and parameters.
struct IrishPoint {
    double latitude;
    double longitude;
    double easting;
    double northing;
};

// The whole metres of the grid position: "315855 234718".
std::string Describe(const IrishPoint& point)
{
    return std::to_string(static_cast<long>(point.easting)) + " " + std::to_string(static_cast<long>(point.northing));
}

void PrintTo(const IrishPoint& point, std::ostream* os)
{
    *os << point.latitude << ", " << point.longitude << " at " << point.easting << " E " << point.northing << " N";
}

class IrishGridPoints : public testing::TestWithParam<IrishPoint> {};

TEST_P(IrishGridPoints, AgreeWithinAMillimetreBothWays)
{
    const IrishPoint& point = GetParam();
    const TEastNorth grid = LatLongToEastNorth(IrishGrid, point.latitude, point.longitude);
    EXPECT_NEAR(grid.Easting, point.easting, kMillimetre);
    EXPECT_NEAR(grid.Northing, point.northing, kMillimetre);
    const TLatLong position = EastNorthToLatLong(IrishGrid, point.easting, point.northing);
    EXPECT_NEAR(position.Latitude, point.latitude, kMillimetreInDegrees);
    EXPECT_NEAR(position.Longitude, point.longitude, kMillimetreInDegrees);
}

INSTANTIATE_TEST_SUITE_P(
    Points, IrishGridPoints,
    testing::Values(IrishPoint{53.35, -6.26, 315855.479023, 234718.929661},
                    IrishPoint{53.27, -9.05, 129954.418110, 224919.198412},
                    IrishPoint{54.6, -5.93, 333759.752253, 374395.479649},
                    IrishPoint{51.9, -8.47, 167652.693246, 72071.240735},
                    IrishPoint{55.38, -7.37, 239930.183074, 459430.610533},
                    IrishPoint{51.45, -9.82, 73497.053215, 23475.262456},
                    IrishPoint{52.1, -10.4, 35568.067144, 96936.532335},
                    IrishPoint{53.345329247937, -6.259521589742, 315900, 234200},
                    IrishPoint{54.837752329566, -9.556586154194, 100000, 400000},
                    IrishPoint{51.682523414723, -5.830873135198, 350000, 50000}),
    case_names::Numbered([](const IrishPoint& point) { return Describe(point); }));

struct ReadCase {
    std::string_view reference;
    std::optional<TEastNorth> position;
};

void expectPosition(const std::optional<TEastNorth>& actual, const std::optional<TEastNorth>& expected)
{
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(actual->Easting, expected->Easting);
        EXPECT_EQ(actual->Northing, expected->Northing);
    }
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << testing::PrintToString(c.reference); }

class BritishReferences : public testing::TestWithParam<ReadCase> {};

TEST_P(BritishReferences, ReadAsMetresOrAsNoPosition)
{
    expectPosition(BritishGridRefToEastNorth(GetParam().reference), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BritishReferences,
    testing::Values(ReadCase{"SU1234", TEastNorth{412000, 134000}}, ReadCase{"TQ3004480027", TEastNorth{530044, 180027}},
                    ReadCase{"tq3004480027", TEastNorth{530044, 180027}}, ReadCase{"HP4012", TEastNorth{440000, 1212000}},
                    ReadCase{"NT25507350", TEastNorth{325500, 673500}}, ReadCase{"OV0000", TEastNorth{500000, 500000}},
                    ReadCase{"SV00", std::nullopt}, ReadCase{"SU123", std::nullopt}, ReadCase{"SI1234", std::nullopt},
                    ReadCase{"AB1234", std::nullopt}, ReadCase{"SU12AB", std::nullopt}, ReadCase{"SU-12345", std::nullopt},
                    ReadCase{"S41234", std::nullopt}, ReadCase{"SU 12 34", std::nullopt},
                    ReadCase{"SU123456123456", std::nullopt}, ReadCase{"", std::nullopt}),
    case_names::Numbered([](const ReadCase& c) { return c.reference; }));

class IrishReferences : public testing::TestWithParam<ReadCase> {};

TEST_P(IrishReferences, ReadAsMetresOrAsNoPosition)
{
    expectPosition(IrishGridRefToEastNorth(GetParam().reference), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IrishReferences,
    testing::Values(ReadCase{"O1590034200", TEastNorth{315900, 234200}}, ReadCase{"O15903420", TEastNorth{315900, 234200}},
                    ReadCase{"o1234", TEastNorth{312000, 234000}}, ReadCase{"V0000", TEastNorth{0, 0}},
                    ReadCase{"O1590342", std::nullopt}, ReadCase{"I1234", std::nullopt}, ReadCase{"O12", std::nullopt},
                    ReadCase{"112345", std::nullopt}, ReadCase{"O12x45", std::nullopt},
                    ReadCase{"O123456123456", std::nullopt}),
    case_names::Numbered([](const ReadCase& c) { return c.reference; }));

struct WriteCase {
    int digits;
    double easting;
    double northing;
    std::string_view reference;
};

// "10 digits of 530044.4 180027.6".
std::string Describe(const WriteCase& c)
{
    std::ostringstream text;
    text << c.digits << " digits of " << c.easting << " " << c.northing;
    return text.str();
}

void PrintTo(const WriteCase& c, std::ostream* os) { *os << Describe(c); }

class BritishReferenceWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(BritishReferenceWriting, NamesTheSquareThePositionLiesIn)
{
    const WriteCase& c = GetParam();
    EXPECT_EQ(EastNorthToBritishGridRef(c.digits, c.easting, c.northing), c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BritishReferenceWriting,
    testing::Values(WriteCase{10, 530044.4, 180027.6, "TQ3004480028"}, WriteCase{6, 530044.4, 180027.6, "TQ300800"},
                    WriteCase{4, 530044.4, 180027.6, "TQ3080"}, WriteCase{8, 530044.4, 180027.6, "TQ30048002"},
                    WriteCase{3, 530044.4, 180027.6, "TQ38"}, WriteCase{1, 530044.4, 180027.6, "TQ"},
                    // Cut down to the step, never rounded up into a digit too many.
                    WriteCase{6, 599960, 199999, "TQ999999"}, WriteCase{2, 599960, 199999, "TQ99"},
                    WriteCase{10, 440000, 1212000, "HP4000012000"}, WriteCase{10, 0, 0, "SV0000000000"},
                    WriteCase{10, -0.6, 0, ""}, WriteCase{10, 100, -1, ""}, WriteCase{10, 100, 1500000, ""},
                    WriteCase{10, 600000, 1200000, ""}, WriteCase{10, 1000000, 100, ""}, WriteCase{0, 530044, 180027, ""},
                    WriteCase{11, 530044, 180027, ""}, WriteCase{10, std::nan(""), 180027, ""},
                    WriteCase{10, 530044, std::numeric_limits<double>::infinity(), ""}),
    case_names::Numbered([](const WriteCase& c) { return Describe(c); }));

TEST(IrishReferenceWriting, NamesTheSquareOrNothingOutsideTheGrid)
{
    EXPECT_EQ(EastNorthToIrishGridRef(10, 315900.2, 234200.5), "O1590034200");
    EXPECT_EQ(EastNorthToIrishGridRef(8, 315900.2, 234200.5), "O15903420");
    EXPECT_EQ(EastNorthToIrishGridRef(4, 399999, 299999), "O9999");
    EXPECT_EQ(EastNorthToIrishGridRef(10, 500000, 100), "");
    EXPECT_EQ(EastNorthToIrishGridRef(10, 100, 500000), "");
    EXPECT_EQ(EastNorthToIrishGridRef(10, -1, 100), "");
}

TEST(GridReferences, UnreadableReferencesHaveNoPosition)
{
    EXPECT_FALSE(BritishGridRefToLatLong("SI1234"));
    EXPECT_FALSE(IrishGridRefToLatLong("O1590342"));
    const auto london = BritishGridRefToLatLong("TQ3004480027");
    ASSERT_TRUE(london);
    EXPECT_NEAR(london->Latitude, 51.5, 0.01);
    EXPECT_NEAR(london->Longitude, -0.12, 0.01);
}

TEST(GridReferences, PositionsSurviveARoundTripWithinTheDigitStep)
{
    for (double latitude = 50.0; latitude <= 58.5; latitude += 0.37) {
        for (double longitude = -7.5; longitude <= 1.7; longitude += 0.41) {
            const std::string reference = LatLongToBritishGridRef(10, latitude, longitude);
            ASSERT_FALSE(reference.empty()) << latitude << " " << longitude;
            const auto back = BritishGridRefToLatLong(reference);
            ASSERT_TRUE(back) << reference;
            EXPECT_NEAR(back->Latitude, latitude, 2e-5) << reference;
            EXPECT_NEAR(back->Longitude, longitude, 3e-5) << reference;
        }
    }
    for (double latitude = 51.4; latitude <= 55.4; latitude += 0.29) {
        for (double longitude = -10.4; longitude <= -5.5; longitude += 0.33) {
            const std::string reference = LatLongToIrishGridRef(10, latitude, longitude);
            ASSERT_EQ(reference.size(), 11u) << latitude << " " << longitude;
            const auto back = IrishGridRefToLatLong(reference);
            ASSERT_TRUE(back) << reference;
            EXPECT_NEAR(back->Latitude, latitude, 2e-5) << reference;
            EXPECT_NEAR(back->Longitude, longitude, 3e-5) << reference;
        }
    }
}

TEST(GridReferences, PointsFarOutsideTheGridsHaveNoReference)
{
    EXPECT_EQ(LatLongToBritishGridRef(10, 40.7, -74.0), "");
    EXPECT_EQ(LatLongToIrishGridRef(10, 51.5, -0.12), "");
    EXPECT_EQ(LatLongToBritishGridRef(10, std::nan(""), 0), "");
}

}  // namespace
}  // namespace orvane::places
