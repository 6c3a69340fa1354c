// Boxes wide enough for their text: the coordinate boxes of the place tools hold the longest
// coordinate of every format, and the Match Places list shows long place names whole. Each is
// judged as a person sees it: the text's width in the box's font against the box's text area.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <cmath>

#include "atlas/core/markers/place_marker.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/placetools/distance_calculator.h"
#include "atlas/qt/placetools/nearby_places.h"
#include "atlas/qt/placetools/place_entry.h"
#include "atlas/qt/tests/window_test_support.h"
#include "places/coordinate_text.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using places::CoordinateDirectionFormat;
using places::CoordinateStringFormat;
using window_tests::SaveGrab;

// The part of a line edit its text is drawn in.
int TextAreaWidth(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // QLineEdit keeps two pixels between its contents and its text on either side.
    return contents.width() - margins.left() - margins.right() - 4;
}

// "178° 53' 19.99" W" and the like: the longest texts of every coordinate format, with the most
// digits in every field.
std::vector<QString> LongestCoordinates(bool latitude)
{
    std::vector<QString> texts;
    for (const auto format : {CoordinateStringFormat::DegreesMinutesSeconds, CoordinateStringFormat::Decimal}) {
        for (const auto direction : {CoordinateDirectionFormat::Compass, CoordinateDirectionFormat::Sign}) {
            for (const double value : {-88.8888888, -89.9999972, 178.8888888, -179.9999972}) {
                if (latitude && std::abs(value) > 90)
                    continue;
                texts.push_back(QString::fromStdString(latitude ? places::LatitudeToStr(format, direction, value, '.')
                                                                : places::LongitudeToStr(format, direction, value, '.')));
            }
        }
    }
    return texts;
}

void ExpectCoordinatesFit(const TfrmPlaceEntry& entry, const char* where)
{
    for (const bool latitude : {true, false}) {
        QLineEdit& edit = latitude ? entry.LatitudeEdit() : entry.LongitudeEdit();
        for (const QString& text : LongestCoordinates(latitude)) {
            EXPECT_LE(edit.fontMetrics().horizontalAdvance(text), TextAreaWidth(edit))
                << where << ": \"" << text.toStdString() << "\" does not fit a box " << edit.width() << " px wide";
        }
    }
}

class BoxesFitTheirText : public ::testing::Test {
protected:
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    TPlaceSources Sources() { return {&gazetteer, nullptr}; }
};

TEST_F(BoxesFitTheirText, TheDistanceCalculatorsCoordinateBoxesHoldTheLongestCoordinates)
{
    TfrmDistanceCalculator calculator(Sources());
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    ExpectCoordinatesFit(calculator.Place1(), "first place");
    ExpectCoordinatesFit(calculator.Place2(), "second place");
    calculator.Place1().LatitudeEdit().setText(LongestCoordinates(true)[0]);
    calculator.Place1().LongitudeEdit().setText(LongestCoordinates(false)[3]);
    SaveGrab(calculator, "distance_calculator_longest_coordinates");
}

TEST_F(BoxesFitTheirText, TheNearbyPlacesOptionsCoordinateBoxesHoldTheLongestCoordinates)
{
    TfrmNearbyPlacesOptions options(Sources());
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    ExpectCoordinatesFit(options.Place(), "place of origin");
}

TEST_F(BoxesFitTheirText, MatchPlacesShowsLongPlaceNamesWholeAsFarAsTheScreenAllows)
{
    TfrmGeocodeMatch match;
    match.PlaceSearch()->SetPlaceDB(&gazetteer);
    TPlaceMarker church, farm;
    church.Name = "Whitechapel, Stepney, Middlesex, England";
    farm.Name = "Upper Farm";
    ASSERT_EQ(match.AddPlaceMarker(church), TGeocodeOutcome::Unmatched);
    ASSERT_EQ(match.AddPlaceMarker(farm), TGeocodeOutcome::Unmatched);
    match.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&match));
    const QListWidget& list = *match.PlaceList();
    // An item's text stands inside the viewport with the style's focus margin on either side.
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int row = 0; row < list.count(); ++row) {
        const QString text = list.item(row)->text();
        EXPECT_LE(list.fontMetrics().horizontalAdvance(text) + margin, list.viewport()->width())
            << '"' << text.toStdString() << "\" is cut in a list " << list.viewport()->width() << " px wide";
    }
    SaveGrab(match, "match_places_long_name");
}

TEST_F(BoxesFitTheirText, MatchPlacesStaysOnTheScreenAndScrollsANameWiderThanIt)
{
    TfrmGeocodeMatch match;
    match.PlaceSearch()->SetPlaceDB(&gazetteer);
    TPlaceMarker church;
    church.Name = "St. Mary Magdalene's Church, Whitechapel Road, Stepney, Middlesex, England";
    ASSERT_EQ(match.AddPlaceMarker(church), TGeocodeOutcome::Unmatched);
    match.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&match));
    ASSERT_NE(match.screen(), nullptr);
    EXPECT_LE(match.frameGeometry().width(), match.screen()->availableGeometry().width());
    // What the window cannot show is reached by scrolling sideways.
    EXPECT_TRUE(match.PlaceList()->horizontalScrollBar()->isVisible());
    EXPECT_GT(match.PlaceList()->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace orvane::atlas
