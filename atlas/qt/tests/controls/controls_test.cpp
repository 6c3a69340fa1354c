/*
 * Tests the shared Qt controls. The notebook tests cover which page becomes active when pages are
 * disabled, removed or belong to another notebook. Further tests check the header panel's layout
 * and colours, the image-list button's picture table, drawing and clicks, the side-bar splitter's
 * hot zone and folding, and the colour edit's palette, default entry and colour dialog. The
 * widgets are built either on the stack or as children of a stack window, so each test deletes
 * them when it ends. Several tests store a picture of their widget through SaveGrab.
 */
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/controls/header_panel.h"
#include "atlas/qt/controls/image_buttons.h"
#include "atlas/qt/controls/notebook.h"
#include "atlas/qt/controls/side_bar_splitter.h"
#include "atlas/qt/tests/window_test_support.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace orvane::atlas {
namespace {

using window_tests::SaveGrab;
using window_tests::WhenShown;

// A notebook of `count` pages; the pages are the notebook's children.
struct NotebookOf {
    // Each page gets the notebook as its Qt parent, so the notebook deletes the pages; `pages`
    // only keeps raw pointers to them.
    explicit NotebookOf(int count)
    {
        notebook.resize(200, 100);
        for (int i = 0; i < count; ++i)
            pages.push_back(new TvkNotebookPage(&notebook));
    }
    // Declared before `pages`, so the notebook exists when the pages are created in the
    // constructor.
    TvkNotebook notebook;
    std::vector<TvkNotebookPage*> pages;
};

TEST(Notebook, DisabledPagesHandOnToTheNextEnabledOne)
{
    struct Case {
        const char* name;
        int active;               // the page active before
        std::vector<int> disabled;
        int target;
        int expected;             // -1: none
    };
    // Trace of "forward finds none": page 0 is active and pages 3 and 4 are disabled. The target 3
    // lies above the active page, no enabled page is found at 3 or 4, so the previous enabled
    // page, 2, is chosen. "backward": page 4 is active, target 2 is disabled, so the search goes
    // down to 1.
    const Case cases[] = {
        {"forward to the next enabled", 0, {2}, 2, 3},
        {"forward past several", 0, {2, 3}, 2, 4},
        {"forward finds none: the previous enabled", 0, {3, 4}, 3, 2},
        {"backward to the previous enabled", 4, {2}, 2, 1},
        {"backward finds none: the next enabled", 4, {0, 1, 2}, 1, 3},
        {"an enabled page is simply taken", 4, {}, 1, 1},
    };
    for (const auto& c : cases) {
        NotebookOf book(5);
        // The active page is set before any page is disabled, because whether the target lies
        // above or below it decides which way the search goes first.
        book.notebook.SetActivePage(book.pages[static_cast<std::size_t>(c.active)]);
        for (const int index : c.disabled)
            book.pages[static_cast<std::size_t>(index)]->setEnabled(false);
        book.notebook.SetActivePageIndex(c.target);
        EXPECT_EQ(book.notebook.ActivePageIndex(), c.expected) << c.name;
        for (std::size_t i = 0; i < book.pages.size(); ++i)
            EXPECT_EQ(book.pages[i]->isVisibleTo(&book.notebook), static_cast<int>(i) == c.expected) << c.name << " page " << i;
    }
}

TEST(Notebook, PagesComeAndGo)
{
    NotebookOf book(3);
    // The first page created becomes active without any call.
    EXPECT_EQ(book.notebook.ActivePage(), book.pages[0]) << "the first page shows at once";
    EXPECT_EQ(book.pages[1]->geometry(), book.notebook.rect()) << "pages fill the notebook";

    // Enter and exit tell each other, only for enabled pages.
    QSignalSpy exit0(book.pages[0], &TvkNotebookPage::OnExitPage);
    QSignalSpy enter2(book.pages[2], &TvkNotebookPage::OnEnterPage);
    book.notebook.SetActivePageIndex(2);
    ASSERT_EQ(exit0.count(), 1);
    // The exit signal carries the page being entered, and the enter signal carries the page being
    // left.
    EXPECT_EQ(exit0.at(0).at(0).value<TvkNotebookPage*>(), book.pages[2]);
    ASSERT_EQ(enter2.count(), 1);
    EXPECT_EQ(enter2.at(0).at(0).value<TvkNotebookPage*>(), book.pages[0]);

    // A page disabled while active hands on forward, else backward.
    book.pages[2]->setEnabled(false);
    // Page 2 is the last page, so there is no page after it and the active page falls back to page
    // 1.
    EXPECT_EQ(book.notebook.ActivePage(), book.pages[1]);
    book.notebook.SetActivePageIndex(7);
    // An index out of range clears the active page instead of keeping the current one.
    EXPECT_EQ(book.notebook.ActivePage(), nullptr) << "an index out of range gives no page";

    book.notebook.SetActivePageIndex(0);
    // Deleting a page through its Qt parent removes it from the notebook, so the count drops from
    // 3 to 2 and page 1 becomes active.
    delete book.pages[0];
    EXPECT_EQ(book.notebook.GetPageCount(), 2);
    EXPECT_EQ(book.notebook.ActivePage(), book.pages[1]) << "a removed active page hands on to the next";

    NotebookOf other(1);
    book.notebook.SetActivePage(other.pages[0]);
    EXPECT_EQ(book.notebook.ActivePage(), book.pages[1]) << "a page of another notebook is ignored";
    // ADD_FAILURE is reached only if PageBefore returns without throwing EvkNotebookError.
    try {
        static_cast<void>(book.notebook.PageBefore(book.pages[1], other.pages[0]));
        ADD_FAILURE() << "comparing pages of two notebooks must fail";
    } catch (const EvkNotebookError& error) {
        EXPECT_STREQ(error.what(), "The pages belong to another Notebook");
    }
    // A null page counts as before every page, and no page counts as before null.
    EXPECT_TRUE(book.notebook.PageBefore(nullptr, book.pages[1]));
    EXPECT_FALSE(book.notebook.PageBefore(book.pages[1], nullptr));
}

TEST(HeaderPanel, ControlsLieBelowTheHeader)
{
    QWidget window;
    auto* panel = new TvkHeaderPanel(&window);
    // The size the panel has before any geometry is set.
    EXPECT_EQ(panel->size(), QSize(185, 24));
    panel->SetCaption("Marker Sets");
    panel->setGeometry(0, 0, 200, 120);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QLabel("child", panel);
    layout->addWidget(child);
    layout->addStretch();
    window.resize(220, 140);
    window.show();
    layout->activate();
    // The layout margins are 0, yet the child starts at (4, 30): the header ends at y 4 + 22 = 26.
    // The header's width, 192, is the panel's 200 less 4 on each side.
    EXPECT_EQ(child->pos(), QPoint(4, 30));
    EXPECT_EQ(panel->HeaderRect(), QRect(4, 4, 192, 22));

    const QImage picture = panel->grab().toImage();
    // Pixel (100, 60) lies below the label, in the layout's stretch, so it shows the panel body.
    EXPECT_EQ(picture.pixelColor(100, 60), panel->palette().color(QPalette::Button)) << "the body has the face colour";
    panel->SetStyle(TvkHeaderPanelStyle::psColorScheme);
    const QImage scheme = panel->grab().toImage();
    EXPECT_EQ(scheme.pixelColor(100, 60), QColor(191, 219, 255));
    EXPECT_EQ(scheme.pixelColor(4, 4), QColor(191, 219, 255)) << "the header's corners are left out";
    SaveGrab(*panel, "header-panel");
}

// Each case gives the picture indexes and the button's state together with the expected plan; the
// 2 passed in reappears as the third field of every pressed case. A missing over or down picture
// (-1) falls back to the normal one, and a missing disabled picture gives a plan whose last field
// is false.
TEST(ImageListButton, PictureTable)
{
    const ImageListButtonIndexes all{0, 1, 2, 10, 11, 12, 13};
    const ImageListButtonIndexes normalOnly{0, -1, -1, 10, -1, -1, -1};
    struct Case {
        const char* name;
        ImageListButtonIndexes indexes;
        bool enabled, pressed, over;
        ImageListButtonPlan expected;
    };
    const Case cases[] = {
        {"normal", all, true, false, false, {0, 10, 0, true}},
        {"over", all, true, false, true, {1, 11, 0, true}},
        {"down", all, true, true, true, {2, 12, 2, true}},
        {"disabled", all, false, false, true, {0, 13, 0, true}},
        {"over without over pictures", normalOnly, true, false, true, {0, 10, 0, true}},
        {"down without down pictures", normalOnly, true, true, false, {0, 10, 2, true}},
        {"down under the mouse takes the over pictures", {0, 1, -1, 10, 11, -1, -1}, true, true, true, {1, 11, 2, true}},
        {"disabled without a disabled picture", normalOnly, false, false, false, {0, 10, 0, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanImageListButton(c.indexes, c.enabled, c.pressed, c.over, 2), c.expected) << c.name;
}

TEST(ImageListButton, DrawsItsPicturesAndClicks)
{
    // A one-entry list whose index 0 is a red 8×8 square, so pixel (3, 3) is red only if the
    // picture is drawn.
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const QList<QPixmap> images{red};
    QWidget window;
    window.resize(60, 40);
    auto* button = new TvkPngImageButton(&window);
    button->setGeometry(0, 0, 40, 20);
    // The button gets a pointer to `images`, which outlives the button because it is declared
    // before `window`.
    button->SetImageList(&images);
    ImageListButtonIndexes indexes;
    indexes.PicNormal = 0;
    button->SetIndexes(indexes);
    button->SetCaption("Go");
    window.show();
    EXPECT_EQ(button->grab().toImage().pixelColor(3, 3), QColor(Qt::red));
    button->setEnabled(false);
    EXPECT_NE(button->grab().toImage().pixelColor(3, 3), QColor(Qt::red)) << "the disabled look";
    button->setEnabled(true);

    QSignalSpy clicks(button, &TvkCustomButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    // The key clicks need focus. The click, Return and Space each emit clicked once, which gives
    // the count of 3.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST(SideBarSplitter, HotZoneFoldsTheSideBarAwayAndBack)
{
    // The zone is 21 by 76 pixels: x 0 to 20 and y 10 to 85 for a horizontal splitter, with the
    // axes swapped for a vertical one.
    EXPECT_EQ(SideBarHotZone(Qt::Horizontal), QRect(QPoint(0, 10), QPoint(20, 85)));
    EXPECT_EQ(SideBarHotZone(Qt::Vertical), QRect(QPoint(10, 0), QPoint(85, 20)));
    const QPolygon right = SideBarArrow(SideBarHotZone(Qt::Horizontal), Qt::Horizontal, true);
    EXPECT_EQ(right.boundingRect().height(), 19);  // 9 above and below the middle
    EXPECT_GT(right[1].x(), right[0].x()) << "pointing right";

    TSideBarSplitter splitter(Qt::Horizontal);
    splitter.addWidget(new QLabel("side bar"));
    splitter.addWidget(new QLabel("map"));
    splitter.resize(400, 200);
    splitter.setSizes({150, 229});
    splitter.show();
    auto* handle = qobject_cast<TSideBarSplitterStyle*>(splitter.handle(1));
    ASSERT_NE(handle, nullptr);
    // (10, 40) in handle coordinates lies inside the hot zone, so the click folds the side bar
    // instead of dragging the handle.
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_TRUE(handle->Collapsed());
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_FALSE(handle->Collapsed());
    // Unfolding brings back the width the side bar had before, 150.
    EXPECT_EQ(splitter.sizes().front(), 150);
    SaveGrab(splitter, "side-bar-splitter");
}

QToolButton* PaletteButton(const TvkColorEdit& edit, const QString& name)
{
    // Returns null while no palette is open, so tests can check that choosing closes it.
    return edit.Palette() != nullptr ? edit.Palette()->findChild<QToolButton*>(name) : nullptr;
}

TEST(ColorEdit, ChoosesFromThePaletteTheDefaultEntryAndOtherColors)
{
    QWidget window;
    auto* edit = new TvkColorEdit(&window);
    window.show();
    QSignalSpy chosen(edit, &TvkColorEdit::ColorChosen);

    edit->ShowPalette();
    ASSERT_NE(PaletteButton(*edit, "color16"), nullptr);
    // The palette's buttons are found by object name: "color16", "defaultEntry" and "otherColors".
    EXPECT_EQ(PaletteButton(*edit, "defaultEntry"), nullptr) << "no default entry unless asked";
    SaveGrab(*edit->Palette(), "color-palette");
    PaletteButton(*edit, "color16")->click();
    EXPECT_EQ(edit->Color(), TvkColorEdit::PaletteColors()[16]);
    EXPECT_EQ(edit->Color(), engine::MakeColor(255, 0, 0));
    EXPECT_EQ(edit->Palette(), nullptr) << "choosing closes the palette";
    // The palette holds only plain RGB colours, no system colours.
    for (const engine::TColor color : TvkColorEdit::PaletteColors())
        EXPECT_FALSE(engine::IsSystemColor(color));

    // The default entry appears only after SetDefaultEntry, and clicking it chooses the colour
    // given here.
    edit->SetDefaultEntry("No Fill", engine::clNone);
    edit->ShowPalette();
    ASSERT_NE(PaletteButton(*edit, "defaultEntry"), nullptr);
    EXPECT_EQ(PaletteButton(*edit, "defaultEntry")->text(), "No Fill");
    PaletteButton(*edit, "defaultEntry")->click();
    EXPECT_EQ(edit->Color(), engine::clNone);
    const QImage none = edit->grab().toImage();
    edit->SetNoneMeansMixed(true);
    // With SetNoneMeansMixed, the same clNone value is drawn differently.
    EXPECT_NE(edit->grab().toImage(), none) << "mixed values look different from no colour";

    edit->ShowPalette();
    // The handler is set up before the click, so the dialog gets its colour and is accepted while
    // the click opens it.
    WhenShown<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(10, 20, 30));
        dialog.accept();
    });
    PaletteButton(*edit, "otherColors")->click();
    EXPECT_EQ(edit->Color(), engine::MakeColor(10, 20, 30));
    // One ColorChosen for each choice: palette entry 16, the default entry and the dialog's
    // colour.
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.at(2).at(0).value<engine::TColor>(), engine::MakeColor(10, 20, 30));
}

}  // namespace
}  // namespace orvane::atlas
