// The program's help: pages open in the desktop's browser, or in the program's own help window
// when there is none; F1 finds the focused part's page in every window, modal dialogs included.

#include "atlas/qt/main/program_help.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <fstream>
#include <vector>

#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/help_window.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// The help pages under the source tree's app/help folder; the tests expect each page named by its
// context number plus ".html", and index.html as the contents.
const fs::path kHelpFolder = fs::path(ORVANE_SOURCE_DIR) / "app" / "help";

// Clicks the link whose text is `text`, as a reader does.
void ClickLink(QTextBrowser& browser, const QString& text)
{
    // find gives a cursor selecting the first match of the text, or a null cursor when the page
    // does not hold it, which the next assertion reports with the text itself.
    const QTextCursor found = browser.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(browser.document());
    // One character past the start of the match lands inside the link's text rather than on its
    // edge, so the point taken below falls on the anchor.
    inside.setPosition(found.selectionStart() + 1);
    browser.setTextCursor(inside);
    // Scrolling the cursor into view before cursorRect keeps the point within the visible
    // viewport, where the click is sent.
    browser.ensureCursorVisible();
    const QPoint point = browser.cursorRect(inside).center();
    // Checking for an anchor first makes a miss fail here, naming the text, rather than later as a
    // wrong page.
    ASSERT_FALSE(browser.anchorAt(point).isEmpty()) << text.toStdString() << " is no link";
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, point);
}

// A fresh help object per test, whose open-in-browser callback is scripted by the fields declared
// above it, so they exist before the callback can run.
class ProgramHelpTest : public ::testing::Test {
protected:
    // Each page the scripted desktop browser accepted, in order; it stays empty while browserThere
    // is false.
    std::vector<QUrl> opened;
    // The scripted answer of the desktop's browser: when false the callback records nothing and
    // returns false, and the help shows the page in its own window instead.
    bool browserThere = true;
    TProgramHelp help{kHelpFolder, [this](const QUrl& page) {
                          if (browserThere)
                              opened.push_back(page);
                          return browserThere;
                      }};
    // Collects the message boxes the help would show, read back through MessageTexts.
    ScopedScriptedMessages messages;
};

TEST_F(ProgramHelpTest, PagesOpenInTheDesktopsBrowserWhenThereIsOne)
{
    // 1080 is a context number; it is asked for as 1080.html in the help folder, as the next check
    // shows.
    EXPECT_TRUE(help.ShowContext(1080));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0].toLocalFile().toStdString()), kHelpFolder / "1080.html");
    // With a browser there the help window is never made.
    EXPECT_EQ(help.HelpWindow(), nullptr);
    EXPECT_TRUE(messages->MessageTexts().empty());
}

TEST_F(ProgramHelpTest, WithoutABrowserPagesOpenInTheProgramsOwnWindow)
{
    browserThere = false;
    ASSERT_TRUE(help.ShowContents());
    EXPECT_TRUE(messages->MessageTexts().empty()) << "no error box: the help window shows the page";
    TfrmHelp* window = help.HelpWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "Orvane Help");
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "index.html");
    // A fresh window has no history, so Back and Forward both start disabled.
    EXPECT_FALSE(window->BackAction().isEnabled());
    EXPECT_FALSE(window->ForwardAction().isEnabled());
    SaveGrab(*window, "help_window_contents");

    QTextBrowser& browser = window->Browser();
    ClickLink(browser, "The map");
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "1080.html");
    // The title is the program's name, " - ", then the page's own title.
    EXPECT_EQ(window->windowTitle(), "Orvane Help - The map");
    EXPECT_TRUE(browser.toPlainText().contains("drag a box around it with the right mouse button"));
    EXPECT_TRUE(window->BackAction().isEnabled());
    SaveGrab(*window, "help_window_map");

    // Back returns to index.html and enables Forward; Forward then returns to 1080.html.
    window->BackAction().trigger();
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "index.html");
    EXPECT_TRUE(window->ForwardAction().isEnabled());
    window->ForwardAction().trigger();
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "1080.html");
    ClickLink(browser, "Atlas Options");
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "1440.html");
    // Contents goes to index.html from any page.
    window->ContentsAction().trigger();
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "index.html");

    // Another request reuses the window.
    ASSERT_TRUE(help.ShowContext(1503));
    // The same window object answers a second request, and opened stays empty since the browser is
    // still missing.
    EXPECT_EQ(help.HelpWindow(), window);
    EXPECT_EQ(window->CurrentPage(), kHelpFolder / "1503.html");
    EXPECT_TRUE(opened.empty());
}

TEST_F(ProgramHelpTest, TheHelpWindowOpensNothingOutsideItsFolder)
{
    // A scratch help folder holding index.html, with secret.html just outside it beside the
    // folder.
    const ScratchFolder scratch;
    fs::create_directories(scratch.path() / "help");
    std::ofstream(scratch.path() / "help" / "index.html") << "<html><body><p>Contents</p></body></html>";
    std::ofstream(scratch.path() / "secret.html") << "<html><body><p>secret</p></body></html>";
    TfrmHelp window(scratch.path() / "help");
    window.ShowContents();
    // A link up out of the folder, a web address, a file URL elsewhere and a page that does not
    // exist; none of them changes the page shown.
    for (const char* link : {"../secret.html", "https://example.com/page.html", "file:///etc/passwd", "missing.html"})
        emit window.Browser().anchorClicked(QUrl(QString::fromUtf8(link)));
    // Asking directly for a page outside the folder leaves the window on index.html too.
    window.ShowPage(scratch.path() / "secret.html");
    EXPECT_EQ(window.CurrentPage(), scratch.path() / "help" / "index.html");
    EXPECT_FALSE(window.Browser().toPlainText().contains("secret"));
}

TEST_F(ProgramHelpTest, AMissingPageIsReported)
{
    const ScratchFolder scratch;
    // An empty folder and no browser: ShowContext finds no 1070.html and returns false.
    TProgramHelp empty(scratch.path(), [](const QUrl&) { return false; });
    EXPECT_FALSE(empty.ShowContext(1070));
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    // The one message names the missing page's file.
    EXPECT_NE(messages->MessageTexts()[0].find("1070.html"), std::string::npos);
    EXPECT_EQ(empty.HelpWindow(), nullptr);
}

TEST_F(ProgramHelpTest, F1ShowsTheFocusedPartsPageInEveryWindowAndTheContentsElsewhere)
{
    // Routes F1 for every window, the modal dialog below included.
    help.RouteHelpKey();
    QDialog dialog;
    // helpContext names a page; F1 takes the nearest one up from the focused widget, so the field
    // inside inner gives 1240 and plain, directly in the dialog, gives 1290.
    dialog.setProperty("helpContext", 1290);
    auto* inner = new QWidget(&dialog);
    inner->setProperty("helpContext", 1240);
    auto* field = new QLineEdit(inner);
    auto* plain = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(inner);
    layout->addWidget(plain);
    // The checks run while exec's modal loop is going, once the dialog is shown; shown.accept()
    // ends that loop.
    WhenShown<QDialog>([&](QDialog& shown) {
        // A window the window manager has not yet made active still takes its keys: F1 must not
        // depend on which window is active.
        QApplication::setActiveWindow(nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1);
        // Without a browser the help window joins the modal dialog, so it can be used.
        browserThere = false;
        QTest::keyClick(plain, Qt::Key_F1);
        ASSERT_NE(help.HelpWindow(), nullptr);
        // The help window is made a child of the shown modal dialog.
        EXPECT_EQ(help.HelpWindow()->parentWidget(), &shown);
        EXPECT_TRUE(help.HelpWindow()->isVisible());
        EXPECT_EQ(help.HelpWindow()->CurrentPage(), kHelpFolder / "1290.html");
        shown.accept();
    });
    dialog.exec();
    browserThere = true;
    // Only the first two presses reached the browser; the third went to the help window.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(fs::path(opened[0].toLocalFile().toStdString()), kHelpFolder / "1240.html");
    EXPECT_EQ(fs::path(opened[1].toLocalFile().toStdString()), kHelpFolder / "1290.html");

    // A window that names no context: the contents.
    QLineEdit lone;
    lone.show();
    QApplication::setActiveWindow(&lone);
    lone.setFocus();
    QTest::keyClick(&lone, Qt::Key_F1);
    // No widget up from lone names a context, so F1 opens index.html.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(fs::path(opened[2].toLocalFile().toStdString()), kHelpFolder / "index.html");
}

}  // namespace
}  // namespace orvane::atlas
