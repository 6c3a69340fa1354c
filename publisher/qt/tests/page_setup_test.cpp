/*
 * Drives the page setup dialog against a fresh document and checks what it shows on opening and
 * what OK or Cancel writes back: the current page's size, the default margins and the default page
 * colour. SetUp fixes the size unit at millimetres, so a test that wants centimetres or inches
 * changes the preference after that and before it builds the dialog.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "atlas/core/settings/preferences.h"
#include "atlas/qt/controls/color_edit.h"
#include "publisher/core/page_preview.h"
#include "publisher/qt/page_setup_dialog.h"
#include "publisher_test_support.h"

namespace orvane::publisher {
namespace {

class PageSetupTest : public ::testing::Test {
protected:
    // Preferences are shared between tests, so each one starts from millimetres whatever the last
    // one left.
    void SetUp() override { atlas::Preferences().SizeUnits = atlas::SizeUnits::Millimetres; }

    testing::ScriptedEnvironment env;
    TdtpDocument document;
};

TEST_F(PageSetupTest, TheDefaultPageOpensAsA4LandscapeAndOkKeepsIt)
{
    TfrmPublisherPageSetup dialog(document);
    EXPECT_EQ(dialog.windowTitle(), "Publisher Page Setup");
    EXPECT_EQ(dialog.PageSize().currentText(), "A4");
    EXPECT_TRUE(dialog.Landscape().isChecked());
    // The boxes show the paper upright, 210 by 297 mm, while Landscape is checked; OK turns the
    // page, so it becomes 297 wide and 210 high.
    EXPECT_DOUBLE_EQ(dialog.PageWidth().value(), 210);
    EXPECT_DOUBLE_EQ(dialog.PageHeight().value(), 297);
    // A named size locks the width and height boxes; only Custom unlocks them.
    EXPECT_FALSE(dialog.PageWidth().isEnabled());
    EXPECT_DOUBLE_EQ(dialog.TopMargin().value(), 10);
    dialog.resize(520, 420);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    testing::SaveGrab(dialog, QStringLiteral("page-setup"));
    // The margins show as a dotted rectangle 10 mm inside the page's edges.
    QWidget& preview = dialog.Preview();
    const QImage picture = preview.grab().toImage();
    // Fits a 210 by 297 page to the widget's pixel size as the preview does, so the margin
    // rectangle lands on the pixels the dialog drew.
    const auto fit = FitPreviewPage(210, 297, true, preview.width(), preview.height());
    ASSERT_TRUE(fit);
    const TPixelRect margins = fit->MarginRect(10, 10, 10, 10);
    int dots = 0;
    // A dotted line leaves gaps, so black on more than a quarter of the top edge is enough, while
    // a point 5 pixels inside must stay white.
    for (int x = margins.Left; x < margins.Right; ++x)
        dots += picture.pixelColor(x, margins.Top) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(dots, margins.Width() / 4);
    EXPECT_EQ(picture.pixelColor(margins.Left + 5, margins.Top + 5), QColor(Qt::white));
    dialog.accept();
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 297);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 210);
}

TEST_F(PageSetupTest, AnOwnSizeOpensAsCustomPortraitAndOkKeepsIt)
{
    // 200 by 100 matches no named size, so the dialog picks Custom and shows Portrait with the
    // width box at 200; OK keeps the sizes unswapped.
    document.CurrentPage().SetSize(200, 100);
    TfrmPublisherPageSetup dialog(document);
    EXPECT_EQ(dialog.PageSize().currentText(), "Custom");
    EXPECT_TRUE(dialog.Portrait().isChecked());
    EXPECT_TRUE(dialog.PageWidth().isEnabled());
    EXPECT_DOUBLE_EQ(dialog.PageWidth().value(), 200);
    EXPECT_DOUBLE_EQ(dialog.PageHeight().value(), 100);
    dialog.accept();
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 200);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 100);
}

TEST_F(PageSetupTest, LetterLandscapeGivesAWidePageAndCancelChangesNothing)
{
    {
        TfrmPublisherPageSetup dialog(document);
        dialog.PageSize().setCurrentIndex(dialog.PageSize().findText(QStringLiteral("Letter")));
        dialog.Landscape().setChecked(true);
        dialog.TopMargin().setValue(20);
        dialog.Background().SetColor(0x00FFFF);
        dialog.reject();
    }
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 297);
    EXPECT_EQ(document.DefaultMargins.Top, 10);
    EXPECT_EQ(document.DefaultPageColor, engine::clWhite);

    TfrmPublisherPageSetup dialog(document);
    dialog.PageSize().setCurrentIndex(dialog.PageSize().findText(QStringLiteral("Letter")));
    dialog.Landscape().setChecked(true);
    dialog.Background().SetColor(0x00FFFF);
    dialog.accept();
    // Letter is 8.5 by 11 inches, 215.9 by 279.4 mm, and Landscape puts the longer side across.
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 279.4);
    EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 215.9);
    EXPECT_EQ(document.DefaultPageColor, 0x00FFFFu);
}

TEST_F(PageSetupTest, CentimetresShowAndReadMarginsInTheirUnit)
{
    // 10 mm shows as 1 cm, and the limits convert too: 240 cm is 2400 mm for the page and 25 cm is
    // 250 mm for a margin.
    atlas::Preferences().SizeUnits = atlas::SizeUnits::Centimetres;
    TfrmPublisherPageSetup dialog(document);
    EXPECT_DOUBLE_EQ(dialog.TopMargin().value(), 1);
    EXPECT_EQ(dialog.TopMargin().text(), "1");
    EXPECT_DOUBLE_EQ(dialog.PageWidth().maximum(), 240);
    EXPECT_DOUBLE_EQ(dialog.TopMargin().maximum(), 25);
    auto* edit = dialog.TopMargin().findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    dialog.accept();
    EXPECT_DOUBLE_EQ(document.DefaultMargins.Top, 15);
    EXPECT_DOUBLE_EQ(document.DefaultMargins.Left, 10);
}

TEST_F(PageSetupTest, InchesKeepAnUnchangedPageExact)
{
    atlas::Preferences().SizeUnits = atlas::SizeUnits::Inches;
    TfrmPublisherPageSetup dialog(document);
    // 10 mm is 0.3937 in, shown to three places as 0.394; reading that back would give 10.0076 mm,
    // yet OK must leave the untouched margin and page at exactly 10 and 297.
    EXPECT_EQ(dialog.TopMargin().text(), "0.394");
    dialog.accept();
    EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 297);
    EXPECT_DOUBLE_EQ(document.DefaultMargins.Top, 10);
}

}  // namespace
}  // namespace orvane::publisher
