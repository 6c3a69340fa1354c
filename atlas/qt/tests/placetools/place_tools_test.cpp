// The place tools driven through their windows on the small gazetteer: the place and coordinate
// entry frames, the converter and the calculator, the personal and genealogy place lists, the
// gazetteer window and the nearby places report.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/placetools/distance_text.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/placetools/coordinate_converter.h"
#include "atlas/qt/placetools/coordinate_entry.h"
#include "atlas/qt/placetools/distance_calculator.h"
#include "atlas/qt/placetools/edit_place.h"
#include "atlas/qt/placetools/gazetteer_window.h"
#include "atlas/qt/placetools/genealogy_place_list.h"
#include "atlas/qt/placetools/nearby_places.h"
#include "atlas/qt/placetools/personal_place_list.h"
#include "atlas/qt/placetools/place_entry.h"
#include "atlas/qt/placetools/place_lookup_dialog.h"
#include "atlas/qt/placetools/place_tools_commands.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "places/great_circle.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using window_tests::SaveGrab;
using window_tests::WhenShown;

// The full name the synthetic gazetteer gives for "Chicago". Tests compare entries, matched texts
// and standardized names with it to tell a gazetteer hit apart from a dictionary hit, which keeps
// the typed name.
constexpr const char* kChicago = "Chicago, Cook County, Illinois, United States";

// What leaving an edit after typing does.
void Leave(QLineEdit& edit, const QString& text)
{
    // QLineEdit::setText does not emit editingFinished, which Qt emits only on Return or loss of
    // focus. The signal is raised by hand so the window's leave handlers run exactly as if the
    // user had typed and moved on.
    edit.setText(text);
    emit edit.editingFinished();
}

// Each test gets scoped preferences, scripted message boxes, the synthetic gazetteer and an empty
// personal dictionary. Sources hands the windows the last two as their place sources.
class PlaceTools : public ::testing::Test {
protected:
    PlaceTools()
    {
        // The constructor body runs after every member is built, so these settings are made while
        // preferences is in scope. Pinning decimal coordinates and kilometres makes expected texts
        // such as LatitudeText(41.85) and the " kilometers" suffix fixed.
        Preferences().LatLongStringFormat = places::CoordinateStringFormat::Decimal;
        Preferences().DistanceUnits = places::DistanceUnits::Kilometres;
    }

    // Holds pointers to the fixture's own members, so windows built from it must not outlive the
    // fixture. Entries added to dictionary later are still seen by windows already built with
    // these sources.
    TPlaceSources Sources() { return {&gazetteer, &dictionary}; }

    testing_support::ScopedPreferences preferences;
    // Collects the text of each message the windows show, read back through MessageTexts. Answer
    // scripts the reply to their questions, so confirmations need no user.
    ScopedScriptedMessages messages;
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList dictionary;
};

// --- entry frames ------------------------------------------------------------------------------

TEST_F(PlaceTools, ThePlaceEntryLooksUpANameOnlyWhileNoCoordinatesShow)
{
    TfrmPlaceEntry entry(Sources());
    entry.resize(500, 60);
    entry.show();
    // The entry starts with no coordinates, and that is what lets the first name it is left with
    // be looked up.
    EXPECT_TRUE(entry.LatitudeEdit().text().isEmpty());

    // With the coordinates empty, leaving the name looks it up. The gazetteer hit replaces the
    // typed text with its full name and fills the latitude edit in the decimal format set by the
    // fixture.
    Leave(entry.NameEdit(), "Chicago");
    EXPECT_EQ(entry.PlaceName(), kChicago) << "a gazetteer hit gives its full name";
    EXPECT_EQ(entry.NameEdit().text(), kChicago);
    EXPECT_NEAR(entry.Latitude(), 41.85, 1e-6);
    EXPECT_EQ(entry.LatitudeEdit().text(), LatitudeText(41.85));
    SaveGrab(entry, "place_entry_chicago");

    // Chicago's coordinates are still shown, so this name is kept as typed, no lookup runs, and
    // the latitude stays 41.85.
    Leave(entry.NameEdit(), "St. Louis");
    EXPECT_EQ(entry.PlaceName(), "St. Louis");
    EXPECT_NEAR(entry.Latitude(), 41.85, 1e-6) << "shown coordinates block the lookup";

    // Clear empties only the coordinate edits. With HasCoordinates false again, the next name that
    // is left can be looked up, as the dictionary case below shows.
    entry.ClearButton().click();
    EXPECT_EQ(entry.PlaceName(), "St. Louis") << "Clear keeps the name";
    EXPECT_TRUE(entry.LatitudeEdit().text().isEmpty());
    EXPECT_TRUE(entry.LongitudeEdit().text().isEmpty());
    EXPECT_FALSE(entry.HasCoordinates());

    // This entry is added after the frame was built, and the lookup still finds it through the
    // dictionary pointer in Sources.
    dictionary.Add("Grandpa's farm", "Chatham, Sangamon County", 39.67, -89.7);
    Leave(entry.NameEdit(), "Grandpa's farm");
    EXPECT_EQ(entry.PlaceName(), "Grandpa's farm") << "a dictionary hit keeps the name as typed";
    // The longitude comes from the dictionary entry, not from the gazetteer.
    EXPECT_NEAR(entry.Longitude(), -89.7, 1e-6);
}

TEST_F(PlaceTools, ThePlaceEntryRefusesABadCoordinateAndKeepsTheLastValidOne)
{
    TfrmPlaceEntry entry(Sources());
    // Valid values are set first, so the refusals below have a previous value to fall back to.
    entry.SetLatitude(10.5);
    entry.SetLongitude(20.25);
    // Neither text is accepted. Each field shows its own message, in the order the fields were
    // left, and its edit is rewritten with the last valid value.
    Leave(entry.LatitudeEdit(), "95 N");
    Leave(entry.LongitudeEdit(), "east-ish");
    EXPECT_EQ(messages->MessageTexts(),
              (std::vector<std::string>{"Please enter a valid latitude.", "Please enter a valid longitude."}));
    // Exact equality holds because the refused texts never touched the stored doubles.
    EXPECT_EQ(entry.Latitude(), 10.5);
    EXPECT_EQ(entry.Longitude(), 20.25);
    EXPECT_EQ(entry.LatitudeEdit().text(), LatitudeText(10.5));
    // A plain signed decimal is accepted, and then the empty text reads as 0.
    Leave(entry.LatitudeEdit(), "-33.5");
    EXPECT_EQ(entry.Latitude(), -33.5);
    Leave(entry.LatitudeEdit(), "");
    EXPECT_EQ(entry.Latitude(), 0) << "an empty text reads 0";
}

TEST_F(PlaceTools, LookupTakesTheFirstMatchItFocusesWhenShown)
{
    TfrmPlaceEntry entry(Sources());
    // setText rather than Leave: no editingFinished fires, so no automatic lookup runs. The text
    // only seeds the lookup dialog opened below.
    entry.NameEdit().setText("Gainesville");
    int rows = 0;
    int focused = -1;
    // WhenShown registers the callback before the click. It runs once the dialog the click opens
    // appears, reads its grid, and OK takes the focused row.
    WhenShown<TfrmPlaceLookup>([&](TfrmPlaceLookup& lookup) {
        rows = lookup.PlaceSearch().Grid()->model()->rowCount();
        focused = lookup.PlaceSearch().Grid()->currentIndex().row();
        SaveGrab(lookup, "place_lookup_gainesville");
        lookup.OKButton().click();
    });
    entry.LookupButton().click();
    EXPECT_GE(rows, 2) << "the text set while hidden is shown with all its matches";
    EXPECT_EQ(focused, 0);
    // The accepted match is one of the gazetteer's full "Gainesville, ..." names, and taking it
    // also fills the coordinates.
    EXPECT_TRUE(entry.PlaceName().startsWith("Gainesville, ")) << entry.PlaceName().toStdString();
    EXPECT_TRUE(entry.HasCoordinates());
}

TEST_F(PlaceTools, TheConverterShowsAPointInEachSystemAndRefusesABadGridReference)
{
    TfrmCoordinateConverter converter(Sources());
    converter.show();
    TfrmCoordinateEntry& in = converter.CoordinateIn();
    TfrmCoordinateEntry& out = converter.CoordinateOut();
    EXPECT_EQ(in.CoordinateType(), ctLatLongDecimal) << "the preferred format is decimal";
    EXPECT_TRUE(out.LookupButton().isHidden());

    // For the latitude/longitude types, Value1 and Value2 hold latitude and longitude.
    Leave(in.Value1(), "51.5");
    Leave(in.Value2(), "-0.1");
    // With the output set to British Grid, Convert writes a single grid reference. That is why
    // Value2 is hidden and Label1 is relabelled.
    out.TypeBox().setCurrentIndex(ctBritishGrid);
    converter.ConvertButton().click();
    // Only the shape is pinned, the letters TQ and six digits; the exact digits are not.
    EXPECT_TRUE(QRegularExpression("^TQ\\d{6}$").match(out.Value1().text()).hasMatch()) << out.Value1().text().toStdString();
    EXPECT_EQ(out.Label1().text(), "Grid Ref.");
    EXPECT_TRUE(out.Value2().isHidden());
    SaveGrab(converter, "coordinate_converter_british_grid");

    // Changing the output type alone re-renders the held point without another Convert click. The
    // DMS texts are built with an explicit format, not the decimal preference.
    out.TypeBox().setCurrentIndex(ctLatLongDMS);
    EXPECT_EQ(out.Value1().text(), LatitudeText(51.5, places::CoordinateStringFormat::DegreesMinutesSeconds));
    EXPECT_EQ(out.Value2().text(), LongitudeText(-0.1, places::CoordinateStringFormat::DegreesMinutesSeconds));
    EXPECT_FALSE(out.Value2().isHidden());

    // Switching the input to British Grid shows the current point as a reference. That text is
    // saved to check that it comes back after a refused entry.
    in.TypeBox().setCurrentIndex(ctBritishGrid);
    const QString reference = in.Value1().text();
    // A refused reference shows the grid message and changes nothing: the latitude stays 51.5 and
    // the edit gets the saved reference back.
    Leave(in.Value1(), "XX 12");
    EXPECT_EQ(messages->MessageTexts().back(), kInvalidGridReferenceMessage);
    EXPECT_EQ(in.Latitude(), 51.5);
    EXPECT_EQ(in.Value1().text(), reference);
    in.TypeBox().setCurrentIndex(ctIrishGrid);
    // An Irish reference is converted when left; the check allows 0.2 degrees.
    Leave(in.Value1(), "O1590034200");
    EXPECT_NEAR(in.Latitude(), 53.35, 0.2) << "Dublin";
}

TEST_F(PlaceTools, TheCalculatorNeedsBothPlacesAndGivesDistanceAndBearing)
{
    TfrmDistanceCalculator calculator(Sources());
    calculator.show();
    // The first click has neither place and the second has only Place1. Each click reports one
    // missing place, first place before second, which gives exactly these two messages.
    calculator.CalculateButton().click();
    Leave(calculator.Place1().NameEdit(), "Chicago");
    calculator.CalculateButton().click();
    EXPECT_EQ(messages->MessageTexts(), (std::vector<std::string>{"Please enter the first set of coordinates.",
                                                                  "Please enter the second set of coordinates."}));
    // The second place needs no name: coordinates alone are enough to calculate.
    calculator.Place2().SetLatitude(38.62727);
    calculator.Place2().SetLongitude(-90.19789);
    calculator.CalculateButton().click();
    // The expected values use the same places functions on Chicago's gazetteer coordinates 41.85,
    // -87.65. So the test checks the window's wiring and formatting, not the spherical maths.
    const double distance = places::GreatCircleDistance(places::DistanceUnits::Kilometres, 41.85, -87.65, 38.62727, -90.19789);
    EXPECT_EQ(calculator.DistanceShown().toStdString(), DistanceText(distance, places::DistanceUnits::Kilometres));
    EXPECT_TRUE(calculator.DistanceShown().endsWith(" kilometers"));
    EXPECT_EQ(calculator.BearingShown().toStdString(),
              places::BearingToStr(false, places::InitialBearing(41.85, -87.65, 38.62727, -90.19789)));
    SaveGrab(calculator, "distance_calculator");
}

// --- the personal place list -------------------------------------------------------------------

void FocusRow(TfrmList& list, int row) { list.Grid()->setCurrentIndex(list.Model()->index(row, 0)); }

TEST_F(PlaceTools, ThePersonalListEditsDeletesAndAddsEntries)
{
    // Four entries whose rows come out in this order here, so row 1 is "Bb" and row 2 is "Cc".
    dictionary.Add("Aa", "Alpha", 1, 1);
    dictionary.Add("Bb", "Beta", 2, 2);
    dictionary.Add("Cc", "Gamma", 3, 3);
    dictionary.Add("Dd", "Delta", 4, 4);
    TfrmUserPlaceDictionary list(dictionary, Sources());
    list.show();
    EXPECT_EQ(list.Model()->headerData(1, Qt::Horizontal).toString(), "Matched To");
    // Column 2 shows the latitude, formatted by LatitudeText.
    EXPECT_EQ(list.Model()->index(1, 2).data().toString(), LatitudeText(2));
    SaveGrab(list, "personal_place_list");

    // Only the matched name changes: the entry of the same text is replaced.
    FocusRow(list, 1);
    // Captured in the callback because the dialog is gone when trigger returns.
    QString title;
    WhenShown<TfrmEditPlace>([&](TfrmEditPlace& dialog) {
        title = dialog.windowTitle();
        EXPECT_EQ(dialog.NameEdit().text(), "Bb");
        dialog.MatchedToEdit().setText("Beta Town");
        dialog.OKButton().click();
    });
    // Edit acts on the focused row set by FocusRow and opens the dialog filled from that entry.
    list.EditAction()->trigger();
    EXPECT_EQ(title, "Edit User Place Dictionary Item");
    ASSERT_EQ(dictionary.Count(), 4u);
    // Only MatchText changes; the stored latitude of 2 survives the edit.
    EXPECT_EQ(dictionary.Lookup("Bb")->MatchText, "Beta Town");
    EXPECT_NEAR(dictionary.Lookup("Bb")->GetLatitude(), 2, 1e-6);

    // Renamed onto another entry's text: one entry is left, with the edited values.
    FocusRow(list, 2);
    WhenShown<TfrmEditPlace>([&](TfrmEditPlace& dialog) {
        dialog.NameEdit().setText("Dd");
        dialog.OKButton().click();
    });
    list.EditAction()->trigger();
    ASSERT_EQ(dictionary.Count(), 3u);
    EXPECT_EQ(dictionary.Lookup("Cc"), nullptr);
    // Cc's values now sit under "Dd", and Delta, Dd's old match, is gone.
    EXPECT_EQ(dictionary.Lookup("Dd")->MatchText, "Gamma");

    // A bad latitude keeps the dialog open; Cancel then changes nothing.
    FocusRow(list, 0);
    bool stayedOpen = false;
    WhenShown<TfrmEditPlace>([&](TfrmEditPlace& dialog) {
        dialog.LatitudeEdit().setText("north");
        dialog.OKButton().click();
        // Read inside the callback, right after the OK click, while the dialog is still running.
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    list.EditAction()->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages->MessageTexts().back(), "Please enter a valid Latitude.");
    // Cancel after the refused OK leaves Aa's match as it was.
    EXPECT_EQ(dictionary.Lookup("Aa")->MatchText, "Alpha");

    // Three selected rows: one question naming them, then they go.
    list.Grid()->selectAll();
    // The reply is scripted before the trigger because the question is asked inside it.
    messages->Answer(MessageButton::No);
    list.DeleteAction()->trigger();
    EXPECT_EQ(messages->MessageTexts().back(), "Delete these 3 dictionary items?");
    EXPECT_EQ(dictionary.Count(), 3u) << "No keeps them";
    messages->Answer(MessageButton::Yes);
    list.DeleteAction()->trigger();
    // Yes removes all three, and the model drops its rows with them.
    EXPECT_EQ(dictionary.Count(), 0u);
    EXPECT_EQ(list.Model()->rowCount(), 0);

    WhenShown<TfrmEditPlace>([&](TfrmEditPlace& dialog) {
        title = dialog.windowTitle();
        EXPECT_FALSE(dialog.UsePersonalPlaces);
        Leave(dialog.NameEdit(), "Chicago");
        EXPECT_EQ(dialog.MatchedToEdit().text(), kChicago) << "leaving the name looks it up";
        // The name is replaced after the lookup, so Chicago's coordinates stay and only the saved
        // name changes. The padding checks that names are trimmed.
        dialog.NameEdit().setText("  Uncle's  ");
        dialog.OKButton().click();
    });
    list.AddAction()->trigger();
    EXPECT_EQ(title, "Add User Place Dictionary Item");
    ASSERT_NE(dictionary.Lookup("Uncle's"), nullptr) << "names are trimmed";
    // The latitude is Chicago's, kept from the lookup made when the name was first left.
    EXPECT_NEAR(dictionary.Lookup("Uncle's")->GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(list.Model()->rowCount(), 1);
}

TEST_F(PlaceTools, ClearingThePersonalListWritesTheEmptyDictionary)
{
    const testing_support::ScratchFolder scratch;
    const std::filesystem::path file = scratch.path() / "PersonalPlaces.xml";
    places::TPersonalPlaceList filed;
    // The file does not exist yet. The list keeps this path, and the later Save calls without
    // arguments write to it.
    filed.LoadFromFile(file);
    filed.Add("Home", "Chatham", 39.67, -89.7);
    filed.Save();
    {
        TfrmUserPlaceDictionary list(filed, Sources());
        messages->Answer(MessageButton::Yes);
        list.ClearAction()->trigger();
        EXPECT_EQ(messages->MessageTexts().back(), "Are you sure you wish to clear the User Place Dictionary?");
    }
    EXPECT_TRUE(filed.Modified());
    // The empty list is saved here, and rereading from disk shows that the empty dictionary
    // replaced the one saved above.
    filed.Save();
    places::TPersonalPlaceList reread;
    reread.LoadFromFile(file);
    EXPECT_EQ(reread.Count(), 0u);
}

// --- the genealogy place list ------------------------------------------------------------------

genealogy::TFlexDate Year(int year)
{
    genealogy::TFlexDate date;
    // Only the year is non-zero, with no qualifier, so Ann's birth is dated by year alone.
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, genealogy::TDateQualifier::None};
    return date;
}

// Chicago, IL has no coordinates and a name the gazetteer can match. The second place has an empty
// name, and Springfield has coordinates and a hand-set standardized text. Ann's birth at Chicago
// gives that place one event.
class GenealogyPlaces : public PlaceTools {
protected:
    GenealogyPlaces()
    {
        genealogy::TGenReader builder(database);
        chicago = builder.AddPlaceWithCoords(1, "Chicago, IL", 0, 0, false, false);
        nameless = builder.AddPlaceWithCoords(2, "", 0, 0, false, false);
        springfield = builder.AddPlaceWithCoords(3, "Springfield", 39.8, -89.6, false, false);
        // Set by hand so the tests can show that geocoding leaves a place that already has
        // coordinates alone.
        springfield->Standardized = "as the user left it";
        genealogy::TGenIndiv* ann = builder.AddIndividual(1, "Ann", "Lee", genealogy::TGenSex::Female);
        genealogy::TGenEventType* birth = builder.AddEventType(1, "Birth", "");
        builder.AddIndivEvent(birth, ann, Year(1850), chicago, "", "", true, false, false, false);
    }

    // The place pointers point into this database and are valid only while it lives.
    genealogy::TGenDatabase database;
    genealogy::TGenPlace* chicago = nullptr;
    genealogy::TGenPlace* nameless = nullptr;
    genealogy::TGenPlace* springfield = nullptr;
};

TEST_F(GenealogyPlaces, GeocodeTouchesOnlyNamedPlacesWithoutCoordinatesAndEditWritesThePlace)
{
    TfrmPlaceList list(database, Sources());
    list.show();
    int modified = 0;
    // Counts Modified signals, to show how many each run or edit raises.
    QObject::connect(&list, &TfrmPlaceList::Modified, [&] { ++modified; });
    EXPECT_TRUE(list.Grid()->isColumnHidden(TPlaceListColumns::colSelected));
    EXPECT_EQ(list.Model()->headerData(TPlaceListColumns::colMatchedTo, Qt::Horizontal).toString(), "Matched To");
    // Row 0 is Chicago, and its latitude cell is empty while it has no coordinates.
    EXPECT_EQ(list.Model()->index(0, TPlaceListColumns::colLatitude).data().toString(), "");
    EXPECT_EQ(list.Model()->index(2, TPlaceListColumns::colLongitude).data().toString(), LongitudeText(-89.6));
    EXPECT_EQ(list.Model()->index(0, TPlaceListColumns::colEvents).data().toInt(), 1);

    // Only Chicago is filled. The nameless place has nothing to look up, and Springfield already
    // has coordinates, so its standardized text survives. The whole run raises one Modified
    // signal.
    list.GeocodeAction()->trigger();
    EXPECT_NEAR(chicago->GetLatitude(), 41.85, 1e-6);
    EXPECT_EQ(chicago->Standardized, kChicago);
    EXPECT_FALSE(nameless->IsGeocoded());
    EXPECT_NEAR(springfield->GetLatitude(), 39.8, 1e-6);
    EXPECT_EQ(springfield->Standardized, "as the user left it");
    EXPECT_EQ(modified, 1);
    // The model refreshes after the run: Chicago's row now shows the gazetteer name.
    EXPECT_EQ(list.Model()->index(0, TPlaceListColumns::colMatchedTo).data().toString(), kChicago);
    SaveGrab(list, "genealogy_place_list_geocoded");

    FocusRow(list, 2);
    QString label;
    WhenShown<TfrmEditGenealogyPlace>([&](TfrmEditGenealogyPlace& dialog) {
        // The edit dialog labels the name "Matched To" and fills it with the standardized text,
        // not the place's own name.
        label = dialog.Place().NameLabel().text();
        EXPECT_EQ(dialog.Place().NameEdit().text(), "as the user left it");
        dialog.Place().NameEdit().setText("Springfield, Sangamon County");
        // Only the latitude is left with a new value; the longitude keeps -89.6.
        Leave(dialog.Place().LatitudeEdit(), "39.9");
        dialog.accept();
    });
    list.EditAction()->trigger();
    EXPECT_EQ(label, "Matched To :");
    EXPECT_EQ(springfield->Standardized, "Springfield, Sangamon County");
    EXPECT_NEAR(springfield->GetLatitude(), 39.9, 1e-6);
    EXPECT_NEAR(springfield->GetLongitude(), -89.6, 1e-6);
    // The accepted edit raises the second Modified signal.
    EXPECT_EQ(modified, 2);

    // A run that places nothing leaves the atlas unchanged.
    list.GeocodeAction()->trigger();
    EXPECT_EQ(modified, 2);
}

TEST_F(GenealogyPlaces, GeocodeShowsMatchPlacesForWhatTheGazetteerLeavesAndTheAcceptedMatchCounts)
{
    genealogy::TGenReader builder(database);
    // A name the synthetic gazetteer cannot place, added before the list is built.
    genealogy::TGenPlace* atlantis = builder.AddPlaceWithCoords(4, "Atlantis", 0, 0, false, false);
    TfrmPlaceList list(database, Sources());
    list.show();
    int modified = 0;
    QObject::connect(&list, &TfrmPlaceList::Modified, [&] { ++modified; });
    std::vector<std::string> listed;
    // The match window lists only Atlantis. Chicago is placed from the gazetteer without asking,
    // and the nameless place and Springfield are never candidates.
    WhenShown<TfrmGeocodeMatch>([&](TfrmGeocodeMatch& match) {
        for (const TUnmatchedPlace& place : match.Unmatched())
            listed.push_back(place.Text);
        SaveGrab(match, "genealogy_place_list_match_places");
        match.RememberBox()->setChecked(false);
        // Searching Chicago and accepting gives Atlantis Chicago's coordinates.
        match.PlaceSearch()->SetSearchText("Chicago");
        match.AcceptButton()->click();
    });
    list.GeocodeAction()->trigger();
    EXPECT_EQ(listed, std::vector<std::string>{"Atlantis"});
    EXPECT_NEAR(atlantis->GetLatitude(), 41.85, 1e-6) << "the match the user accepted";
    // One signal covers the whole run, even though both Chicago and Atlantis were placed in it.
    EXPECT_EQ(modified, 1);
    // Row 3 is Atlantis, and the list shows its new latitude.
    EXPECT_EQ(list.Model()->index(3, TPlaceListColumns::colLatitude).data().toString(), LatitudeText(41.85));
}

TEST_F(GenealogyPlaces, TheCommandRebuildsTheMarkersAndMarksTheAtlasModified)
{
    TOVMapItemList items(&database, nullptr);
    // A genealogy marker set for all people, whose symbols are placed only where a place has
    // coordinates.
    auto& set = items.AddItem<TOVGenealogyMarkers>();
    set.AllPeople = true;
    set.Rebuild();
    EXPECT_EQ(set.SymbolLayer().GetObjectSource().GetObjectCount(), 0u) << "Chicago has no coordinates yet";
    bool modified = false, rangeUpdated = false;
    // The context routes the command's side effects into local flags, so the test can see each
    // one.
    TPlaceToolsContext context;
    context.Places = Sources();
    context.Genealogy = &database;
    context.MapItems = &items;
    context.MarkModified = [&] { modified = true; };
    context.UpdateTimeSliderRange = [&] { rangeUpdated = true; };
    // The callback geocodes and then closes the list, so ShowGenealogyPlaces can return to the
    // checks below.
    WhenShown<TfrmPlaceList>([](TfrmPlaceList& list) {
        list.GeocodeAction()->trigger();
        list.close();
    });
    ShowGenealogyPlaces(nullptr, context);
    // After the list closes, the command marks the atlas modified, updates the time slider range
    // and rebuilds the markers from the new coordinates.
    EXPECT_TRUE(modified);
    EXPECT_TRUE(rangeUpdated);
    EXPECT_EQ(set.SymbolLayer().GetObjectSource().GetObjectCount(), 1u) << "the symbol is now at Chicago";
}

TEST_F(PlaceTools, AnAtlasIsMarkedModifiedAndItsListsRefreshedWhenThePlaceListGeocodesIt)
{
    TGlobeAtlasView view;
    TData data(view);
    genealogy::TGenReader builder(data.Database());
    genealogy::TGenPlace* chicago = builder.AddPlaceWithCoords(1, "Chicago, IL", 0, 0, false, false);
    int refreshed = 0;
    data.AddChangeHandler([&] { ++refreshed; });
    // The context is built from the atlas data, and only the place sources are swapped for the
    // test's.
    TPlaceToolsContext context = PlaceToolsContextOf(data, nullptr);
    context.Places = Sources();
    WhenShown<TfrmPlaceList>([](TfrmPlaceList& list) {
        list.GeocodeAction()->trigger();
        list.close();
    });
    ShowGenealogyPlaces(nullptr, context);
    EXPECT_NEAR(chicago->GetLatitude(), 41.85, 1e-6);
    EXPECT_TRUE(data.Modified);
    // Checked with at least once, not an exact count, since one run may notify the handler more
    // than once.
    EXPECT_GE(refreshed, 1);
}

// --- the gazetteer and the nearby report -------------------------------------------------------

TEST_F(PlaceTools, TheGazetteerLocatesItsMatchAndReportsWhatIsNear)
{
    TfrmMap map(nullptr, nullptr);
    map.resize(500, 350);
    map.show();
    TfrmGazetteer gazetteer(Sources(), &map, {});
    gazetteer.show();
    EXPECT_EQ(gazetteer.windowTitle(), "Gazetteer");
    EXPECT_FALSE(gazetteer.NearbyPlacesButton().isEnabled()) << "nothing searched, nothing focused";
    EXPECT_EQ(gazetteer.ViewOnMapButton().text(), "&View on Map");
    TfrmPlaceSearch& search = gazetteer.PlaceSearch();
    search.SearchEdit()->setText("London");
    // Return runs the search, and the first match becomes the focused row.
    QTest::keyClick(search.SearchEdit(), Qt::Key_Return);
    QAbstractItemModel& hits = *search.Grid()->model();
    ASSERT_GE(hits.rowCount(), 2);
    EXPECT_TRUE(gazetteer.NearbyPlacesButton().isEnabled()) << "the first match is focused";
    // With no current row the Nearby button turns off; it follows the focus, not the selection.
    search.Grid()->selectionModel()->clearCurrentIndex();
    EXPECT_FALSE(gazetteer.NearbyPlacesButton().isEnabled());
    gazetteer.NearbyPlacesButton().click();  // without a focused row nothing happens
    gazetteer.ViewOnMapButton().click();
    EXPECT_EQ(map.LocatedPoint().Latitude, 0) << "nothing selected, nothing located";
    // Steps the focus through the hits until it lands on a "London, Greater London..." name.
    // rfind(prefix, 0) == 0 is a starts-with test.
    for (int row = 0; row < hits.rowCount(); ++row) {
        search.Grid()->setCurrentIndex(hits.index(row, 0));
        if (search.SelectedResult()->GetFullName().rfind("London, Greater London", 0) == 0)
            break;
    }
    EXPECT_TRUE(gazetteer.NearbyPlacesButton().isEnabled());
    // Proves the loop stopped on that match rather than simply running out of rows.
    ASSERT_EQ(search.SelectedResult()->GetFullName().rfind("London, Greater London", 0), 0u);

    gazetteer.ViewOnMapButton().click();
    // The check compares with DegreesToPointLL's value for 0, 51.50853 and allows 2 in those
    // units.
    EXPECT_NEAR(map.LocatedPoint().Latitude, engine::DegreesToPointLL(0, 51.50853).Latitude, 2);
    SaveGrab(gazetteer, "gazetteer_london");
    SaveGrab(map, "gazetteer_london_on_the_map");

    std::vector<TNearbyRow> rows;
    WhenShown<TfrmNearbyPlaces>([&](TfrmNearbyPlaces& report) {
        // The rows are copied before the report closes, so they can be checked after the click
        // returns.
        rows = report.Rows();
        SaveGrab(report, "nearby_places_london");
        report.close();
    });
    gazetteer.NearbyPlacesButton().click();
    ASSERT_FALSE(rows.empty());
    // The first row is the place of origin itself.
    EXPECT_EQ(rows[0].Place.rfind("London, Greater London", 0), 0u) << rows[0].Place;

    // Escape hides the window, and hiding it clears the cross that View on Map put on the map.
    QTest::keyClick(&gazetteer, Qt::Key_Escape);
    EXPECT_FALSE(gazetteer.isVisible());
    EXPECT_EQ(map.LocatedPoint().Latitude, 0) << "closing takes the cross away";
    EXPECT_EQ(map.LocatedPoint().Longitude, 0);
}

TEST_F(PlaceTools, TheGazetteerComesBackWhereItWas)
{
    {
        TfrmGazetteer gazetteer(Sources(), nullptr, {});
        gazetteer.show();
        // The first window opens at 500 by 400; the size changed here is kept when the window
        // closes.
        EXPECT_EQ(gazetteer.size(), QSize(500, 400));
        gazetteer.resize(430, 310);
        gazetteer.close();
    }
    TfrmGazetteer again(Sources(), nullptr, {});
    // Toggle shows the new window at the size the closed one left; a second Toggle hides it.
    again.Toggle();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.size(), QSize(430, 310));
    again.Toggle();
    EXPECT_FALSE(again.isVisible());
}

TEST_F(PlaceTools, TheNearbyReportAsksForItsOptionsAndShowsTheColumnsTheyChoose)
{
    // This entry is 0.01 degrees of latitude north of Chicago's 41.85, at the same longitude.
    dictionary.Add("Near the Loop", "", 41.86, -87.65);
    TPlaceToolsContext context;
    context.Places = Sources();
    QString units;
    WhenShown<TfrmNearbyPlacesOptions>([&](TfrmNearbyPlacesOptions& options) {
        // The units wording follows the kilometre preference. The search distance defaults to 10
        // and is capped at 100.
        units = options.UnitsLabel().text();
        EXPECT_EQ(options.DistanceBox().value(), 10);
        EXPECT_EQ(options.DistanceBox().maximum(), 100);
        Leave(options.Place().NameEdit(), "Chicago");
        // With genealogy and markers off, only places are reported, and the report hides its name,
        // event and date columns, 1 to 3.
        options.GenealogyBox().setChecked(false);
        options.MarkersBox().setChecked(false);
        SaveGrab(options, "nearby_places_options");
        options.accept();
    });
    bool nameShown = true, eventShown = true, dateShown = true;
    std::vector<QString> distances;
    WhenShown<TfrmNearbyPlaces>([&](TfrmNearbyPlaces& report) {
        nameShown = !report.Grid()->isColumnHidden(1);
        eventShown = !report.Grid()->isColumnHidden(2);
        dateShown = !report.Grid()->isColumnHidden(3);
        for (int row = 0; row < report.Model()->rowCount(); ++row)
            distances.push_back(report.Model()->index(row, 4).data().toString());
        report.close();
    });
    ShowNearbyPlaces(nullptr, context);
    EXPECT_EQ(units, "kilometers of the place of origin");
    EXPECT_FALSE(nameShown);
    EXPECT_FALSE(eventShown);
    EXPECT_FALSE(dateShown);
    // A degree of latitude is about 111.2 km, so 0.01 degrees gives about 1.11 km, shown as "1.1"
    // with one decimal. The origin itself is 0.0 and comes first here.
    ASSERT_EQ(distances.size(), 2u) << "Chicago and the dictionary's entry 1.1 km north";
    EXPECT_EQ(distances[0], "0.0");
    EXPECT_EQ(distances[1], "1.1");
}

}  // namespace
}  // namespace orvane::atlas
