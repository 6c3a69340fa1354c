/*
 * Tests for the progress, splash, about and error windows. Each test builds a window, checks its
 * captions, sizes, flags and state, saves a picture of it through SaveGrab, and then drives it by
 * direct calls, key presses or clicks. The error window's test hands its actions to WhenShown
 * before it calls exec, because exec blocks until the dialog closes.
 */
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/about_window.h"
#include "atlas/qt/windows/error_window.h"
#include "atlas/qt/windows/progress_window.h"
#include "atlas/qt/windows/splash_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace orvane::atlas {
namespace {

using window_tests::SaveGrab;
using window_tests::WhenShown;

TEST(ProgressWindow, ShowsEachStepAndStartsAtZeroWhenShownAgain)
{
    TfrmProgress progress;
    EXPECT_EQ(progress.windowTitle(), "Progress");
    EXPECT_EQ(progress.size(), QSize(344, 87));
    EXPECT_EQ(progress.Status(), "Status");
    progress.SetTitle("Opening Family.oat");
    progress.show();
    progress.SetMax(4);
    progress.SetStatus("Reading Genealogy");
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(progress.windowTitle(), "Opening Family.oat");
    EXPECT_EQ(progress.Status(), "Reading Genealogy");
    EXPECT_EQ(progress.Position(), 2);
    EXPECT_EQ(progress.Maximum(), 4);
    const QProgressBar* bar = progress.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().left(), 20);
    // QRect::bottom() is top plus height minus 1, so this measures the gap under the bar; for
    // example, a window height of 87 and a bar bottom of 66 give 87 - 66 - 1 = 20.
    EXPECT_EQ(progress.height() - bar->geometry().bottom() - 1, 20);
    SaveGrab(progress, "progress");

    // Hiding and showing again must put the position back to zero while the maximum of 4 is left
    // as it is.
    progress.hide();
    progress.show();
    EXPECT_EQ(progress.Position(), 0);

    // Through the core's interface.
    ProgressReporter& reporter = progress;
    // The same object is driven through the core's ProgressReporter reference, so these calls
    // reach the window's own overrides.
    reporter.SetMax(1);
    reporter.StepIt();
    reporter.StepIt();  // never past the end
    EXPECT_EQ(progress.Position(), 1);
}

TEST(SplashWindow, ShowsTheVersionAndFadesOutInTwentySixSteps)
{
    TProgramInfo info;
    info.ProductVersion = "1.2.3";
    info.BuildDateText = "7 Mar 2026";
    // QPointer is used because the splash deletes itself once it closes; a raw pointer would be
    // left dangling and could not be checked afterwards.
    QPointer<TfrmSplash> splash = new TfrmSplash(info);
    EXPECT_EQ(splash->VersionText(), "Version 1.2.3 (7 Mar 2026)");
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(splash->FadeTimer().isActive());
    splash->show();
    EXPECT_TRUE(splash->FadeTimer().isActive());
    EXPECT_EQ(splash->FadeTimer().interval(), 3000);
    SaveGrab(*splash, "splash");

    // Fade is called directly instead of waiting 3000 ms for the timer, and it records every alpha
    // it applies.
    splash->Fade();
    std::vector<int> expected;
    // Alphas of 250, 240, …, 10, 0 make 26 values, which the next line checks again.
    for (int alpha = 250; alpha >= 0; alpha -= 10)
        expected.push_back(alpha);
    EXPECT_EQ(splash->FadeSteps(), expected);
    EXPECT_EQ(splash->FadeSteps().size(), 26u);
    EXPECT_FALSE(splash->isVisible());
    // The zero wait lets queued events run, and sending DeferredDelete performs the pending
    // deleteLater, which clears the QPointer.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull()) << "a closed splash deletes itself";
}

TEST(AboutWindow, ShowsVersionLegalNoticeAndRunsTheWebSiteCommand)
{
    const TProgramInfo& running = ProgramInfo();
    int opened = 0;
    TfrmAbout about(nullptr, [&] { ++opened; }, running);
    EXPECT_EQ(about.windowTitle(), "About Orvane");
    EXPECT_EQ(about.VersionText(), QString::fromStdString("Version " + running.FileVersion + " (" + running.BuildDateText + ")"));
    EXPECT_FALSE(running.FileVersion.empty());
    EXPECT_TRUE(about.LegalText().startsWith("Copyright"));
    EXPECT_TRUE(about.AttributionText().contains("GeoNames"));
    // Emitting the label's signal stands in for a click on the link, so the command passed to the
    // constructor should run exactly once.
    emit about.WebSiteLink()->linkActivated("site");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(about.CloseButton()->text(), "&Close");
    EXPECT_TRUE(about.CloseButton()->isDefault());
    about.show();
    SaveGrab(about, "about");
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, AnotherProgramFileHasNoVersionStrings)
{
    // A program file that carries no version strings still yields a build date, so the version
    // text in the next check has nothing between "Version" and the date.
    const TProgramInfo other = GetProgramInfo("/bin/sh");
    EXPECT_TRUE(other.FileVersion.empty());
    EXPECT_TRUE(other.LegalCopyright.empty());
    EXPECT_FALSE(other.BuildDateText.empty());
    const TfrmAbout about(nullptr, {}, other);
    // With an empty FileVersion the text keeps both spaces: "Version  (" followed by the date.
    EXPECT_EQ(about.VersionText(), QString::fromStdString("Version  (" + other.BuildDateText + ")"));
    EXPECT_FALSE(about.WebSiteLink()->isVisibleTo(&about));
}

TEST(ErrorWindow, ShowsTheMessageAndAnswersItsButtons)
{
    TfrmErrorMessage window;
    EXPECT_EQ(window.windowTitle(), "Orvane Error");
    EXPECT_EQ(window.ErrorMessage(), "Error Message");
    window.SetErrorMessage("Access violation at address 00000000");
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Please Tell Velquist about this problem"));
    EXPECT_TRUE(texts.contains("Orvane has encountered an unexpected error:"));
    EXPECT_TRUE(texts.contains("Access violation at address 00000000"));
    EXPECT_EQ(window.SendButton()->text(), "&Send Error Report");
    EXPECT_TRUE(window.SendButton()->isDefault());
    EXPECT_EQ(window.DontSendButton()->text(), "&Don't Send");

    // WhenShown is set up before exec, because exec only returns after the shown dialog is clicked
    // and closes.
    WhenShown<TfrmErrorMessage>([](TfrmErrorMessage& shown) {
        SaveGrab(shown, "error");
        shown.SendButton()->click();
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_FALSE(window.Detailed());

    // F3 released over any control asks for the details.
    WhenShown<TfrmErrorMessage>([](TfrmErrorMessage& shown) {
        // The F3 release goes to the Don't Send button instead of the window, which checks that
        // any control passes it on; the dialog then ends as Rejected with details requested.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(shown.DontSendButton(), &release);
    });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_TRUE(window.Detailed());
}

}  // namespace
}  // namespace orvane::atlas
