/*
 * Tests the list window and the options dialog. For the list, it checks the grid setup, the two
 * toolbar actions, and export through a file dialog, which it drives while that dialog's own event
 * loop runs. It also checks how the exported file's extension is set, and that an XLS export with
 * too many rows is refused. For the options, every test works on a TPreferences backed by an
 * in-memory hive. It checks that the pages show the stored values, that OK writes them back and
 * saves them, that Cancel leaves them alone, and that a hive that cannot be written is reported
 * while the new values still apply. Each modal dialog is handled by a WhenShown callback, which
 * must be registered before the call that opens the dialog, because that call blocks until the
 * dialog closes.
 */
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/file_system.h"
#include "atlas/qt/controls/header_panel.h"
#include "atlas/qt/controls/notebook.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/list_window.h"
#include "atlas/qt/windows/options_dialog.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <functional>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using window_tests::SaveGrab;
using window_tests::WhenShown;

using testing_support::ScratchFolder;

// Builds a model with `rows` rows and three columns. Row 0's name holds an accented letter and the
// characters <, > and &, so each export format must carry them through intact. Every other row is
// named "Place N", and all rows share the same coordinates.
std::unique_ptr<QStandardItemModel> PlacesModel(int rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows, 3);
    model->setHorizontalHeaderLabels({"Place", "Latitude", "Longitude"});
    for (int row = 0; row < rows; ++row) {
        model->setItem(row, 0, new QStandardItem(row == 0 ? QStringLiteral("Caf\u00E9 <Rouge> & Bar") : QStringLiteral("Place %1").arg(row)));
        model->setItem(row, 1, new QStandardItem(QStringLiteral("51\u00B0 30' 26.46\" N")));
        model->setItem(row, 2, new QStandardItem(QStringLiteral("0\u00B0 7' 39.00\" W")));
    }
    return model;
}

TEST(ListWindow, GridToolBarAndExportThroughTheDialog)
{
    const auto model = PlacesModel(3);
    TfrmList list;
    list.setWindowTitle("Personal Places");
    list.SetModel(model.get());
    list.resize(500, 240);
    list.show();
    EXPECT_EQ(list.Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.Grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    const QToolBar* tools = list.findChild<QToolBar*>();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->actions().size(), 2);
    EXPECT_EQ(tools->actions()[0]->text(), "&Export");
    EXPECT_EQ(tools->actions()[1]->text(), "&Close");
    SaveGrab(list, "list-window");

    const ScratchFolder scratch;
    QString dialogTitle, suffixAfterChange, nameAfterChange;
    QStringList filters;
    // The trigger below blocks in the file dialog's modal loop, and the timer fires inside that
    // loop. The captured strings are therefore filled in by the time trigger returns.
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        dialogTitle = dialog.windowTitle();
        filters = dialog.nameFilters();
        dialog.setDirectory(QString::fromStdString(scratch.file("")));
        auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameBox, nullptr);
        // The user picks XML, types a name, then goes back to the spreadsheet.
        dialog.selectNameFilter(filters[3]);
        emit dialog.filterSelected(filters[3]);
        nameBox->setText("Places.xml");
        dialog.selectNameFilter(filters[0]);
        emit dialog.filterSelected(filters[0]);
        suffixAfterChange = dialog.defaultSuffix();
        nameAfterChange = nameBox->text();
        static_cast<QDialog&>(dialog).accept();  // QFileDialog takes the typed name
    });
    list.ExportAction()->trigger();
    EXPECT_EQ(dialogTitle, "Export to Data File");
    EXPECT_EQ(filters, GridExportFilters());
    EXPECT_EQ(suffixAfterChange, "xls");
    EXPECT_EQ(nameAfterChange, "Places.xls") << "a type change rewrites the typed name";

    // Reads the file back with FreeXL. Four rows means a header row plus the three data rows. Cell
    // (1, 0) is the first data row's place name, stored as UTF-8, where é is the bytes C3 A9.
    const void* handle = nullptr;
    ASSERT_EQ(freexl_open(scratch.file("Places.xls").c_str(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    unsigned rows = 0;
    unsigned short columns = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
    EXPECT_EQ(rows, 4u);
    EXPECT_EQ(columns, 3);
    FreeXL_CellValue value{};
    ASSERT_EQ(freexl_get_cell_value(handle, 1, 0, &value), FREEXL_OK);
    EXPECT_STREQ(value.value.text_value, "Caf\xC3\xA9 <Rouge> & Bar");
    freexl_close(handle);

    list.CloseAction()->trigger();
    EXPECT_FALSE(list.isVisible());
}

TEST(ListWindow, ExportsGetTheirFormatsExtensionAndRefusalsAreShown)
{
    const auto model = PlacesModel(2);
    TfrmList list;
    list.SetModel(model.get());
    const ScratchFolder scratch;
    struct Case {
        GridExportFormat format;
        const char* typed;
        const char* written;
    };
    // Each typed extension is replaced by, or given, the format's own extension. "b.htm" becomes
    // .html, and in "d.final.txt" only the last extension is replaced.
    const Case cases[] = {
        {GridExportFormat::Text, "a", "a.txt"},
        {GridExportFormat::Html, "b.htm", "b.html"},
        {GridExportFormat::Xml, "c.xls", "c.xml"},
        {GridExportFormat::Xls, "d.final.txt", "d.final.xls"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.ExportTo(QString::fromStdString(scratch.file(c.typed)), c.format), QString::fromStdString(scratch.file(c.written)));
        EXPECT_TRUE(fs::exists(scratch.path() / c.written)) << c.written;
    }
    // A dot in a folder name is not taken as an extension, and an empty path stays empty instead
    // of becoming ".xls".
    EXPECT_EQ(ReplaceExtension("dir.v2/name", "xls"), "dir.v2/name.xls");
    EXPECT_EQ(ReplaceExtension("", "xls"), "");

    // One row more than kXlsMaxDataRows must be refused. The refusal returns an empty name, raises
    // exactly one error message whose text includes 65,535, and writes no file.
    const auto huge = PlacesModel(static_cast<int>(kXlsMaxDataRows) + 1);
    list.SetModel(huge.get());
    // Gathers the messages raised while it lives, so the test can read their texts and kinds.
    const ScopedScriptedMessages messages;
    EXPECT_TRUE(list.ExportTo(QString::fromStdString(scratch.file("huge.xls")), GridExportFormat::Xls).isEmpty());
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    EXPECT_NE(messages->MessageTexts()[0].find("65,535"), std::string::npos);
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Error);
    EXPECT_FALSE(fs::exists(scratch.path() / "huge.xls"));
}

// Each test gets its own empty in-memory hive. key_ is the section whose stored values the tests
// read back through ValuesOf.
class OptionsDialogTest : public ::testing::Test {
protected:
    std::shared_ptr<MemorySettingsHive> hive_ = std::make_shared<MemorySettingsHive>();
    TPreferences preferences_{hive_};
    const SettingsName key_ = kProgramSettingsKey;
};

TEST_F(OptionsDialogTest, ShowsThePreferencesOnItsPages)
{
    preferences_.LatLongStringFormat = places::CoordinateStringFormat::Decimal;
    preferences_.LatLongDirectionFormat = places::CoordinateDirectionFormat::Sign;
    preferences_.DistanceUnits = places::DistanceUnits::NauticalMiles;
    preferences_.DefaultAtlasFolder = "/home/ann/Atlases";
    preferences_.AnimationSpeed = 200;
    TfrmOptions options(nullptr, preferences_);
    EXPECT_EQ(options.windowTitle(), "Orvane Options");
    EXPECT_EQ(options.PageTitle()->Caption(), "Program Options");
    QStringList items;
    for (int i = 0; i < options.PageList()->count(); ++i)
        items << options.PageList()->item(i)->text();
    EXPECT_EQ(items, (QStringList{"Formats", "Folders", "Time Slider"}));
    EXPECT_EQ(options.LatLongChoice()->checkedId(), 3) << "decimal with +/-";
    EXPECT_EQ(options.DistanceChoice()->checkedId(), 0) << "nautical miles show as miles";
    EXPECT_EQ(options.FolderEdit(0)->text(), "/home/ann/Atlases");
    EXPECT_EQ(options.SpeedSlider()->value(), 200);
    EXPECT_EQ(options.RepeatChoice()->checkedButton()->text(), "Continuous Loop");
    EXPECT_EQ(options.ShowNoDates()->text(), "Show events without dates even when filtering by year");

    options.resize(560, 420);
    const char* const names[] = {"options-formats", "options-folders", "options-time-slider"};
    // Each page is selected before the dialog is shown and exposed, so the buttons have their real
    // laid-out widths when they are compared with their size hints.
    for (int page = 0; page < 3; ++page) {
        options.SelectPage(page);
        EXPECT_EQ(options.Pages()->ActivePageIndex(), page);
        EXPECT_EQ(options.PageTitle()->Caption(), items[page]);
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
        // Every option's text fits: "Azimuth (DDD° N/S/E/W)" and the coordinate forms were cut.
        for (const QAbstractButton* button : options.Pages()->ActivePage()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        SaveGrab(options, names[page]);
    }
}

// The distance choice has no button of its own for nautical miles: button 0 shows them as miles.
// Pressing OK must therefore keep a stored nautical-mile setting unless the user actually changes
// the choice.
TEST_F(OptionsDialogTest, AStoredNauticalMileStaysUntilTheDistanceChoiceChanges)
{
    preferences_.DistanceUnits = places::DistanceUnits::NauticalMiles;
    ASSERT_TRUE(preferences_.Save());
    // Opens a fresh dialog on the Formats page, applies `change` once the dialog shows, and
    // presses OK. The dialog is built from preferences_ as they stand after the previous call.
    const auto okWith = [this](const std::function<void(TfrmOptions&)>& change) {
        TfrmOptions options(nullptr, preferences_);
        WhenShown<TfrmOptions>([&change](TfrmOptions& shown) {
            change(shown);
            shown.Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(options.ShowPage(TfrmOptions::Formats), QDialog::Accepted);
    };
    okWith([](TfrmOptions& shown) { shown.SpeedSlider()->setValue(40); });
    EXPECT_EQ(preferences_.DistanceUnits, places::DistanceUnits::NauticalMiles);
    // The hive stores the unit as the text "Nautical Miles", not as a number.
    EXPECT_EQ(hive_->ValuesOf(key_).at("DistanceUnits"), "Nautical Miles");
    // Chosen away and back again: the choice is the one the dialog showed.
    okWith([](TfrmOptions& shown) {
        shown.DistanceChoice()->button(1)->click();
        shown.DistanceChoice()->button(0)->click();
    });
    EXPECT_EQ(preferences_.DistanceUnits, places::DistanceUnits::NauticalMiles) << "the choice ends where it began";
    okWith([](TfrmOptions& shown) { shown.DistanceChoice()->button(1)->click(); });
    // The stored spelling is "Kilometers", although the enum value is Kilometres.
    EXPECT_EQ(hive_->ValuesOf(key_).at("DistanceUnits"), "Kilometers");
}

TEST_F(OptionsDialogTest, OptionsThatCannotBeSavedAreReportedAndStillApply)
{
    const ScopedScriptedMessages messages;
    // Both write flags are off, so Save fails. The dialog must still be accepted and
    // AnimationSpeed must still change in memory.
    hive_->SetWritable(false, false);
    TfrmOptions options(nullptr, preferences_);
    WhenShown<TfrmOptions>([](TfrmOptions& shown) {
        shown.SpeedSlider()->setValue(40);
        shown.Buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(options.ShowPage(TfrmOptions::TimeSlider), QDialog::Accepted);
    EXPECT_EQ(preferences_.AnimationSpeed, 40);
    // Exactly one error message is raised, and it is the one built from an empty path, which is
    // the path this hive gives.
    ASSERT_EQ(messages->MessageTexts(), std::vector<std::string>{OptionsNotSavedMessage("")});
    EXPECT_EQ(messages->Requests()[0].Message->Kind, MessageKind::Error);
    EXPECT_EQ(OptionsNotSavedMessage("/home/ann/.config/Orvane/Orvane.ini"),
              "Your options could not be saved, because /home/ann/.config/Orvane/Orvane.ini cannot be written. "
              "They apply until Orvane closes.");
}

TEST_F(OptionsDialogTest, OkWritesBackAndSavesCancelChangesNothing)
{
    const auto stored = hive_->ValuesOf(key_);
    {
        // Scoped so the cancelled dialog is destroyed before the second one is built from the same
        // preferences.
        TfrmOptions options(nullptr, preferences_);
        WhenShown<TfrmOptions>([](TfrmOptions& shown) {
            shown.LatLongChoice()->button(1)->click();
            shown.SpeedSlider()->setValue(3);
            shown.FolderEdit(1)->setText("  /maps  ");
            shown.Buttons()->button(QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(options.ShowPage(TfrmOptions::Formats), QDialog::Rejected);
    }
    // 127 is the speed a TPreferences on an empty hive holds here, so Cancel must not have applied
    // the slider's 3.
    EXPECT_EQ(preferences_.AnimationSpeed, 127);
    EXPECT_EQ(preferences_.LatLongStringFormat, places::CoordinateStringFormat::DegreesMinutesSeconds);
    EXPECT_EQ(hive_->ValuesOf(key_), stored) << "Cancel leaves the stored values as they were";

    TfrmOptions options(nullptr, preferences_);
    const ScratchFolder scratch;
    WhenShown<TfrmOptions>([&](TfrmOptions& shown) {
        // ShowPage opens the dialog on the page it is given, here the time slider.
        EXPECT_EQ(shown.Pages()->ActivePageIndex(), TfrmOptions::TimeSlider);
        shown.LatLongChoice()->button(1)->click();
        shown.DistanceChoice()->button(1)->click();
        shown.SizeChoice()->button(2)->click();
        shown.BearingChoice()->button(1)->click();
        shown.SpeedSlider()->setValue(3);
        shown.RepeatChoice()->button(0)->click();
        shown.ShowNoDates()->setChecked(true);
        // The spaces are trimmed on save, and the stored value is "/maps".
        shown.FolderEdit(1)->setText("  /maps  ");
        // Registered before the folder button is clicked, because that click opens the browser
        // modally over the options dialog and blocks until the browser closes.
        WhenShown<QFileDialog>([&](QFileDialog& browser) {
            browser.setDirectory(QString::fromStdString(scratch.path().parent_path().string()));
            browser.selectFile(QString::fromStdString(scratch.path().filename().string()));
            static_cast<QDialog&>(browser).done(QDialog::Accepted);
        });
        shown.FolderButton(2)->click();
        shown.Buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(options.ShowPage(TfrmOptions::TimeSlider), QDialog::Accepted);
    // As asserted below: LatLong button 1 gives Decimal with Compass, Distance 1 gives Kilometres,
    // Size 2 gives Millimetres, Bearing 1 gives Azimuth, and Repeat 0 gives None.
    EXPECT_EQ(preferences_.LatLongStringFormat, places::CoordinateStringFormat::Decimal);
    EXPECT_EQ(preferences_.LatLongDirectionFormat, places::CoordinateDirectionFormat::Compass);
    EXPECT_EQ(preferences_.DistanceUnits, places::DistanceUnits::Kilometres);
    EXPECT_EQ(preferences_.SizeUnits, SizeUnits::Millimetres);
    EXPECT_EQ(preferences_.BearingFormat, BearingFormat::Azimuth);
    EXPECT_EQ(preferences_.AnimationSpeed, 3);
    EXPECT_EQ(preferences_.AnimationRepeat, AnimationRepeat::None);
    EXPECT_TRUE(preferences_.TimeShowNoDates);
    EXPECT_EQ(preferences_.DefaultMapFolder, "/maps");
    // Folder button 2 sets the genealogy folder to the folder picked in the browser.
    EXPECT_EQ(fs::path(preferences_.DefaultGenealogyFolder), scratch.path());
    const auto saved = hive_->ValuesOf(key_);
    EXPECT_EQ(saved.at("LatLongStringFormat"), "Decimal");
    EXPECT_EQ(saved.at("DistanceUnits"), "Kilometers");
    EXPECT_EQ(saved.at("AnimationSpeed"), "3");
    EXPECT_EQ(saved.at("DefaultMapFolder"), "/maps");
}

}  // namespace
}  // namespace orvane::atlas
