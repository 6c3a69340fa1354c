/*
 * Tests the KML export command and its helpers against a fixture that holds one place-marker set
 * with a single London marker. The fixture replaces program lookup and launching with a
 * TProgramLauncher built from three lambdas. The first reports an install path only for
 * kGoogleEarthProgram; the other two record each program start or URL open into launches_ and
 * report success. AnswerDialog queues a handler for the next QFileDialog that checks its setup,
 * records and then sets the embedded open box, and accepts or cancels, so it must be called before
 * the Execute that shows the dialog. Error texts go to ScopedScriptedMessages, so tests read them
 * back instead of seeing a message box.
 */
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/export/google_earth.h"
#include "atlas/qt/tests/window_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using testing_support::ScratchFolder;
using testing_support::TextOf;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// One recorded start: either a program with its arguments or a URL handed to the desktop, with the
// unused side left empty.
struct Launch {
    QString Program;
    QStringList Arguments;
    QUrl Url;
};

class GoogleEarthExport : public ::testing::Test {
protected:
    GoogleEarthExport()
    {
        auto& set = list_.AddItem<TOVPlaceMarkers>();
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = "London";
        marker->SetLatitude(51.5);
        marker->SetLongitude(-0.12);
        // The export tests later look for this marker's longitude and latitude, -0.12 and 51.5, in
        // the written coordinates.
        set.Add(std::move(marker));
        set.Rebuild();
    }

    // `installed` is captured by value, so each launcher answers the lookup with the path given
    // here. An empty QString makes the program count as absent, and the desktop-open test shows
    // that the URL callback then takes over.
    TProgramLauncher Launcher(QString installed)
    {
        return {[installed](const QString& name) { return name == kGoogleEarthProgram ? installed : QString(); },
                [this](const QString& program, const QStringList& arguments) {
                    launches_.push_back({program, arguments, {}});
                    return true;
                },
                [this](const QUrl& url) {
                    launches_.push_back({{}, {}, url});
                    return true;
                }};
    }

    // Answers the save dialog with `fileName`, checking or clearing the box first; records the
    // box's state as the dialog showed it.
    void AnswerDialog(const QString& fileName, bool check, const QString& grab = {})
    {
        // These checks run on every answered dialog, so each Execute in a test also rechecks the
        // title, filter, suffix and overwrite confirmation.
        WhenShown<QFileDialog>([this, fileName, check, grab](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Export to Google Earth");
            EXPECT_EQ(dialog.defaultSuffix(), "kml");
            EXPECT_EQ(dialog.nameFilters(), QStringList{"Google Earth Files (*.kml)"});
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            auto* panel = dialog.findChild<TfrmGoogleEarth*>();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->size(), QSize(448, 37));
            EXPECT_EQ(panel->OpenBox()->x(), 104);
            EXPECT_EQ(panel->OpenBox()->text(), "Open the file in Google Earth");
            EXPECT_TRUE(panel->isVisible());
            // The state is recorded before it is changed, which lets shownChecked_ trace how the
            // command feeds its remembered OpenInGoogleEarth into the next dialog.
            shownChecked_.push_back(panel->OpenBox()->isChecked());
            panel->OpenBox()->setChecked(check);
            if (!grab.isEmpty())
                SaveGrab(dialog, grab);
            // An empty name means cancel: reject makes Execute return false before anything is
            // written.
            if (fileName.isEmpty()) {
                dialog.reject();
                return;
            }
            dialog.selectFile(fileName);
            static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept, as its Save button
        });
    }

    ScratchFolder scratch_;
    ScopedScriptedMessages messages_;
    TOVMapItemList list_{nullptr, nullptr};
    // Filled only by the launcher callbacks, so an empty vector means nothing was started.
    std::vector<Launch> launches_;
    std::vector<bool> shownChecked_;
};

TEST_F(GoogleEarthExport, WritesTheFileAndStartsGoogleEarthOnlyWhenAskedAndWritten)
{
    TGoogleEarthExport command(Launcher("/opt/google/earth/pro/google-earth-pro"));
    EXPECT_FALSE(command.OpenInGoogleEarth);

    // Unchecked at first; written, nothing started.
    const QString file = QString::fromStdString(scratch_.file("atlas.kml"));
    AnswerDialog(file, false, "google_earth_export_dialog");
    EXPECT_TRUE(command.Execute(nullptr, list_));
    EXPECT_NE(TextOf(file.toStdString()).find("<coordinates>-0.12,51.5,0</coordinates>"), std::string::npos);
    EXPECT_TRUE(launches_.empty());

    // Checked and cancelled: nothing written, but the box is remembered.
    AnswerDialog({}, true);
    EXPECT_FALSE(command.Execute(nullptr, list_));
    EXPECT_TRUE(command.OpenInGoogleEarth);
    EXPECT_TRUE(launches_.empty());

    // A folder that cannot be written: the reason shows and nothing starts.
    const std::string notAFolder = scratch_.file("not a folder");
    // A plain file takes the name the path treats as a folder, so nothing can be created beneath
    // it and the write fails.
    std::ofstream(notAFolder) << "x";
    AnswerDialog(QString::fromStdString(notAFolder + "/atlas.kml"), true);
    EXPECT_FALSE(command.Execute(nullptr, list_));
    // Exactly one message is expected, and it names the failing path.
    ASSERT_EQ(messages_->MessageTexts().size(), 1u);
    EXPECT_NE(messages_->MessageTexts()[0].find("not a folder/atlas.kml"), std::string::npos) << messages_->MessageTexts()[0];
    EXPECT_TRUE(launches_.empty());

    // Written and checked: Google Earth starts once, with the absolute path alone.
    const QString second = QString::fromStdString(scratch_.file("second.kml"));
    AnswerDialog(second, true);
    EXPECT_TRUE(command.Execute(nullptr, list_));
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].Program, "/opt/google/earth/pro/google-earth-pro");
    EXPECT_EQ(launches_[0].Arguments, QStringList{second});
    // The box as each dialog showed it. It is false at the start, and false again after the first
    // run cleared it. It is true after the cancelled run checked it, and true after the failed
    // write kept it.
    EXPECT_EQ(shownChecked_, (std::vector<bool>{false, false, true, true}));
}

TEST_F(GoogleEarthExport, WithoutTheProgramTheDesktopOpensTheFile)
{
    const QString file = QString::fromStdString(scratch_.file("atlas.kml"));
    // The file is written only so that it exists; the test checks just the URL that is opened.
    std::ofstream(file.toStdString()) << "old";
    EXPECT_TRUE(OpenInGoogleEarthProgram(file, Launcher({})));
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].Url, QUrl::fromLocalFile(file));
}

TEST_F(GoogleEarthExport, AFailedWriteKeepsWhatWasThere)
{
    // A folder stands where the file would go: the temporary file cannot replace it.
    const std::string target = scratch_.file("taken.kml");
    std::filesystem::create_directory(target);
    std::ofstream(target + "/inside.txt") << "kept";
    EXPECT_FALSE(WriteGoogleEarthKml(list_, QString::fromStdString(target)));
    EXPECT_EQ(messages_->MessageTexts().size(), 1u);
    EXPECT_EQ(TextOf(target + "/inside.txt"), "kept");
    // Nothing left beside it.
    std::size_t files = 0;
    // Counts every entry in the scratch folder. The single expected entry is the taken.kml folder
    // itself, so no temporary file was left behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace orvane::atlas
