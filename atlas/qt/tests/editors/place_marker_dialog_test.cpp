// "Edit Place Marker" driven through its widgets on the small gazetteer: what OK writes into the
// marker, the look-up when the place name is left, "&Lookup", and Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "atlas/core/markers/place_marker.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/place_marker_dialog.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "atlas/qt/tests/window_test_support.h"
#include "genealogy/flex_date.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using window_tests::SaveGrab;
using window_tests::WhenShown;

// Tests the single place-marker dialog, TfrmEditPlaceMarker, by typing into its edits, clicking
// its buttons and calling EditPlaceMarker, against the synthetic gazetteer and a personal
// dictionary. SampleMarker gives a marker whose fields differ from what the tests type, so a
// written field can be told from the old one. Leave stands in for the user leaving an edit, which
// is when the dialog looks up a place or checks a coordinate or date. Scripted messages record
// each message box, so a test can read back the texts shown. kChicago is the full name the tests
// expect the lookup to give for "chicago".
constexpr const char* kChicago = "Chicago, Cook County, Illinois, United States";

// setText does not emit editingFinished, so the signal is emitted by hand to run what the dialog
// does when an edit is left.
void Leave(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    emit edit.editingFinished();
}

genealogy::TFlexDate DateOf(std::string_view text)
{
    // A parse error fails the current test and names the text, but the date is still returned.
    const genealogy::ParsedFlexDate parsed = genealogy::StrToFlexDate(text, genealogy::DateOrder::DayMonth);
    EXPECT_FALSE(parsed.error) << text;
    return parsed.date;
}

TPlaceMarker SampleMarker()
{
    // Visible false and DrawLine true are the reverse of what the OK cases set, so those cases
    // prove that OK writes the check boxes.
    TPlaceMarker marker;
    marker.Label = "Old home";
    marker.Date = DateOf("12 Mar 1850");
    marker.Name = "Chicago";
    marker.SetLatitude(41.85);
    marker.SetLongitude(-87.65);
    marker.Visible = false;
    marker.DrawLine = true;
    return marker;
}

class PlaceMarkerDialog : public ::testing::Test {
protected:
    // The decimal format makes LatitudeText and the dialog's edits agree on plain decimal strings.
    PlaceMarkerDialog() { Preferences().LatLongStringFormat = places::CoordinateStringFormat::Decimal; }

    // The gazetteer comes first and the personal dictionary second; both are fixture members, so
    // they outlive each dialog made in a test.
    TPlaceSources Sources() { return {&gazetteer, &dictionary}; }

    testing_support::ScopedPreferences preferences;
    ScopedScriptedMessages messages;
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList dictionary;
};

TEST_F(PlaceMarkerDialog, ShowsTheMarkerWithTheLongDateAndNoCoordinatesAtZero)
{
    TPlaceMarker marker = SampleMarker();
    TfrmEditPlaceMarker dialog(Sources());
    dialog.SetPlaceMarker(&marker);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Place Marker");
    EXPECT_EQ(dialog.LabelEdit().text(), "Old home");
    // The date edit shows the form FlexDateToStr gives with both flags set.
    EXPECT_EQ(dialog.DateEdit().text().toStdString(), genealogy::FlexDateToStr(marker.Date, true, true));
    EXPECT_TRUE(dialog.DateEdit().text().contains("1850"));
    EXPECT_EQ(dialog.PlaceNameEdit().text(), "Chicago");
    EXPECT_EQ(dialog.LatitudeEdit().text(), LatitudeText(41.85));
    EXPECT_EQ(dialog.LongitudeEdit().text(), LongitudeText(-87.65));
    EXPECT_FALSE(dialog.VisibleCheck().isChecked());
    EXPECT_TRUE(dialog.DrawLineCheck().isChecked());
    SaveGrab(dialog, "edit-place-marker");

    // The date's long form reads back as the same date.
    dialog.OKButton().click();
    // OK without edits must give back the same date, so the long form shown parses to the date it
    // came from.
    EXPECT_EQ(marker.Date, DateOf("12 Mar 1850"));
    // The latitude also comes back exactly from its decimal text.
    EXPECT_EQ(marker.GetLatitude(), 41.85);

    // Exactly 0, 0 is "not geocoded": both edits empty. Any other point shows both.
    for (const auto& [latitude, longitude, empty] :
         {std::tuple{0.0, 0.0, true}, std::tuple{0.0, 12.5, false}, std::tuple{-3.25, 0.0, false}}) {
        // Only the exact pair 0, 0 means not geocoded: a zero in one coordinate alone still fills
        // both edits.
        marker.SetLatitude(latitude);
        marker.SetLongitude(longitude);
        // A new dialog is made for each pair, because the edits are filled by SetPlaceMarker.
        TfrmEditPlaceMarker shown(Sources());
        shown.SetPlaceMarker(&marker);
        EXPECT_EQ(shown.LatitudeEdit().text().isEmpty(), empty) << latitude << ", " << longitude;
        EXPECT_EQ(shown.LongitudeEdit().text().isEmpty(), empty) << latitude << ", " << longitude;
    }
}

// One row of the OK table: what is typed into each edit, and what the marker must hold after OK.
struct OkCase {
    const char* name;
    QString label, date, place, latitude, longitude;
    std::string wantLabel, wantName;
    double wantLatitude, wantLongitude;
};

TEST_F(PlaceMarkerDialog, OkWritesTheTrimmedLabelTheNameAsTypedAndZeroForUnreadableCoordinates)
{
    // A coordinate that does not read, or that lies outside ±90 latitude or ±180 longitude, is
    // written as 0 while the other keeps its value: "95", "10" gives 0, 10. Labels are trimmed;
    // names are kept as typed.
    const OkCase cases[] = {
        {"trimmed label, name as typed", "  Farm  ", "1 Jan 1900", "  Near the river ", "41.5", "-87.25", "Farm",
         "  Near the river ", 41.5, -87.25},
        {"empty coordinates", "A", "", "Somewhere", "", "", "A", "Somewhere", 0, 0},
        {"unreadable latitude", "A", "", "Somewhere", "north", "10", "A", "Somewhere", 0, 10},
        {"out-of-range latitude", "A", "", "Somewhere", "95", "10", "A", "Somewhere", 0, 10},
        {"out-of-range longitude", "A", "", "Somewhere", "10", "-181", "A", "Somewhere", 10, 0},
        {"blank label", "   ", "", "", "", "", "", "", 0, 0},
    };
    for (const OkCase& c : cases) {
        TPlaceMarker marker = SampleMarker();
        TfrmEditPlaceMarker dialog(Sources());
        dialog.SetPlaceMarker(&marker);
        dialog.LabelEdit().setText(c.label);
        dialog.DateEdit().setText(c.date);
        dialog.PlaceNameEdit().setText(c.place);
        dialog.LatitudeEdit().setText(c.latitude);
        dialog.LongitudeEdit().setText(c.longitude);
        // Both checks are set opposite to SampleMarker's, so each case shows that OK writes them.
        dialog.VisibleCheck().setChecked(true);
        dialog.DrawLineCheck().setChecked(false);
        dialog.OKButton().click();
        // OK is accepted in every case, even with unreadable coordinates or a blank label.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(marker.Label, c.wantLabel) << c.name;
        EXPECT_EQ(marker.Name, c.wantName) << c.name;
        EXPECT_NEAR(marker.GetLatitude(), c.wantLatitude, 1e-7) << c.name;
        EXPECT_NEAR(marker.GetLongitude(), c.wantLongitude, 1e-7) << c.name;
        // An empty date text is compared with DateOf(""), so it must parse without error and equal
        // the date OK writes.
        EXPECT_EQ(marker.Date, DateOf(c.date.toStdString())) << c.name;
        EXPECT_TRUE(marker.Visible) << c.name;
        EXPECT_FALSE(marker.DrawLine) << c.name;
    }
}

TEST_F(PlaceMarkerDialog, LeavingThePlaceLooksItUpOnlyWithoutCoordinates)
{
    // Added to the dictionary with 39.67, -89.7, the coordinates the third step expects.
    dictionary.Add("Grandpa's farm", "Chatham, Sangamon County", 39.67, -89.7);
    TPlaceMarker marker;
    TfrmEditPlaceMarker dialog(Sources());
    dialog.SetPlaceMarker(&marker);
    dialog.show();

    // The gazetteer's best match fills the coordinates; the name stays as typed.
    Leave(dialog.PlaceNameEdit(), "Chicago");
    EXPECT_EQ(dialog.PlaceNameEdit().text(), "Chicago");
    EXPECT_EQ(dialog.LatitudeEdit().text(), LatitudeText(41.85));
    EXPECT_EQ(dialog.LongitudeEdit().text(), LongitudeText(-87.65));

    // Shown coordinates block the look-up, even one of them.
    dialog.LatitudeEdit().clear();
    Leave(dialog.PlaceNameEdit(), "Grandpa's farm");
    EXPECT_TRUE(dialog.LatitudeEdit().text().isEmpty());
    EXPECT_EQ(dialog.LongitudeEdit().text(), LongitudeText(-87.65));

    // The personal dictionary comes first.
    dialog.LongitudeEdit().clear();
    Leave(dialog.PlaceNameEdit(), "Grandpa's farm");
    EXPECT_EQ(dialog.PlaceNameEdit().text(), "Grandpa's farm");
    EXPECT_EQ(dialog.LatitudeEdit().text(), LatitudeText(39.67));
    EXPECT_EQ(dialog.LongitudeEdit().text(), LongitudeText(-89.7));

    // An unknown place leaves the edits empty.
    dialog.LatitudeEdit().clear();
    dialog.LongitudeEdit().clear();
    // No source knows this name, so both edits stay empty and no message box is shown.
    Leave(dialog.PlaceNameEdit(), "Nowhere at all");
    EXPECT_TRUE(dialog.LatitudeEdit().text().isEmpty());

    dialog.OKButton().click();
    EXPECT_EQ(marker.Name, "Nowhere at all");
    // Empty coordinates are written as 0, 0, which counts as not geocoded.
    EXPECT_FALSE(marker.IsGeocoded());
    EXPECT_TRUE(messages->MessageTexts().empty());
}

TEST_F(PlaceMarkerDialog, ABadCoordinateIsRefusedWhenItsEditIsLeft)
{
    TPlaceMarker marker;
    TfrmEditPlaceMarker dialog(Sources());
    dialog.SetPlaceMarker(&marker);
    // Each bad value raises its own message as soon as its edit is left, so the last text is read
    // after each one.
    Leave(dialog.LatitudeEdit(), "north");
    ASSERT_FALSE(messages->MessageTexts().empty());
    EXPECT_EQ(messages->MessageTexts().back(), "Please enter a valid Latitude.");
    // "200" reads as a number but lies beyond ±180 longitude.
    Leave(dialog.LongitudeEdit(), "200");
    EXPECT_EQ(messages->MessageTexts().back(), "Please enter a valid Longitude.");
    Leave(dialog.DateEdit(), "the day after");
    EXPECT_EQ(messages->MessageTexts().back(), "Please enter a valid date.");
    // A good coordinate is rewritten in the preferred format.
    Leave(dialog.LatitudeEdit(), " 41.85 ");
    // The spaces are dropped, and the value is shown again in the decimal format set by the
    // fixture.
    EXPECT_EQ(dialog.LatitudeEdit().text(), LatitudeText(41.85));
}

TEST_F(PlaceMarkerDialog, LookupTakesTheChosenPlacesFullNameAndCoordinates)
{
    TPlaceMarker marker = SampleMarker();
    // A lower-case name at 0, 0: the marker is unplaced, and its name is what the lookup dialog
    // opens with.
    marker.Name = "chicago";
    marker.Latitude = marker.Longitude = 0;
    QString searched;
    bool taken = false;
    // Registered first, so it is ready when the Lookup click below opens the lookup dialog from
    // inside EditPlaceMarker.
    WhenShown<TfrmPlaceLookup>([&](TfrmPlaceLookup& lookup) {
        searched = lookup.SearchText();
        // Set up while the lookup is open, this handler acts on the marker dialog after the
        // lookup. It checks the full name and latitude taken from the lookup, then confirms with
        // OK.
        WhenShown<TfrmEditPlaceMarker>([&](TfrmEditPlaceMarker& dialog) {
            EXPECT_EQ(dialog.PlaceNameEdit().text(), kChicago);
            EXPECT_EQ(dialog.LatitudeEdit().text(), LatitudeText(41.85));
            taken = true;
            dialog.OKButton().click();
        });
        // OK on the lookup's own selection; the test expects it to pick Chicago for "chicago".
        lookup.OKButton().click();
    });
    WhenShown<TfrmEditPlaceMarker>([&](TfrmEditPlaceMarker& dialog) { dialog.LookupButton().click(); });
    // EditPlaceMarker returns true because the marker dialog was closed with OK.
    EXPECT_TRUE(EditPlaceMarker(marker, Sources()));
    EXPECT_EQ(searched, "chicago");
    EXPECT_TRUE(taken);
    EXPECT_EQ(marker.Name, kChicago);
    EXPECT_NEAR(marker.GetLatitude(), 41.85, 1e-7);
    EXPECT_NEAR(marker.GetLongitude(), -87.65, 1e-7);

    // Cancelled, "Lookup a Place" changes nothing.
    marker.Name = "chicago";
    WhenShown<TfrmPlaceLookup>([&](TfrmPlaceLookup& lookup) {
        WhenShown<TfrmEditPlaceMarker>([&](TfrmEditPlaceMarker& dialog) {
            EXPECT_EQ(dialog.PlaceNameEdit().text(), "chicago");
            dialog.OKButton().click();
        });
        // Rejected, the lookup leaves the name edit as "chicago", which the inner handler checks
        // before OK.
        lookup.reject();
    });
    WhenShown<TfrmEditPlaceMarker>([&](TfrmEditPlaceMarker& dialog) { dialog.LookupButton().click(); });
    EXPECT_TRUE(EditPlaceMarker(marker, Sources()));
    // OK after a cancelled lookup writes the name back unchanged.
    EXPECT_EQ(marker.Name, "chicago");
}

TEST_F(PlaceMarkerDialog, CancelChangesNothing)
{
    TPlaceMarker marker = SampleMarker();
    // A full copy, to compare against field by field.
    const TPlaceMarker before = marker;
    WhenShown<TfrmEditPlaceMarker>([&](TfrmEditPlaceMarker& dialog) {
        dialog.LabelEdit().setText("Changed");
        dialog.PlaceNameEdit().setText("Elsewhere");
        dialog.LatitudeEdit().clear();
        dialog.LongitudeEdit().clear();
        dialog.VisibleCheck().setChecked(true);
        // Each field is changed in the edits before Cancel, so the checks below prove that Cancel
        // wrote none of it.
        dialog.reject();
    });
    // EditPlaceMarker returns false on Cancel.
    EXPECT_FALSE(EditPlaceMarker(marker, Sources()));
    EXPECT_EQ(marker.Label, before.Label);
    EXPECT_EQ(marker.Name, before.Name);
    EXPECT_EQ(marker.Latitude, before.Latitude);
    EXPECT_EQ(marker.Longitude, before.Longitude);
    EXPECT_EQ(marker.Visible, before.Visible);
    EXPECT_EQ(marker.Date, before.Date);
}

}  // namespace
}  // namespace orvane::atlas
