/*
 * Runs the genealogy import wizard, TfrmImportGenealogy, from end to end. The fixture stands in
 * for the host program through TGenealogyImportHost callbacks that count or record each request.
 * It installs an in-memory settings hive for the test's lifetime, a saved personal dictionary with
 * one entry, the synthetic gazetteer and a GEDCOM family file. The wizard goes from welcome to
 * file type to file name, then loads the file, geocodes its places and shows Match Places for any
 * left unmatched, ending on the add-markers page. The helpers click through those pages and wait,
 * with a timeout, for the last one.
 */
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/import/import_genealogy.h"
#include "atlas/qt/tests/window_test_support.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"
#include "genealogy/genealogy_readers.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using enum TvkWizardButtonKind;
using genealogy::TGenPlace;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// Three people in one family. "Springfield" and "Gainesville" have no clear winner in the
// gazetteer; "Grandpa's farm" is in the personal dictionary; "Equator Island" is given (0, 10)
// as a reader with coordinates would, and "Null Island" stays at (0, 0).
constexpr const char* kFamily = R"(0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME John /Smith/
1 BIRT
2 DATE 1 JAN 1850
2 PLAC Springfield, Illinois
1 DEAT
2 DATE 1900
2 PLAC Chicago, IL
1 FAMS @F1@
0 @I2@ INDI
1 NAME Mary /Jones/
1 BIRT
2 PLAC London, England
1 DEAT
2 PLAC Springfield
1 FAMS @F1@
0 @I3@ INDI
1 NAME Anne /Smith/
1 BIRT
2 PLAC Gainesville
1 RESI
2 PLAC Grandpa's farm
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 PLAC Equator Island
0 TRLR
)";

// Binary and truncating, so the text lands byte for byte and rewriting the same name replaces the
// old content, as the retry test needs.
void WriteFile(const std::string& fileName, const std::string& text)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
}

// A linear search by full name that returns null when no place has the name; the second import
// relies on this to show a place has gone.
TGenPlace* FindPlace(genealogy::TGenDatabase& database, const std::string& name)
{
    for (std::size_t i = 0; i < database.Places.GetCount(); ++i)
        if (database.Places.GetItem(i)->GetFullName() == name)
            return database.Places.GetItem(i);
    return nullptr;
}

class ImportGenealogy : public ::testing::Test {
protected:
    ImportGenealogy()
    {
        genealogy::RegisterGenealogyReaders();
        // The previous hive is kept so the destructor can restore it. Settings written by the
        // wizard land in hive_, where StoredType reads them.
        previousHive_ = InstallProgramSettingsHive(hive_);
        personal_.LoadFromFile(scratch_.path() / "PersonalPlaces.xml");
        personal_.Add("Grandpa's farm", "Chatham, Sangamon County, Illinois, United States", 39.67, -89.70);
        // Saved to disk first, so that reloading the file later shows the wizard's own choices
        // alongside this entry.
        personal_.Save();
        familyFile_ = scratch_.file("family.ged");
        WriteFile(familyFile_, kFamily);

        host_.Database = &database_;
        host_.PlaceDB = &gazetteer_;
        host_.PersonalPlaces = &personal_;
        host_.RecordImport = [this](const TGenealogyImportRecord& record) { records_.push_back(record); };
        host_.MarkModified = [this] { ++modified_; };
        // Called after each load, before geocoding. loads_ shows whether a file was read again,
        // and the island, given coordinates here, is the one place geocoding later skips.
        host_.DataChanged = [this] {
            ++loads_;
            // A reader that keeps coordinates would have given this one.
            if (TGenPlace* island = FindPlace(database_, "Equator Island"))
                island->SetLongitude(10);
            if (onLoad_)
                onLoad_();
        };
        host_.GoHome = [this] { ++homes_; };
        host_.AddGenealogyMarkers = [this] { ++markerSets_; };
    }
    ~ImportGenealogy() override { InstallProgramSettingsHive(previousHive_); }

    std::string StoredType() { return UserSettingsValue(kGenealogyTypeSetting); }
    std::string UserSettingsValue(const char* name)
    {
        TvkPreferences settings(hive_);
        settings.SetKey(kProgramSettingsKey);
        // "(none)" comes back when the wizard never wrote the key.
        return settings.LoadString(name, "(none)");
    }

    static void Show(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    static void ClickItem(QListWidget& list, const QString& text)
    {
        const QList<QListWidgetItem*> items = list.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // Clicks the item's centre as a user would. The assertion fails on a missing name or a
        // duplicate one.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.first()).center());
    }
    // Sets the file and presses Next on the file name page, then waits for the last page.
    static void LoadAndWait(TfrmImportGenealogy& wizard, const std::string& fileName)
    {
        ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFileName());
        wizard.FileNameEdit()->setText(QString::fromStdString(fileName));
        ASSERT_TRUE(wizard.Wizard()->Button(bkNext)->isEnabled());
        QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
        // The add-markers page appears only after loading and geocoding, within ten seconds. Any
        // WhenShown handler for Match Places must therefore be queued before this call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageAddMarker(); }, 10000));
    }
    // Welcome, then GEDCOM File on the type page, then the file name page.
    static void ToFileNamePage(TfrmImportGenealogy& wizard)
    {
        QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
        ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFileType());
        ClickItem(*wizard.FileTypeList(), "GEDCOM File");
        QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton);
    }

    ScratchFolder scratch_;
    std::shared_ptr<MemorySettingsHive> hive_ = std::make_shared<MemorySettingsHive>();
    std::shared_ptr<SettingsHive> previousHive_;
    ScopedScriptedMessages messages_;
    const places::TPlaceDB gazetteer_{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal_;
    genealogy::TGenDatabase database_;
    std::string familyFile_;
    TGenealogyImportHost host_;
    std::vector<TGenealogyImportRecord> records_;
    std::function<void()> onLoad_;
    int modified_ = 0;
    int loads_ = 0;
    int homes_ = 0;
    int markerSets_ = 0;
};

TEST_F(ImportGenealogy, TheWholeWayFromTheFileToTheLastPage)
{
    auto wizard = std::make_unique<TfrmImportGenealogy>(host_);
    Show(*wizard);
    TvkWizard& control = *wizard->Wizard();
    EXPECT_EQ(wizard->windowTitle(), "Import Genealogy");
    ASSERT_EQ(control.ActivePage(), wizard->PageWelcome());
    EXPECT_FALSE(control.Button(bkBack)->isEnabled());
    // The import's pages name no help: Help stays hidden.
    EXPECT_EQ(control.ActiveHelpContext(), 0);
    EXPECT_FALSE(control.Button(bkHelp)->isVisible());
    SaveGrab(*wizard, "import_genealogy_1_welcome");

    // The type list: every reader, by name; the default type is preselected.
    QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
    ASSERT_EQ(control.ActivePage(), wizard->PageFileType());
    QStringList types;
    for (int row = 0; row < wizard->FileTypeList()->count(); ++row)
        types << wizard->FileTypeList()->item(row)->text();
    EXPECT_TRUE(types.contains("GEDCOM File"));
    // The type names are listed in sorted order. The preselected default is what the cancelled
    // wizard stores in the last test.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    ASSERT_NE(wizard->FileTypeList()->currentItem(), nullptr);
    EXPECT_EQ(wizard->FileTypeList()->currentItem()->text(), "Velquist");
    EXPECT_TRUE(control.Button(bkNext)->isEnabled());
    // Choosing GEDCOM sets the open dialog's title, filter and suffix and the file-search
    // settings, all checked next. The filter joins a description to its masks with a bar.
    ClickItem(*wizard->FileTypeList(), "GEDCOM File");
    EXPECT_EQ(wizard->OpenDialogTitle(), "Import GEDCOM Files");
    EXPECT_EQ(wizard->OpenDialogFilter(), "GEDCOM Files (*.ged;*.gedcom)|*.ged;*.gedcom");
    EXPECT_EQ(wizard->OpenDialogDefaultSuffix(), "ged");
    EXPECT_EQ(wizard->FileSearch().Title, "Search for GEDCOM Files");
    EXPECT_EQ(wizard->FileSearch().SearchMasks, "*.ged|*.gedcom");
    SaveGrab(*wizard, "import_genealogy_2_file_type");

    // The file name page: Next only for an existing file; "Search for Files" fills the edit.
    QTest::mouseClick(control.Button(bkNext), Qt::LeftButton);
    ASSERT_EQ(control.ActivePage(), wizard->PageFileName());
    EXPECT_FALSE(control.Button(bkNext)->isEnabled());
    // A path to a file that does not exist keeps Next disabled.
    QTest::keyClicks(wizard->FileNameEdit(), QString::fromStdString(scratch_.file("missing.ged")));
    EXPECT_FALSE(control.Button(bkNext)->isEnabled());
    // Only family.ged in the scratch folder matches the masks, so the search form finds exactly
    // one file.
    wizard->FileSearch().SearchRoots = {scratch_.path()};
    WhenShown<TvkFindFilesForm>([](TvkFindFilesForm& form) {
        TvkFindFilesFrame& frame = *form.FindFiles();
        // The form searches in the background, so the handler waits for it to stop before reading
        // the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
        EXPECT_EQ(form.windowTitle(), "Search for GEDCOM Files");
        ASSERT_EQ(frame.Files().size(), 1u);
        frame.FileList()->setCurrentIndex(frame.FileList()->model()->index(0, 0));
        EXPECT_TRUE(form.OKButton()->isEnabled());
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    });
    QTest::mouseClick(wizard->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->FileNameEdit()->text().toStdString(), familyFile_);
    // The filled path leaves the cursor at its end.
    EXPECT_EQ(wizard->FileNameEdit()->cursorPosition(), wizard->FileNameEdit()->text().size());
    EXPECT_TRUE(control.Button(bkNext)->isEnabled());
    SaveGrab(*wizard, "import_genealogy_3_file_name");

    // Loading, geocoding and Match Places.
    onLoad_ = [&] { SaveGrab(*wizard, "import_genealogy_4_loading"); };
    bool matched = false;
    WhenShown<TfrmGeocodeMatch>([&](TfrmGeocodeMatch& match) {
        SaveGrab(*wizard, "import_genealogy_5_geocoding");
        EXPECT_TRUE(wizard->PageGeocode()->Status().startsWith("Geocoding ")) << wizard->PageGeocode()->Status().toStdString();
        ASSERT_EQ(match.GetUnmatchedCount(), 2);
        EXPECT_EQ(match.UnmatchedLabel()->text(), "2 unmatched places");
        EXPECT_EQ(match.windowTitle(), "Match Places");
        // Sorted by text, the first selected and searched with prefixes, its top hit selected.
        EXPECT_EQ(match.PlaceList()->item(0)->text(), "Gainesville");
        EXPECT_EQ(match.PlaceList()->item(1)->text(), "Springfield");
        EXPECT_EQ(match.PlaceList()->currentRow(), 0);
        EXPECT_EQ(match.PlaceSearch()->SearchEdit()->text(), "Gainesville");
        EXPECT_GE(match.PlaceSearch()->Grid()->model()->rowCount(), 2);
        ASSERT_NE(match.PlaceSearch()->SelectedResult(), nullptr);
        EXPECT_TRUE(match.AcceptButton()->isEnabled());
        EXPECT_TRUE(match.RememberBox()->isChecked());
        SaveGrab(match, "match_places");
        // Accept the top Gainesville, then Ignore Springfield; both remembered.
        QTest::mouseClick(match.AcceptButton(), Qt::LeftButton);
        EXPECT_EQ(match.UnmatchedLabel()->text(), "1 unmatched place");
        EXPECT_EQ(match.PlaceSearch()->SearchEdit()->text(), "Springfield");
        QTest::mouseClick(match.IgnoreButton(), Qt::LeftButton);
        matched = true;
    });
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, familyFile_));
    EXPECT_TRUE(matched);
    SaveGrab(*wizard, "import_genealogy_6_add_markers");
    // The match window is gone once the last page shows, and neither add-markers choice is made
    // for the user.
    EXPECT_EQ(wizard->MatchWindow(), nullptr);
    EXPECT_FALSE(wizard->AddMarkersYes()->isChecked());
    EXPECT_FALSE(wizard->AddMarkersNo()->isChecked());
    EXPECT_TRUE(control.Button(bkFinish)->isVisible());
    EXPECT_FALSE(control.Button(bkNext)->isVisible());

    // What was loaded.
    EXPECT_EQ(database_.Individuals.GetCount(), 3u);
    EXPECT_EQ(database_.Families.GetCount(), 1u);
    // Seven events come from two each for the three people plus the marriage. There are seven
    // places because each PLAC text is distinct.
    EXPECT_EQ(database_.Events.GetCount(), 7u);
    EXPECT_EQ(database_.Places.GetCount(), 7u);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].FileName, familyFile_);
    EXPECT_GT(records_[0].FileDate, 0);
    EXPECT_EQ(database_.FileName, familyFile_);

    // What geocoding did.
    const TGeocodeCounts counts = wizard->LastGeocodeCounts();
    // Of the seven places, three are sure gazetteer matches: Springfield, Illinois; Chicago, IL;
    // and London, England. Grandpa's farm comes from the dictionary, Springfield and Gainesville
    // are listed, and Equator Island, which already has coordinates, is skipped.
    EXPECT_EQ(counts.Places, 7u);
    EXPECT_EQ(counts.Gazetteer, 3u);
    EXPECT_EQ(counts.Dictionary, 1u);
    EXPECT_EQ(counts.Unmatched, 2u);
    EXPECT_EQ(counts.Skipped, 1u);
    EXPECT_EQ(wizard->LastGazetteerSearches(), 5u);
    TGenPlace* springfieldIllinois = FindPlace(database_, "Springfield, Illinois");
    ASSERT_NE(springfieldIllinois, nullptr);
    EXPECT_NEAR(springfieldIllinois->GetLatitude(), 39.80172, 1e-6);
    EXPECT_EQ(springfieldIllinois->Standardized, "Springfield, Sangamon County, Illinois, United States");
    EXPECT_EQ(FindPlace(database_, "Chicago, IL")->Standardized, "Chicago, Cook County, Illinois, United States");
    EXPECT_EQ(FindPlace(database_, "Grandpa's farm")->Standardized, "Chatham, Sangamon County, Illinois, United States");
    const TGenPlace* island = FindPlace(database_, "Equator Island");
    // The latitude is compared exactly because the skipped island keeps the zero it had, with no
    // standardized name.
    EXPECT_EQ(island->Latitude, 0);
    EXPECT_NEAR(island->GetLongitude(), 10, 1e-9);
    EXPECT_EQ(island->Standardized, "");
    const TGenPlace* gainesville = FindPlace(database_, "Gainesville");
    EXPECT_TRUE(gainesville->IsGeocoded());
    EXPECT_NE(gainesville->Standardized.find("Gainesville, "), std::string::npos);
    const TGenPlace* springfield = FindPlace(database_, "Springfield");
    EXPECT_FALSE(springfield->IsGeocoded());
    EXPECT_EQ(springfield->Standardized, "");

    // The dictionary was saved with both choices.
    places::TPersonalPlaceList saved;
    saved.LoadFromFile(scratch_.path() / "PersonalPlaces.xml");
    ASSERT_NE(saved.Lookup("Gainesville"), nullptr);
    EXPECT_EQ(saved.Lookup("Gainesville")->MatchText, gainesville->Standardized);
    ASSERT_NE(saved.Lookup("Springfield"), nullptr);
    // The ignored place is remembered, but with latitude zero.
    EXPECT_EQ(saved.Lookup("Springfield")->GetLatitude(), 0);

    // Back returns to the file name; the same file again is neither loaded nor geocoded.
    QTest::mouseClick(control.Button(bkBack), Qt::LeftButton);
    ASSERT_EQ(control.ActivePage(), wizard->PageFileName());
    // This is the same file as the last load, so the wizard neither reloads it nor records it
    // again, and loads_ stays at 1.
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, familyFile_));
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(records_.size(), 1u);

    // A different file is loaded and geocoded; the remembered choices list nothing.
    const std::string copy = scratch_.file("family copy.ged");
    // Replaces the 11 characters of "Chicago, IL" with "St. Louis", so the copy differs from the
    // original in both name and content.
    WriteFile(copy, std::string(kFamily).replace(std::string(kFamily).find("Chicago, IL"), 11, "St. Louis"));
    QTest::mouseClick(control.Button(bkBack), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, copy));
    EXPECT_EQ(loads_, 2);
    ASSERT_EQ(records_.size(), 2u);
    EXPECT_EQ(records_[1].FileName, copy);
    // Nothing listed: Match Places is not shown.
    EXPECT_EQ(wizard->LastGeocodeCounts().Unmatched, 0u);
    // There are three dictionary hits now: Grandpa's farm plus the Gainesville and Springfield
    // choices saved in the first run. Springfield, remembered as ignored, stays without
    // coordinates.
    EXPECT_EQ(wizard->LastGeocodeCounts().Dictionary, 3u);
    // The new load leaves no Chicago, IL place in the database; only the copy's places are found.
    EXPECT_EQ(FindPlace(database_, "Chicago, IL"), nullptr);
    EXPECT_TRUE(FindPlace(database_, "St. Louis")->IsGeocoded());
    EXPECT_EQ(FindPlace(database_, "Gainesville")->Standardized, saved.Lookup("Gainesville")->MatchText);
    EXPECT_FALSE(FindPlace(database_, "Springfield")->IsGeocoded());

    // Finish with neither choice adds no marker set and asks nothing.
    QTest::mouseClick(control.Button(bkFinish), Qt::LeftButton);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(markerSets_, 0);
    EXPECT_TRUE(messages_->Requests().empty());
    EXPECT_GE(modified_, 2);
    wizard.reset();
    // Read after the wizard is destroyed, from the in-memory hive.
    EXPECT_EQ(StoredType(), "GEDCOM File");
}

TEST_F(ImportGenealogy, AFileTheReaderRefusesIsNotRecordedAndCanBeRetriedOnceMended)
{
    const std::string fileName = scratch_.file("broken.ged");
    // No reader accepts this text. One message shows, nothing is recorded, and the database keeps
    // no file name.
    WriteFile(fileName, "This is not a genealogy.\n");
    auto wizard = std::make_unique<TfrmImportGenealogy>(host_);
    Show(*wizard);
    ASSERT_NO_FATAL_FAILURE(ToFileNamePage(*wizard));
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, fileName));
    ASSERT_EQ(messages_->MessageTexts().size(), 1u);
    EXPECT_TRUE(records_.empty());
    EXPECT_EQ(database_.FileName, "");

    // The same name, now a real genealogy, loads.
    WriteFile(fileName, kFamily);
    WhenShown<TfrmGeocodeMatch>([](TfrmGeocodeMatch& match) { QTest::mouseClick(match.CloseButton(), Qt::LeftButton); });
    QTest::mouseClick(wizard->Wizard()->Button(bkBack), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, fileName));
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(database_.Individuals.GetCount(), 3u);
    // Closed without a choice: the listed places are left as they were.
    EXPECT_FALSE(FindPlace(database_, "Springfield")->IsGeocoded());

    // "Yes" asks the host for a marker set, once.
    QTest::mouseClick(wizard->AddMarkersYes(), Qt::LeftButton);
    QTest::mouseClick(wizard->Wizard()->Button(bkFinish), Qt::LeftButton);
    EXPECT_EQ(markerSets_, 1);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST_F(ImportGenealogy, TheLastPageListsWhatTheFileHeldThatCouldNotBeRead)
{
    // Cut before its trailer, in the middle of the last line.
    const std::string cut = scratch_.file("cut.ged");
    const std::string family = kFamily;
    // Cutting four characters before "0 TRLR" drops the trailer and the end of the last line,
    // leaving "2 PLAC Equator Isl" with no newline.
    WriteFile(cut, family.substr(0, family.find("0 TRLR") - 4));
    auto wizard = std::make_unique<TfrmImportGenealogy>(host_);
    Show(*wizard);
    ASSERT_NO_FATAL_FAILURE(ToFileNamePage(*wizard));
    WhenShown<TfrmGeocodeMatch>([](TfrmGeocodeMatch& match) { QTest::mouseClick(match.CloseButton(), Qt::LeftButton); });
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, cut));
    QApplication::processEvents();  // the window grew for the list: its layout follows
    // A warning is no error: the file is recorded as imported, and no message box stops the user.
    EXPECT_TRUE(messages_->MessageTexts().empty());
    EXPECT_EQ(records_.size(), 1u);
    EXPECT_EQ(database_.Individuals.GetCount(), 3u);
    // The count label and the read-only list appear on the last page because the load produced a
    // warning.
    ASSERT_TRUE(wizard->WarningsLabel()->isVisible());
    EXPECT_EQ(wizard->WarningsLabel()->text(), "1 warning");
    const QString listed = wizard->WarningsList()->toPlainText();
    EXPECT_TRUE(listed.startsWith("The file ends in the middle of a line and without its trailer")) << listed.toStdString();
    EXPECT_TRUE(wizard->WarningsList()->isVisible());
    EXPECT_TRUE(wizard->WarningsList()->isReadOnly());
    // The window made room for the list below the page's own controls.
    const QWidget& page = *wizard->PageAddMarker();
    EXPECT_LE(wizard->WarningsList()->geometry().bottom(), page.height());
    EXPECT_GT(wizard->WarningsList()->geometry().top(), wizard->AddMarkersNo()->geometry().bottom());
    // The list must be at least five text lines tall, lying inside the page and below the No
    // choice.
    EXPECT_GE(wizard->WarningsList()->height(), 5 * wizard->WarningsList()->fontMetrics().lineSpacing());
    SaveGrab(*wizard, "import_genealogy_7_warnings");
    // Clearing the clipboard first proves that the copy button put the text there.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(wizard->CopyWarningsButton()->isVisible());
    QTest::mouseClick(wizard->CopyWarningsButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), listed);

    // The whole file: nothing to say, so nothing is shown.
    WhenShown<TfrmGeocodeMatch>([](TfrmGeocodeMatch& match) { QTest::mouseClick(match.CloseButton(), Qt::LeftButton); });
    QTest::mouseClick(wizard->Wizard()->Button(bkBack), Qt::LeftButton);
    // The intact file gives no warnings, so all three warning widgets hide again.
    ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, familyFile_));
    EXPECT_FALSE(wizard->WarningsLabel()->isVisible());
    EXPECT_FALSE(wizard->WarningsList()->isVisible());
    EXPECT_FALSE(wizard->CopyWarningsButton()->isVisible());
}

TEST_F(ImportGenealogy, AllNumericDatesAreReadInTheProgramsOrderOfDayAndMonth)
{
    const std::string fileName = scratch_.file("numeric.ged");
    WriteFile(fileName, "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 5/1/1900\n0 TRLR\n");
    // 5/1/1900 is read both ways: month first gives 1 May, and day first gives 5 Jan.
    for (const auto& [order, printed] : {std::pair{genealogy::DateOrder::MonthDay, "1 May 1900"},
                                         std::pair{genealogy::DateOrder::DayMonth, "5 Jan 1900"}}) {
        const ScopedLocaleFormats formats({'.', order});
        // The database is cleared and a fresh wizard is made, so each pass reads the file anew.
        database_.Clear();
        auto wizard = std::make_unique<TfrmImportGenealogy>(host_);
        Show(*wizard);
        ASSERT_NO_FATAL_FAILURE(ToFileNamePage(*wizard));
        ASSERT_NO_FATAL_FAILURE(LoadAndWait(*wizard, fileName));
        ASSERT_EQ(database_.Events.GetCount(), 1u);
        EXPECT_EQ(genealogy::FlexDateToStr(database_.Events.GetItem(0)->Date, false, false), printed);
    }
}

TEST_F(ImportGenealogy, TheImportCommandRefusesASecondImportAndGoesHomeAfterTheWizard)
{
    // With AlreadyImported true, the command stops before any wizard shows, giving only the fixed
    // message and no GoHome.
    host_.AlreadyImported = [] { return true; };
    EXPECT_FALSE(ExecuteImportGenealogy(host_));
    EXPECT_EQ(messages_->MessageTexts(), std::vector<std::string>{kAlreadyImportedMessage});
    EXPECT_EQ(homes_, 0);

    // Cancelled on the welcome page (Yes to the question): not finished, but home all the same.
    host_.AlreadyImported = [] { return false; };
    // The scripted Yes answers the close question that Cancel raises.
    messages_->Answer(MessageButton::Yes);
    WhenShown<TfrmImportGenealogy>([](TfrmImportGenealogy& wizard) {
        QTest::mouseClick(wizard.Wizard()->Button(bkCancel), Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteImportGenealogy(host_));
    EXPECT_EQ(homes_, 1);
    EXPECT_EQ(messages_->MessageTexts().back(), "Do you want to close this wizard?");
    // Velquist was preselected, and it is what the closed wizard stores.
    EXPECT_EQ(StoredType(), "Velquist");
}

}  // namespace
}  // namespace orvane::atlas
