// The place marker set commands through their real dialogs and the marker-set list they refresh:
// "Add Marker Set" with a place set, "Import Places" through the place import wizard, and what
// Cancel and a failure leave behind.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/editors/action_dialog.h"
#include "atlas/qt/editors/map_item_commands.h"
#include "atlas/qt/editors/map_item_editors.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/main/map_item_list_frame.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::atlas {
namespace {

using enum TvkWizardButtonKind;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// Four places the wizard imports, one of them geocoded by name.
const char* const kPlacesFixture = ORVANE_SOURCE_DIR "/atlas/core/tests/data/places.csv";

// Drives the marker-set commands of TMapItemCommands against a real marker-set list frame, with
// scripted message answers and a scratch copy of the places fixture. The fixture wires every host
// callback the commands take either to the list and frame or to the counters modified,
// sliderUpdates and refreshes. Each test can then check what was refreshed and marked, as well as
// what the list holds. Dialogs are answered by handlers registered with WhenShown before the
// command that opens them runs, because the command blocks until they close. Imports go through
// the importInto member, which a test may replace to fake an import that fails.
class PlaceMarkerCommands : public ::testing::Test {
protected:
    PlaceMarkerCommands()
    {
        // Loaded from the scratch folder, so this list and anything written for it belong to this
        // test alone.
        personal.LoadFromFile(scratch.path() / "PersonalPlaces.xml");
        placesFile = scratch.file("places.csv");
        // The wizard reads a copy in the scratch folder, so the import cannot change the fixture
        // in the source tree.
        std::filesystem::copy_file(kPlacesFixture, placesFile);
        frame.SetList(&list);
        frame.resize(240, 160);
        // Builds a new import host on each call. It points the wizard at the synthetic gazetteer
        // and this fixture's personal places, and counts its modifications in the same counter as
        // the commands.
        importInto = [this](TOVPlaceMarkers& set) {
            TPlaceImportHost importHost;
            importHost.PlaceDB = &gazetteer;
            importHost.PersonalPlaces = &personal;
            importHost.MarkModified = [this] { ++modified; };
            return ExecuteImportPlaces(set, importHost, &owner);
        };
        TMapItemCommandHost host;
        host.Owner = &owner;
        host.MapItems = [this]() -> TOVMapItemList& { return list; };
        host.Database = [] { return nullptr; };
        host.HasImportedGenealogy = [] { return false; };
        host.ImportGenealogy = [] {};
        host.MarkModified = [this] { ++modified; };
        host.UpdateTimeSliderRange = [this] { ++sliderUpdates; };
        // Counts each refresh and also refreshes the frame, so Shown() reads the list as the
        // commands left it.
        host.Refresh = [this] {
            ++refreshes;
            frame.Refresh();
        };
        host.FocusedIndex = [this] { return frame.FocusedIndex(); };
        // Calls through the member when the command runs rather than capturing its current value,
        // so a test that reassigns importInto after construction still reaches the commands.
        host.ImportPlacesInto = [this](TOVPlaceMarkers& set) { return importInto(set); };
        // Built last, once host holds every callback; the host is moved into the commands.
        commands = std::make_unique<TMapItemCommands>(std::move(host));
    }

    // The titles the marker-set list shows.
    QStringList Shown() const
    {
        QStringList titles;
        // Reads the frame's own model, so the check is on what the list shows rather than on the
        // list's items.
        const QAbstractItemModel& model = *frame.View().model();
        for (int row = 0; row < model.rowCount(); ++row)
            titles << model.index(row, TMapItemListModel::kTitleColumn).data().toString();
        return titles;
    }
    int LayerCount() const { return list.Layer().Layers().GetCount(); }

    static void Click(TfrmImportPlaces& wizard, TvkWizardButtonKind button)
    {
        QTest::mouseClick(wizard.Wizard()->Button(button), Qt::LeftButton);
    }

    // Runs the wizard through every page on the places file, as a user clicks Next to the end.
    void ImportThePlacesFile()
    {
        // Only registers the handler; the wizard opens, and these clicks run, when the test next
        // calls commands->ImportPlaces().
        WhenShown<TfrmImportPlaces>(owner, [this](TfrmImportPlaces& wizard) {
            Click(wizard, bkNext);
            QListWidget& formats = *wizard.FileTypeList();
            const QList<QListWidgetItem*> comma =
                formats.findItems(QStringLiteral("Comma-Separated Text File"), Qt::MatchExactly);
            // The format is clicked only when exactly one item has that caption; otherwise the
            // wizard goes on with the format it already has.
            if (comma.size() == 1)
                QTest::mouseClick(formats.viewport(), Qt::LeftButton, {}, formats.visualItemRect(comma.first()).center());
            Click(wizard, bkNext);
            wizard.FileNameEdit()->setText(QString::fromStdString(placesFile));
            Click(wizard, bkNext);
            Click(wizard, bkNext);
            Click(wizard, bkNext);
            // If the finish page is not reached within 10 seconds, the wizard is rejected, so its
            // modal loop ends and the test fails instead of hanging.
            if (!QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000)) {
                ADD_FAILURE() << "the wizard did not reach its last page";
                wizard.reject();
                return;
            }
            Click(wizard, bkFinish);
        });
    }

    // A place set of `count` empty markers.
    TOVPlaceMarkers& FullPlaceSet(std::size_t count)
    {
        auto& set = list.AddItem<TOVPlaceMarkers>();
        set.SetTitle("Full");
        set.Reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            set.Add(TPlaceMarker{});
        // Refreshes the frame so the new set is listed before a command reads the focused row.
        frame.Refresh();
        return set;
    }

    ScratchFolder scratch;
    ScopedScriptedMessages messages;
    const ScopedLocaleFormats formats{LocaleFormats{'.', genealogy::DateOrder::DayMonth}};
    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal;
    std::string placesFile;
    QWidget owner;
    // The second argument, a globe in the editor tests, is null here.
    TOVMapItemList list{nullptr, nullptr};
    TfrmMapItemList frame;
    std::function<bool(TOVPlaceMarkers&)> importInto;
    std::unique_ptr<TMapItemCommands> commands;
    int modified = 0;
    int sliderUpdates = 0;
    int refreshes = 0;
};

TEST_F(PlaceMarkerCommands, AddMarkerSetAddsAPlaceSetOnlyWhenItsEditorIsConfirmed)
{
    // Layers are counted before and after, so the test can show that a cancelled add leaves no
    // layer behind.
    const int layers = LayerCount();
    bool placeItemEnabled = false;
    const auto choosePlaces = [&placeItemEnabled](TfrmAddMapItem& dialog) {
        // Recorded inside the handler because the place item's enabled state can only be read
        // while the dialog is open.
        placeItemEnabled = (dialog.Actions().item(TfrmAddMapItem::kPlaceMarkers)->flags() & Qt::ItemIsEnabled) != 0;
        dialog.Actions().setCurrentRow(TfrmAddMapItem::kPlaceMarkers);
        dialog.OkButton().click();
    };
    WhenShown<TfrmAddMapItem>(owner, choosePlaces);
    QString editorTitle;
    WhenShown<TfrmEditMapItem>(owner, [&editorTitle](TfrmEditMapItem& editor) {
        editorTitle = editor.windowTitle();
        editor.Title().setText(QStringLiteral("Trips"));
        // A title is typed, then Cancel: the checks below show that both the new set and the typed
        // title are dropped.
        editor.reject();
    });
    commands->AddMapItem();
    EXPECT_TRUE(placeItemEnabled);
    EXPECT_FALSE(editorTitle.isEmpty()) << "the place set's editor opened";
    EXPECT_EQ(list.Count(), 0) << "Cancel removes the new set";
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_EQ(modified, 0);
    // The refresh runs even after Cancel.
    EXPECT_EQ(refreshes, 1);

    WhenShown<TfrmAddMapItem>(owner, choosePlaces);
    WhenShown<TfrmEditMapItem>(owner, [](TfrmEditMapItem& editor) {
        // Spaces are typed on both sides, so the check below shows the editor trims the title to
        // "Trips".
        editor.Title().setText(QStringLiteral("  Trips "));
        editor.accept();
    });
    commands->AddMapItem();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NE(dynamic_cast<TOVPlaceMarkers*>(&list.Items(0)), nullptr);
    EXPECT_EQ(list.Items(0).Title(), "Trips");
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Trips")});
    EXPECT_EQ(modified, 1);
    EXPECT_GE(sliderUpdates, 1);
    // Two refreshes in all: one per AddMapItem call, whether cancelled or not.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PlaceMarkerCommands, ImportPlacesKeepsTheNewSetOnlyWhenTheWizardFinishes)
{
    list.AddItem<TOVPlaceMarkers>().SetTitle("Earlier");
    frame.Refresh();

    // Cancel, and Yes to the wizard's question: the list is as it was.
    messages->Answer(MessageButton::Yes);
    // Cancel raises a question in the wizard; the Yes queued above confirms it, so the wizard
    // closes.
    WhenShown<TfrmImportPlaces>(owner, [](TfrmImportPlaces& wizard) { Click(wizard, bkCancel); });
    commands->ImportPlaces();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Earlier")});
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(refreshes, 1);

    ImportThePlacesFile();
    commands->ImportPlaces();
    ASSERT_EQ(list.Count(), 2);
    const auto* imported = dynamic_cast<const TOVPlaceMarkers*>(&list.Items(1));
    ASSERT_NE(imported, nullptr);
    // The fixture file holds four places, and all four go into the new set, listed after
    // "Earlier".
    EXPECT_EQ(imported->PlaceCount(), 4);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Earlier"), QStringLiteral("places")}));
    EXPECT_GE(modified, 1);
    EXPECT_GE(sliderUpdates, 1);
    // The count is 2: one refresh from the cancelled import and one from this import.
    EXPECT_EQ(refreshes, 2);
    frame.show();
    // The frame is shown before grabbing, so the saved image has the list drawn.
    SaveGrab(frame, QStringLiteral("marker-set-list-imported-places"));
}

TEST_F(PlaceMarkerCommands, AFailedImportRemovesTheNewSetAndStillRefreshes)
{
    // Replaces the real import: it adds a marker and then throws, so the new set is not empty when
    // the failure hits.
    importInto = [](TOVPlaceMarkers& set) -> bool {
        set.Add(std::make_unique<TPlaceMarker>());
        throw std::runtime_error("the file went away");
    };
    // The error passes out of ImportPlaces, yet the set it made is gone, nothing is marked
    // modified and the list is still refreshed once.
    EXPECT_THROW(commands->ImportPlaces(), std::runtime_error);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(refreshes, 1);
}

// The place sets together hold no more markers than an atlas may: an import stops at the limit,
// keeping what it added, and a copy that would pass it is refused; both say so.
TEST_F(PlaceMarkerCommands, ImportAndCopyStopAtTheMarkersAnAtlasMayHold)
{
    // kMaxPlaceMarkers - 2 empty markers leave room for exactly two of the file's four places.
    FullPlaceSet(TOVMapItemList::kMaxPlaceMarkers - 2);
    ImportThePlacesFile();
    commands->ImportPlaces();
    ASSERT_EQ(list.Count(), 2);
    const auto* imported = dynamic_cast<const TOVPlaceMarkers*>(&list.Items(1));
    ASSERT_NE(imported, nullptr);
    // Two of the four are kept, bringing the sets to the limit. The third place is refused with a
    // message naming its row, and the import stops there.
    EXPECT_EQ(imported->PlaceCount(), 2);
    EXPECT_EQ(list.PlaceMarkerCount(), TOVMapItemList::kMaxPlaceMarkers);
    const std::vector<std::string> shown = messages->MessageTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "The marker sets hold 2000000 place markers together, as many as an atlas can hold: the "
                             "import stopped at row 3, which was not added.");

    // Focuses the imported set at row 1, because CopyMapItem copies the item at the focused index.
    frame.View().setCurrentIndex(frame.View().model()->index(1, TMapItemListModel::kTitleColumn));
    ASSERT_EQ(frame.FocusedIndex(), 1);
    commands->CopyMapItem();
    // The copy would add 2 markers to a list already at the limit, so the count stays 2 and a
    // message gives the reason.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(messages->MessageTexts().back(),
              "The marker set \"places\" is not copied: with its 2 markers, the marker sets would hold more than "
              "2000000 place markers together, more than an atlas can hold.");
}

}  // namespace
}  // namespace orvane::atlas
