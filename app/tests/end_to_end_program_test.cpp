// The end-to-end check of the whole program (scripts/e2e.sh runs it with the atlas's own): the
// Publisher opened from the main window finds a saved page through its file search, opens it and
// exports it as a PDF; and on a desktop without a web browser, Help shows the contents in the
// program's own help window, whose links lead on. Screenshots go to <build>/grabs/e2e.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program/publisher_hooks.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/tests/program_environment.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/find_files.h"
#include "atlas/qt/windows/help_window.h"
#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/publisher_dialogs.h"
#include "publisher/qt/publisher_window.h"
#include "publisher/qt/tests/publisher_test_support.h"

namespace orvane::app {
namespace {

namespace fs = std::filesystem;
using atlas::ToQString;
using publisher::testing::WhenShown;

void SaveStepGrab(QWidget& widget, const QString& name)
{
    const QString folder = QDir::cleanPath(QStringLiteral(ORVANE_GRAB_DIR "/../e2e"));
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The desktop's own dialogs, but for the file to export to, which the test names: the file search
// is the real search window.
class ExportTo : public publisher::QtPublisherDialogs {
public:
    explicit ExportTo(QString file) : file_(std::move(file)) {}
    std::optional<QString> ChooseFile(const publisher::TFileDialogSpec& /*spec*/, QWidget* /*parent*/) override
    {
        return file_;
    }

private:
    QString file_;
};

class EndToEndProgram : public ::testing::Test {
protected:
    EndToEndProgram()
    {
        publisher::RegisterPublisherShapes();
        AddPublisherHooks(env.environment.Hooks);
    }

    atlas::testing_support::TestProgramEnvironment env;
};

TEST_F(EndToEndProgram, ThePublisherFindsASavedPageOpensItAndExportsItAsAPdf)
{
    // A saved page some folders down, among files of other kinds.
    const fs::path maps = env.scratch.path() / "documents" / "maps" / "1890";
    fs::create_directories(maps);
    const fs::path saved = maps / "kowalski-family.orvm";
    {
        publisher::TdtpDocument document;
        document.AddShape(std::make_unique<publisher::TdtpRectangleShape>()).SetBounds({20, 20, 120, 80});
        ASSERT_EQ(publisher::SaveDocumentFile(document, ToQString(saved.string())), QString());
    }
    for (const char* other : {"notes.txt", "kowalski-family.orvl"})
        QFile(ToQString((maps / other).string())).open(QIODevice::WriteOnly);
    const fs::path pdf = env.scratch.path() / "kowalski-family.pdf";
    const auto previous = publisher::InstallPublisherDialogs(std::make_shared<ExportTo>(ToQString(pdf.string())));

    atlas::TOrvaneProgram program(env.environment);
    ASSERT_TRUE(program.Start({}));
    atlas::TfrmMain& window = *program.MainWindow();

    std::vector<std::string> found;
    QString opened;
    bool done = false;
    WhenShown<publisher::TfrmPublisher>([&](publisher::TfrmPublisher& publisherWindow) {
        // File > Search for Files: the search window, over the folder tree of the test.
        WhenShown<atlas::TvkFindFilesForm>([&](atlas::TvkFindFilesForm& form) {
            atlas::TvkFindFilesFrame& frame = *form.FindFiles();
            frame.SetSearchRoots({env.scratch.path() / "documents"});
            frame.Start();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 20000));
            for (const atlas::TFoundFile& file : frame.Files())
                found.push_back(file.Folder + file.Name);
            if (!frame.Files().empty())
                frame.FileList()->setCurrentIndex(frame.FileList()->model()->index(0, 0));
            SaveStepGrab(form, QStringLiteral("21-publisher-search"));
            if (form.OKButton()->isEnabled())
                form.OKButton()->click();
            else
                form.reject();
        });
        publisherWindow.Action("actSearchForFiles")->trigger();
        opened = publisherWindow.FileName();
        SaveStepGrab(publisherWindow, QStringLiteral("22-publisher-opened"));
        // File > Export > Acrobat PDF.
        publisherWindow.Action("actExportPdf")->trigger();
        publisherWindow.close();
        done = true;
    });
    window.Action(QStringLiteral("actToolsPublisher"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    publisher::InstallPublisherDialogs(previous);

    EXPECT_EQ(found, std::vector<std::string>{saved.string()});
    EXPECT_EQ(opened, ToQString(saved.string()));
    QFile written(ToQString(pdf.string()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << pdf;
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/Type /Page")) << "a PDF without a page";
    EXPECT_TRUE(bytes.contains("/MediaBox")) << "a page without its size";
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    ASSERT_TRUE(window.close());
}

TEST_F(EndToEndProgram, WithoutAWebBrowserHelpShowsInTheProgramsOwnWindow)
{
    // The pages as installed beside the program; no browser opens anything.
    const fs::path help = env.folders.ProgramFolder / "help";
    fs::create_directories(help);
    for (const fs::directory_entry& page : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "app" / "help"))
        fs::copy_file(page.path(), help / page.path().filename());
    std::vector<std::string> asked;
    env.environment.OpenUrl = [&](const QString& address) {
        asked.push_back(address.toStdString());
        return false;
    };

    atlas::TOrvaneProgram program(env.environment);
    ASSERT_TRUE(program.Start({}));
    atlas::TfrmMain& window = *program.MainWindow();
    window.Action(QStringLiteral("actHelpContents"))->trigger();
    EXPECT_EQ(asked.size(), 1u);
    atlas::TfrmHelp* helpWindow = program.Help()->HelpWindow();
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->CurrentPage(), help / "index.html");
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    SaveStepGrab(*helpWindow, QStringLiteral("23-help-contents"));

    // A link of the contents opens its page; Back returns to the contents.
    QTextBrowser& browser = helpWindow->Browser();
    const QTextCursor link = browser.document()->find(QStringLiteral("The main window"));
    ASSERT_FALSE(link.isNull());
    QTextCursor inside(browser.document());
    inside.setPosition(link.selectionStart() + 2);
    const QPoint at = browser.cursorRect(inside).center();
    ASSERT_FALSE(browser.anchorAt(at).isEmpty());
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(helpWindow->CurrentPage(), help / "1070.html");
    EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("The main window")))
        << browser.toPlainText().left(200).toStdString();
    SaveStepGrab(*helpWindow, QStringLiteral("24-help-main-window"));
    ASSERT_TRUE(helpWindow->BackAction().isEnabled());
    helpWindow->BackAction().trigger();
    EXPECT_EQ(helpWindow->CurrentPage(), help / "index.html");
    ASSERT_TRUE(window.close());
}

}  // namespace
}  // namespace orvane::app
