// The place-marker editor offscreen: the grid's cells, the commands' enabled states, moving,
// sorting, deleting with the question answered, the check-box clicks, typing to search, the
// tools (export, geocode) and Cancel after marker changes. Message boxes are scripted; modal
// dialogs are driven once they show; the map is drawn through the program's renderer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_marker_grid_rules.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/map_item_commands.h"
#include "atlas/qt/editors/place_marker_dialog.h"
#include "atlas/qt/editors/place_markers_editor.h"
#include "atlas/qt/editors/place_markers_model.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/map/ov_renderer.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/globe/globe.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/qt/qt_renderer.h"
#include "genealogy/flex_date.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using Model = TPlaceMarkersDataSource;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// The synthetic gazetteer and an empty personal place list, handed to an editor's host.
struct TestPlaces {
    // Tests the place-marker set editor TfrmEditPlaceMarkers offscreen. The editor opens on one
    // set in a TOVMapItemList drawn on a real globe. Tests drive its grid, buttons, menu actions
    // and drag calls, then check the set's order and fields, the grid's model, the message texts
    // and the drawn map. Tests call Fill before Open, so the editor loads markers already in the
    // set, and RedAt draws the globe and samples pixels to tell whether a marker is still drawn.
    // TestPlaces hands a gazetteer and personal list to the editor's host for geocoding and
    // importing, and PlaceMarkersCommands reaches the editor through TMapItemCommands instead of
    // building it.
    explicit TestPlaces(TPlaceMarkersEditorHost& host)
    {
        personal.LoadFromFile(scratch.path() / "PersonalPlaces.xml");
        host.Places.PlaceDB = &gazetteer;
        host.Places.PersonalPlaces = &personal;
    }
    // Gives the personal list a file path of this test's own.
    const ScratchFolder scratch;
    // Held in this struct, so the host's pointers are valid only while the TestPlaces object
    // lives; the tests keep it for the whole test.
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal;
};

// One marker for Fill: label, place name and coordinates in degrees, where 0, 0 leaves it not
// geocoded.
struct MarkerRow {
    const char* label;
    const char* place;
    double latitude;
    double longitude;
};

// A set of place markers on a Mercator map of Europe drawn with red squares, and its editor.
class PlaceMarkersEditor : public ::testing::Test {
protected:
    // Sets the globe up so RedAt can find a marker by its colour. The view is 600 by 400 Mercator
    // on white with no graticule, centred on 10° E, 50° N and zoomed five times from the whole
    // world. Each marker is a 12-pixel red square with no connector and no label.
    PlaceMarkersEditor() : globe(std::make_unique<TOVRenderer>())
    {
        // Decimal with a sign gives the grid's coordinate texts, such as 51.5000000 and
        // -0.1250000.
        Preferences().LatLongStringFormat = places::CoordinateStringFormat::Decimal;
        Preferences().LatLongDirectionFormat = places::CoordinateDirectionFormat::Sign;
        globe.SetClientSize(600, 400);
        globe.Projector().SetProjectionClass(engine::TGMercatorPrj::kClassName);
        globe.FitWorld();
        globe.Graticule().SetDrawMode(engine::gdNone);
        globe.SetLabelRenderer(std::make_unique<TOVLabelRenderer>(&globe));
        globe.SetColor(engine::clWhite);
        globe.SetSurfaceColor(engine::clWhite);
        // DegreesToPointLL takes longitude first, the same order RedAt uses.
        globe.CenterOnPointLL(engine::DegreesToPointLL(10, 50));
        globe.Projector().SetScaleFactor(globe.Projector().ScaleFactor() * 5);
        // The list is given the globe, so its sets are drawn on it.
        list = std::make_unique<TOVMapItemList>(nullptr, &globe);
        // The list owns the set; set only points into it.
        set = &list->AddItem<TOVPlaceMarkers>();
        set->SymbolArtist().Shape = ssSquare;
        set->SymbolArtist().Size = 12;
        set->SymbolArtist().FillColor = engine::clRed;
        set->SymbolArtist().ConnectorSize = 0;
        set->LabelSettings().Visible = false;
    }

    void Fill(std::initializer_list<MarkerRow> rows)
    {
        for (const MarkerRow& row : rows) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->Label = row.label;
            marker->Name = row.place;
            marker->SetLatitude(row.latitude);
            marker->SetLongitude(row.longitude);
            set->Add(std::move(marker));
        }
        // Rebuilt after the adds, so the map draws the new markers.
        set->Rebuild();
    }
    // Five markers across Europe, A to E.
    void FillFive()
    {
        Fill({{"A", "London", 51.5, -0.13},
              {"B", "Paris", 48.86, 2.35},
              {"C", "Berlin", 52.52, 13.4},
              {"D", "Rome", 41.9, 12.5},
              {"E", "Madrid", 40.42, -3.7}});
    }

    TfrmEditPlaceMarkers& Open()
    {
        // A new editor is made each time, on the current host, so callbacks a test sets on host
        // before Open are the ones used.
        editor = std::make_unique<TfrmEditPlaceMarkers>(host, &owner);
        editor->LoadMapItem(*set);
        editor->show();
        return *editor;
    }

    std::string Labels() const
    {
        // Labels are single letters in most tests, so the order reads as one word, such as
        // "ABCDE".
        std::string labels;
        for (int i = 0; i < set->PlaceCount(); ++i)
            labels += set->Places(i).Label;
        return labels;
    }
    QString Cell(int row, int column) const
    {
        return editor->DataSource().index(row, column).data().toString();
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : editor->View().selectionModel()->selectedRows())
            rows.push_back(index.row());
        // Sorted, so comparisons do not depend on the order in which the selection model lists
        // rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void Select(std::initializer_list<int> rows)
    {
        QItemSelectionModel& selection = *editor->View().selectionModel();
        selection.clearSelection();
        for (const int row : rows)
            selection.select(editor->DataSource().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current index moves to the first row given, with NoUpdate so the selection just made
        // is kept; rows must not be empty.
        selection.setCurrentIndex(editor->DataSource().index(*rows.begin(), 1), QItemSelectionModel::NoUpdate);
    }
    void ClickCell(int row, int column)
    {
        QTableView& view = editor->View();
        // A real click on the cell's centre, so the view's own mouse handling runs, check boxes
        // included.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(editor->DataSource().index(row, column)).center());
    }

    // Whether the map shows the set's red near the place.
    bool RedAt(double latitude, double longitude)
    {
        // Redraw and Paint both run before the image is read, so the image shows the set as it is
        // now.
        globe.Redraw();
        globe.Paint();
        const QImage image = static_cast<engine::TGQtRenderer&>(globe.Renderer()).Image();
        engine::TPoint at;
        globe.Projector().PointLLToXY(engine::DegreesToPointLL(longitude, latitude), at);
        // Searches the 7 by 7 pixels around the projected point; any pixel with red above 200 and
        // green and blue below 60 counts.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QColor pixel(image.pixel(at.X + dx, at.Y + dy));
                if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
                    return true;
            }
        return false;
    }

    testing_support::ScopedPreferences preferences;
    ScopedScriptedMessages messages;
    QWidget owner;
    // Declared before list, so the list, which is given this globe, is destroyed first.
    engine::TGGlobe globe;
    std::unique_ptr<TOVMapItemList> list;
    TOVPlaceMarkers* set = nullptr;
    // Tests set callbacks on host before calling Open.
    TPlaceMarkersEditorHost host;
    // Declared last, so the editor is destroyed before the list and set it shows.
    std::unique_ptr<TfrmEditPlaceMarkers> editor;
};

TEST_F(PlaceMarkersEditor, GridShowsTheMarkersCellsWithEmptyCoordinatesWhenNotGeocoded)
{
    // The second marker sits at 0, 0, so it is not geocoded and its coordinate cells are empty.
    Fill({{"Home", "London, England", 51.5, -0.125}, {"Farm", "Nowhere", 0, 0}});
    set->Places(0).Date = genealogy::StrToFlexDate("12 Mar 1850").date;
    set->Places(1).Visible = false;
    set->Places(1).DrawLine = false;
    TfrmEditPlaceMarkers& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Place Markers"));
    EXPECT_EQ(dialog.MapItemBox().title(), QStringLiteral(" Place Markers "));
    EXPECT_EQ(dialog.AddButton().toolTip(), QStringLiteral("Add a new place"));
    EXPECT_EQ(dialog.EditButton().toolTip(), QStringLiteral("Edit the selected place"));

    const Model& model = dialog.DataSource();
    ASSERT_EQ(model.rowCount(), 2);
    // Seven columns; the two check-box columns have no caption text but show a pixmap in the
    // header, checked below.
    const QStringList captions{"", "Label", "Date", "Place", "Latitude", "Longitude", ""};
    for (int column = 0; column < Model::kColumnCount; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), captions[column]) << column;
    EXPECT_FALSE(model.headerData(Model::kVisibleColumn, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(model.headerData(Model::kLineColumn, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());

    EXPECT_EQ(Cell(0, Model::kLabelColumn), "Home");
    EXPECT_EQ(Cell(0, Model::kDateColumn), "12 Mar 1850");
    EXPECT_EQ(Cell(0, Model::kPlaceColumn), "London, England");
    EXPECT_EQ(Cell(0, Model::kLatitudeColumn), "51.5000000");
    // Seven decimals with the sign format: -0.125 reads "-0.1250000".
    EXPECT_EQ(Cell(0, Model::kLongitudeColumn), "-0.1250000");
    EXPECT_EQ(model.index(0, Model::kLatitudeColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(Cell(1, Model::kLatitudeColumn), "");
    EXPECT_EQ(Cell(1, Model::kLongitudeColumn), "");
    EXPECT_EQ(model.index(0, Model::kVisibleColumn).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model.index(1, Model::kVisibleColumn).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(model.index(1, Model::kLineColumn).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(model.flags(model.index(0, Model::kLabelColumn)) & Qt::ItemIsEditable);

    // The menu of tools, in its order.
    QStringList items;
    for (QAction* action : dialog.ToolsMenu().actions())
        items << action->text();
    // The empty texts are the menu's separators.
    EXPECT_EQ(items, (QStringList{"&Import", "&Export", "&Geocode", "", "&Sort", "", "&Clear"}));
    SaveGrab(dialog, QStringLiteral("edit_place_markers_dialog"));
}

TEST_F(PlaceMarkersEditor, EditAndDeleteAreEnabledExactlyWithAFocusedRow)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    EXPECT_FALSE(dialog.EditButton().isEnabled());
    EXPECT_FALSE(dialog.DeleteButton().isEnabled());
    // A click selects row 2 and focuses it, which enables Edit and Delete.
    ClickCell(2, Model::kPlaceColumn);
    EXPECT_TRUE(dialog.EditButton().isEnabled());
    EXPECT_TRUE(dialog.DeleteButton().isEnabled());
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    dialog.actSort(static_cast<int>(TPlaceMarkerSortKey::Label));
    // The sort clears the selection and focuses the first row.
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(dialog.View().currentIndex().row(), 0);
    // Edit stays enabled after the sort, although nothing is selected, because row 0 is focused.
    EXPECT_TRUE(dialog.EditButton().isEnabled());
    set->Clear();
    // The set is emptied outside the editor; DataChanged tells the model, and with no rows left
    // both buttons turn off.
    dialog.DataSource().DataChanged();
    EXPECT_FALSE(dialog.EditButton().isEnabled());
    EXPECT_FALSE(dialog.DeleteButton().isEnabled());
}

TEST_F(PlaceMarkersEditor, MovesKeepTheBlockSelectedAndCloseGaps)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    // A selection with a gap: A and C in ABCDE.
    Select({0, 2});
    // Moving down gathers the block: A and C end up together at rows 2 and 3, after B and D, and
    // stay selected.
    QTest::mouseClick(&dialog.MoveDownButton(), Qt::LeftButton);
    EXPECT_EQ(Labels(), "BDACE");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(dialog.View().currentIndex().row(), 2);
    // Up moves the pair one row: BACDE, with rows 1 and 2 selected.
    QTest::mouseClick(&dialog.MoveUpButton(), Qt::LeftButton);
    EXPECT_EQ(Labels(), "BACDE");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    QTest::mouseClick(&dialog.MoveUpButton(), Qt::LeftButton);
    QTest::mouseClick(&dialog.MoveUpButton(), Qt::LeftButton);  // the first row stays
    // ACBDE: the first Up reached row 0, and the second changed nothing.
    EXPECT_EQ(Labels(), "ACBDE");
    Select({4});
    QTest::mouseClick(&dialog.MoveDownButton(), Qt::LeftButton);  // the last row stays
    EXPECT_EQ(Labels(), "ACBDE");
    // Any of these moves counts as a direct change.
    EXPECT_TRUE(dialog.ChangedDirectly());

    // Drags: refused onto a dragged row, below the rows only from this grid.
    Select({0, 1});
    dialog.ViewStartDrag(true);
    // Row 1 holds a dragged row, so the drop is refused there; row 3 holds none and is accepted.
    EXPECT_FALSE(dialog.ViewDragOver(1, true, true));
    EXPECT_TRUE(dialog.ViewDragOver(3, true, true));
    EXPECT_FALSE(dialog.ViewDragOver(-1, false, true));
    // Dropped below the rows, A and C go to the end in their order, giving BDEAC, still selected
    // at rows 3 and 4.
    dialog.ViewDragDrop(-1);
    EXPECT_EQ(Labels(), "BDEAC");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
}

TEST_F(PlaceMarkersEditor, SortByLatitudePutsTheSouthFirst)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    QAction* byLatitude = dialog.SortAction(static_cast<int>(TPlaceMarkerSortKey::Latitude));
    ASSERT_NE(byLatitude, nullptr);
    EXPECT_EQ(byLatitude->text(), QStringLiteral("By &Latitude"));
    byLatitude->trigger();
    // South first: E 40.42, D 41.9, B 48.86, A 51.5, C 52.52.
    EXPECT_EQ(Labels(), "EDBAC");
    EXPECT_EQ(Cell(0, Model::kLabelColumn), "E");
}

TEST_F(PlaceMarkersEditor, DeleteAsksAndTheMapStopsDrawingTheDeletedMarkersAtOnce)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    // Berlin, marker C, is drawn before the delete.
    ASSERT_TRUE(RedAt(52.52, 13.4));
    // Rows 0, 2 and 3 are A, C and D.
    Select({0, 2, 3});
    // No is queued for the question the click asks, so nothing is deleted and nothing counts as
    // changed.
    messages->Answer(MessageButton::No);
    QTest::mouseClick(&dialog.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(messages->MessageTexts().back(), "Delete these 3 place markers?");
    EXPECT_EQ(Labels(), "ABCDE");
    EXPECT_FALSE(dialog.ChangedDirectly());

    messages->Answer(MessageButton::Yes);
    QTest::mouseClick(&dialog.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Labels(), "BE");
    EXPECT_EQ(dialog.DataSource().rowCount(), 2);
    // Rebuilt before the markers were freed: the map draws the rest only.
    EXPECT_FALSE(RedAt(52.52, 13.4));
    EXPECT_TRUE(RedAt(48.86, 2.35));

    Select({1});
    messages->Answer(MessageButton::Yes);
    // actDeleteExecute asks in the singular when one row is selected; here that row is E.
    dialog.actDeleteExecute();
    EXPECT_EQ(messages->MessageTexts().back(), "Delete this place marker?");
    EXPECT_EQ(Labels(), "B");

    messages->Answer(MessageButton::Yes);
    // Clear asks about all the markers, and on Yes empties the set and clears it from the map.
    dialog.ClearAction().trigger();
    EXPECT_EQ(messages->MessageTexts().back(), "Delete all the place markers?");
    EXPECT_EQ(set->PlaceCount(), 0);
    EXPECT_FALSE(RedAt(48.86, 2.35));
    // The number of texts so far, to show that the next Clear asks nothing.
    const auto asked = messages->MessageTexts().size();
    dialog.ClearAction().trigger();  // nothing to clear: no question
    EXPECT_EQ(messages->MessageTexts().size(), asked);
}

TEST_F(PlaceMarkersEditor, ACheckBoxClickTogglesThroughTheGridAndKeepsTheSelection)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    Select({2, 3});
    // A click in a check-box column toggles that marker alone and leaves rows 2 and 3 selected.
    ClickCell(0, Model::kVisibleColumn);
    EXPECT_FALSE(set->Places(0).Visible);
    ClickCell(4, Model::kLineColumn);
    EXPECT_FALSE(set->Places(4).DrawLine);
    // A second click sets it back.
    ClickCell(4, Model::kLineColumn);
    EXPECT_TRUE(set->Places(4).DrawLine);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(dialog.View().currentIndex().row(), 2);
    EXPECT_TRUE(dialog.ChangedDirectly());
}

TEST_F(PlaceMarkersEditor, TypingSearchesTheLabels)
{
    // Two labels start with b: Bravo at row 1 and beta at row 2.
    Fill({{"alpha", "", 1, 1}, {"Bravo", "", 2, 2}, {"beta", "", 3, 3}, {"charlie", "", 4, 4}});
    TfrmEditPlaceMarkers& dialog = Open();
    dialog.View().setFocus();
    // Typed quickly, "be" is one search: it passes Bravo and lands on beta at row 2, which it also
    // selects.
    QTest::keyClicks(&dialog.View(), QStringLiteral("be"));
    EXPECT_EQ(dialog.View().currentIndex().row(), 2);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    // Waiting past the keyboard input interval ends that search, so "C" starts a new one and finds
    // charlie; case is ignored.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&dialog.View(), QStringLiteral("C"));
    EXPECT_EQ(dialog.View().currentIndex().row(), 3);
}

TEST_F(PlaceMarkersEditor, AddAndEditGoThroughTheOneMarkerDialog)
{
    FillFive();
    bool confirm = false;
    int asked = 0;
    // Stands in for the marker dialog: it counts the calls, sets the label and returns confirm as
    // the dialog's result.
    host.EditPlaceMarker = [&](TPlaceMarker& marker, QWidget*) {
        ++asked;
        marker.Label = "New";
        return confirm;
    };
    TfrmEditPlaceMarkers& dialog = Open();
    // Not confirmed: the dialog was asked once, nothing is appended and nothing counts as changed.
    QTest::mouseClick(&dialog.AddButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Labels(), "ABCDE");
    EXPECT_FALSE(dialog.ChangedDirectly());

    confirm = true;
    QTest::mouseClick(&dialog.AddButton(), Qt::LeftButton);
    // Confirmed: the new marker is appended at row 5 and focused.
    EXPECT_EQ(Labels(), "ABCDENew");
    EXPECT_EQ(Cell(5, Model::kLabelColumn), "New");
    EXPECT_EQ(dialog.View().currentIndex().row(), 5);

    // A double click edits the row.
    const QPoint at = dialog.View().visualRect(dialog.DataSource().index(1, Model::kPlaceColumn)).center();
    // The first click only selects; the double click makes the third call and edits row 1 where it
    // is.
    QTest::mouseClick(dialog.View().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.View().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(set->Places(1).Label, "New");
    // In a check-box column the first click toggles, the double click only edits.
    const QPoint box = dialog.View().visualRect(dialog.DataSource().index(2, Model::kVisibleColumn)).center();
    // The click toggles Visible off; the double click makes the fourth call and does not toggle it
    // back.
    QTest::mouseClick(dialog.View().viewport(), Qt::LeftButton, {}, box);
    QTest::mouseDClick(dialog.View().viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(set->Places(2).Visible);
}

TEST_F(PlaceMarkersEditor, AddOpensEditPlaceMarkerAndAppendsOnlyOnOk)
{
    FillFive();
    TfrmEditPlaceMarkers& dialog = Open();
    // This test sets no EditPlaceMarker on the host, and the marker dialog itself is expected to
    // open.
    WhenShown<TfrmEditPlaceMarker>(owner, [](TfrmEditPlaceMarker& one) {
        one.LabelEdit().setText(QStringLiteral("Cancelled"));
        one.reject();
    });
    dialog.actAddExecute();
    EXPECT_EQ(Labels(), "ABCDE");
    EXPECT_FALSE(dialog.ChangedDirectly());

    WhenShown<TfrmEditPlaceMarker>(owner, [](TfrmEditPlaceMarker& one) {
        // The spaces are trimmed, so the label appended is "F".
        one.LabelEdit().setText(QStringLiteral("  F "));
        one.LatitudeEdit().setText(QStringLiteral("45"));
        one.LongitudeEdit().setText(QStringLiteral("5"));
        SaveGrab(one, QStringLiteral("edit_place_marker_from_grid"));
        one.OKButton().click();
    });
    dialog.actAddExecute();
    EXPECT_EQ(Labels(), "ABCDEF");
    // 45 reads back with the grid's seven decimals.
    EXPECT_EQ(Cell(5, Model::kLatitudeColumn), "45.0000000");
    EXPECT_TRUE(dialog.ChangedDirectly());
}

TEST_F(PlaceMarkersEditor, AddIsRefusedWhenTheSetsTogetherHoldAllTheMarkersAnAtlasMay)
{
    FillFive();
    auto& other = list->AddItem<TOVPlaceMarkers>();
    // The other set gets kMaxPlaceMarkers - 5 markers, as i starts at 5, so together with this
    // set's five the atlas is exactly full.
    other.Reserve(TOVMapItemList::kMaxPlaceMarkers - 5);
    for (std::size_t i = 5; i < TOVMapItemList::kMaxPlaceMarkers; ++i)
        other.Add(TPlaceMarker{});
    TfrmEditPlaceMarkers& dialog = Open();
    // The marker's editor opens only once there is room.
    int editorShown = 0;
    WhenShown<TfrmEditPlaceMarker>(owner, [&editorShown](TfrmEditPlaceMarker& one) {
        ++editorShown;
        one.LabelEdit().setText(QStringLiteral("F"));
        one.LatitudeEdit().setText(QStringLiteral("45"));
        one.LongitudeEdit().setText(QStringLiteral("5"));
        one.OKButton().click();
    });
    // Refused before the marker dialog opens: the handler never runs, and a message gives the
    // reason.
    dialog.actAddExecute();
    EXPECT_EQ(editorShown, 0);
    EXPECT_EQ(Labels(), "ABCDE");
    ASSERT_FALSE(messages->MessageTexts().empty());
    EXPECT_EQ(messages->MessageTexts().back(),
              "The marker sets hold 2000000 place markers together, as many as an atlas can hold: no marker can be "
              "added.");
    // One fewer elsewhere, and the marker is added.
    other.Remove(&other.Places(0));
    dialog.actAddExecute();
    EXPECT_EQ(editorShown, 1);
    EXPECT_EQ(Labels(), "ABCDEF");
}

TEST_F(PlaceMarkersEditor, ExportWritesTheGridInEachFormat)
{
    Fill({{"Home", "London", 51.5, -0.125}, {"Farm", "Nowhere", 0, 0}});
    TfrmEditPlaceMarkers& dialog = Open();
    const ScratchFolder scratch;
    const struct {
        GridExportFormat format;
        const char* file;
    } cases[] = {{GridExportFormat::Xls, "places.xls"},
                 {GridExportFormat::Text, "places.txt"},
                 {GridExportFormat::Html, "places.html"},
                 {GridExportFormat::Xml, "places.xml"}};
    for (const auto& c : cases) {
        // ExportTo is given a .any name and returns the name it wrote, with the extension of the
        // format: places.any becomes places.xls, .txt, .html or .xml.
        const QString name = dialog.ExportTo(QString::fromStdString(scratch.file("places.any")), c.format);
        EXPECT_EQ(name, QString::fromStdString(scratch.file(c.file)));
        EXPECT_TRUE(QFile::exists(name)) << c.file;
    }
    // The text export is read back to show it holds a header caption and the row data.
    QFile text(QString::fromStdString(scratch.file("places.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("Label"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Home"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Visible"))) << written.toStdString();
}

TEST_F(PlaceMarkersEditor, GeocodeFillsMarkersWithoutCoordinatesAndListsTheUnknown)
{
    // Wires the gazetteer into host before Open, for the geocode to use.
    const TestPlaces places(host);
    // Known and Placed share a name, but only Known is at 0, 0; Lost names no known place, and
    // Blank has no name.
    Fill({{"Known", "Chicago, IL", 0, 0}, {"Placed", "Chicago, IL", 10, 20}, {"Lost", "Nowhere Town", 0, 0},
          {"Blank", "", 0, 0}});
    TfrmEditPlaceMarkers& dialog = Open();
    QStringList listed;
    // The match dialog opens for the places that were not found; its list is copied and the dialog
    // cancelled.
    WhenShown<TfrmGeocodeMatch>(owner, [&listed](TfrmGeocodeMatch& match) {
        for (int i = 0; i < match.PlaceList()->count(); ++i)
            listed << match.PlaceList()->item(i)->text();
        match.reject();
    });
    dialog.GeocodeAction().trigger();
    EXPECT_NEAR(set->Places(0).GetLatitude(), 41.85, 1e-6);
    // Placed keeps 10, because a marker that already has coordinates is not geocoded.
    EXPECT_NEAR(set->Places(1).GetLatitude(), 10, 1e-6);
    // Only Nowhere Town is listed; Blank, with no name, is not listed and stays without
    // coordinates.
    EXPECT_EQ(listed, QStringList{QStringLiteral("Nowhere Town")});
    EXPECT_FALSE(set->Places(3).IsGeocoded());
    // The grid shows the new coordinates at once.
    EXPECT_FALSE(Cell(0, Model::kLatitudeColumn).isEmpty());
    EXPECT_TRUE(dialog.ChangedDirectly());
}

TEST_F(PlaceMarkersEditor, ImportAddsTheFilesMarkersToThisSet)
{
    const TestPlaces places(host);
    Fill({{"Mine", "York", 53.96, -1.08}});
    TfrmEditPlaceMarkers& dialog = Open();
    WhenShown<TfrmImportPlaces>(owner, [](TfrmImportPlaces& wizard) {
        using enum TvkWizardButtonKind;
        QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
        const QList<QListWidgetItem*> csv =
            wizard.FileTypeList()->findItems(QStringLiteral("Comma-Separated Text File"), Qt::MatchExactly);
        ASSERT_EQ(csv.size(), 1);
        QTest::mouseClick(wizard.FileTypeList()->viewport(), Qt::LeftButton, {},
                          wizard.FileTypeList()->visualItemRect(csv.first()).center());
        QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
        wizard.FileNameEdit()->setText(QStringLiteral(ORVANE_SOURCE_DIR "/atlas/core/tests/data/places.csv"));
        // Three more Next clicks, then a wait of at most 10 seconds for the finish page.
        for (int page = 0; page < 3; ++page)
            QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000));
        QTest::mouseClick(wizard.Wizard()->Button(bkFinish), Qt::LeftButton);
    });
    dialog.ImportAction().trigger();
    // The file's four places are appended after Mine, which stays in row 0.
    EXPECT_EQ(set->PlaceCount(), 5);
    EXPECT_EQ(dialog.DataSource().rowCount(), 5);
    EXPECT_EQ(Cell(0, Model::kLabelColumn), "Mine");
    EXPECT_TRUE(dialog.ChangedDirectly());
}

// ---- through the Markers commands -------------------------------------------------------------

class PlaceMarkersCommands : public PlaceMarkersEditor {
protected:
    // The command host uses the fixture's list. FocusedIndex is always 0, so EditMapItem edits
    // set, the list's first and only item.
    PlaceMarkersCommands()
    {
        TMapItemCommandHost commandHost;
        commandHost.Owner = &owner;
        commandHost.MapItems = [this]() -> TOVMapItemList& { return *list; };
        commandHost.Database = [] { return nullptr; };
        commandHost.HasImportedGenealogy = [] { return false; };
        commandHost.ImportGenealogy = [] {};
        commandHost.MarkModified = [this] { ++modified; };
        // The slider and refresh callbacks do nothing here; only modifications are counted.
        commandHost.UpdateTimeSliderRange = [] {};
        commandHost.Refresh = [] {};
        commandHost.FocusedIndex = [] { return 0; };
        commands = std::make_unique<TMapItemCommands>(std::move(commandHost));
    }

    std::unique_ptr<TMapItemCommands> commands;
    int modified = 0;
};

TEST_F(PlaceMarkersCommands, CancelAfterDeletingRebuildsTheSetAndMarksTheAtlasModified)
{
    FillFive();
    // MakeEditor gives the place-marker editor for a place set.
    EXPECT_NE(dynamic_cast<TfrmEditPlaceMarkers*>(TMapItemCommands::MakeEditor(*set, nullptr, &owner).get()), nullptr);

    // Cancel without marker changes: nothing to rebuild, the atlas unchanged.
    WhenShown<TfrmEditPlaceMarkers>(owner, [](TfrmEditPlaceMarkers& dialog) {
        dialog.Title().setText(QStringLiteral("Trips"));
        dialog.reject();
    });
    // A title is typed, then Cancel with no marker change: the title is not kept and nothing is
    // marked.
    commands->EditMapItem();
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(set->Title(), "");

    WhenShown<TfrmEditPlaceMarkers>(owner, [this](TfrmEditPlaceMarkers& dialog) {
        // The sort gives EDBAC and clears the selection, so row 4, selected next, is C alone.
        dialog.actSort(static_cast<int>(TPlaceMarkerSortKey::Latitude));
        dialog.View().selectionModel()->select(dialog.DataSource().index(4, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        messages->Answer(MessageButton::Yes);
        dialog.actDeleteExecute();
        dialog.Title().setText(QStringLiteral("Trips"));
        // Delete, then Cancel: the delete was made on the set itself and stays.
        dialog.reject();
    });
    commands->EditMapItem();
    // The delete stays, the title does not, and the map shows the set as it is now.
    EXPECT_EQ(Labels(), "EDBA");
    EXPECT_EQ(set->Title(), "");
    // Marked modified once, for the delete that stays after Cancel.
    EXPECT_EQ(modified, 1);
    // Berlin's C is no longer drawn while Madrid's E is, so the map matches the set after Cancel.
    EXPECT_FALSE(RedAt(52.52, 13.4));
    EXPECT_TRUE(RedAt(40.42, -3.7));
}

}  // namespace
}  // namespace orvane::atlas
