// The program with the Publisher: the main window's Publisher commands are enabled and open the
// Publisher over the window; a publisher file, whatever the case of its extension, opens there
// and leaves the window's caption and recent files as they were.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "app/program/publisher_hooks.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/tests/program_environment.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/util/qt_text.h"
#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/publish_map_dialog.h"
#include "publisher/qt/publisher_window.h"
#include "publisher/qt/tests/publisher_test_support.h"

namespace orvane::app {
namespace {

using atlas::ToQString;
using atlas::window_tests::SaveGrab;
using publisher::testing::WhenShown;

// Repeats what RunProgram does before startup: it registers the shapes and adds the hooks, but
// into the test environment. Each test thus runs the real program with the Publisher, over the
// scratch folder and message log of that environment.
class ProgramWithPublisher : public ::testing::Test {
protected:
    ProgramWithPublisher()
    {
        publisher::RegisterPublisherShapes();
        AddPublisherHooks(env.environment.Hooks);
    }

    atlas::testing_support::TestProgramEnvironment env;
};

TEST_F(ProgramWithPublisher, ThePublisherCommandsOpenThePublisherOverTheWindow)
{
    atlas::TOrvaneProgram program(env.environment);
    ASSERT_TRUE(program.Start({}));
    atlas::TfrmMain& window = *program.MainWindow();
    // Both commands must be enabled first, because triggering a disabled QAction does nothing and
    // the handlers below would never run.
    ASSERT_TRUE(window.Action(QStringLiteral("actToolsPublisher"))->isEnabled());
    ASSERT_TRUE(window.Action(QStringLiteral("actFilePublish"))->isEnabled());

    QString caption;
    QWidget* owner = nullptr;
    // The handler is installed before the trigger and closes the window itself, so no person is
    // needed. It keeps the caption and parent for the checks after it.
    WhenShown<publisher::TfrmPublisher>([&](publisher::TfrmPublisher& shown) {
        caption = shown.windowTitle();
        owner = shown.parentWidget();
        SaveGrab(shown, QStringLiteral("program_publisher"));
        shown.close();
    });
    window.Action(QStringLiteral("actToolsPublisher"))->trigger();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Orvane Publisher"))) << caption.toStdString();
    // The hook passes the window it was called with as the Publisher's parent, so the parent must
    // be the main window.
    EXPECT_EQ(owner, &window);

    bool published = false;
    // Rejecting the dialog publishes nothing; the flag only shows that the command reached the
    // Publish Map dialog.
    WhenShown<publisher::TfrmPublishMap>([&](publisher::TfrmPublishMap& dialog) {
        published = true;
        SaveGrab(dialog, QStringLiteral("program_publish_map"));
        dialog.reject();
    });
    window.Action(QStringLiteral("actFilePublish"))->trigger();
    EXPECT_TRUE(published);
    // An empty message log means neither command reported an error.
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    ASSERT_TRUE(window.close());
}

TEST_F(ProgramWithPublisher, APublisherFileInCapitalsOpensInThePublisher)
{
    // An upper-case extension: the main window must still send this file to the Publisher.
    const std::filesystem::path mapFile = env.scratch.path() / "X.ORVM";
    {
        publisher::TdtpDocument document;
        // SaveDocumentFile gives an empty string on success; an empty document is enough to be
        // opened.
        ASSERT_EQ(publisher::SaveDocumentFile(document, ToQString(mapFile.string())), QString());
    }
    atlas::TOrvaneProgram program(env.environment);
    ASSERT_TRUE(program.Start({}));
    atlas::TfrmMain& window = *program.MainWindow();
    QString opened;
    WhenShown<publisher::TfrmPublisher>([&](publisher::TfrmPublisher& shown) {
        opened = shown.FileName();
        shown.close();
    });
    // Opening the file is expected to show the Publisher with this exact path. The main window's
    // caption and recent files must stay as they were.
    window.OpenDocument(mapFile);
    EXPECT_EQ(opened, ToQString(mapFile.string()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane"));
    EXPECT_TRUE(window.RecentFiles().Files().empty());
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    ASSERT_TRUE(window.close());
}

}  // namespace
}  // namespace orvane::app
