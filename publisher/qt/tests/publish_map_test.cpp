/*
 * Tests publishing an atlas map to a Publisher page: the legend items taken from the map's marker
 * sets, the Publish Map dialog's defaults, layout and preview, its refusal of an oversized
 * picture, and how map labels are placed for the page. SetUp builds a map window over four marker
 * sets. Publish clicks the dialog's button and uses the dialog's static hook to inspect the
 * Publisher it opens, then closes that window. All dialogs share the hook, so SetUp and TearDown
 * clear it; otherwise one test's lambda, which holds its fixture, could run in another test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/map/map_frame.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_symbol_shapes.h"
#include "publisher/core/page_preview.h"
#include "publisher/qt/map_publishing.h"
#include "publisher/qt/publish_map_dialog.h"
#include "publisher/qt/publisher_window.h"
#include "publisher_test_support.h"

namespace orvane::publisher {
namespace {

// An atlas of four place marker sets: a titled circle, a hidden square, an untitled triangle and
// a diamond left out of the legend.
class PublishMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Publisher sizes checked below are in millimetres, so the unit preference is fixed
        // first.
        atlas::Preferences().SizeUnits = atlas::SizeUnits::Millimetres;
        frame.resize(500, 400);
        // The list projects its items through the frame's globe. Members are destroyed in reverse
        // order, and frame is declared before list, so list goes first.
        list = std::make_unique<atlas::TOVMapItemList>(nullptr, &frame.Globe());
        struct Set {
            const char* title;
            std::uint8_t shape;
            engine::TColor fill;
            bool visible;
            bool legend;
            double latitude, longitude;
        };
        // Only the first and third sets are both visible and in the legend, and the third has an
        // empty title.
        const Set sets[] = {{"Births", atlas::ssCircle, 0x0000FF, true, true, 51.5, -0.1},
                            {"Hidden", atlas::ssSquare, 0x00FF00, false, true, 48.9, 2.3},
                            {"", atlas::ssTriangle, 0xFF0000, true, true, 40.7, -74},
                            {"Homes", atlas::ssDiamond, 0x00FFFF, true, false, -33.9, 151.2}};
        for (const Set& set : sets) {
            auto& markers = list->AddItem<atlas::TOVPlaceMarkers>();
            markers.SetTitle(set.title);
            markers.SymbolArtist().Shape = set.shape;
            markers.SymbolArtist().FillColor = set.fill;
            markers.SymbolArtist().Size = 12;
            markers.ShowInLegend = set.legend;
            auto place = std::make_unique<atlas::TPlaceMarker>();
            place->SetLatitude(set.latitude);
            place->SetLongitude(set.longitude);
            markers.Add(std::move(place));
            markers.Rebuild();
            markers.SetVisible(set.visible);
        }
        frame.SetMapItemList(list.get());
        TfrmPublishMap::PublisherShownHook() = nullptr;
    }
    void TearDown() override { TfrmPublishMap::PublisherShownHook() = nullptr; }

    // Publishes through the dialog; `look` sees the Publisher before it shows, which then closes
    // without saving.
    void Publish(TfrmPublishMap& dialog, std::function<void(TfrmPublisher&)> look)
    {
        // The hook runs before the Publisher shows. The close goes through a zero timer, so it
        // runs from the event loop after the hook returns. The scripted No is given just before
        // it, so it answers the question that closing the modified document asks.
        TfrmPublishMap::PublisherShownHook() = [this, look](TfrmPublisher& publisher) {
            shown = true;
            look(publisher);
            QTimer::singleShot(0, &publisher, [this, &publisher] {
                env.messages->Answer(atlas::MessageButton::No);
                publisher.close();
            });
        };
        dialog.PublishButton().click();
    }

    testing::ScriptedEnvironment env;
    atlas::TfrmMap frame{nullptr, nullptr};
    std::unique_ptr<atlas::TOVMapItemList> list;
    // Only the hook sets this, so it stays false when publishing is refused before a Publisher
    // opens.
    bool shown = false;
};

TEST_F(PublishMapTest, TheLegendListsTheVisibleSetsShownInTheLegendInOrder)
{
    // Hidden drops out because it is invisible and Homes because ShowInLegend is false; the two
    // left keep the list's order.
    const auto items = LegendItemsOf(*list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Title, "Births");
    EXPECT_EQ(items[0].Shape, atlas::ssCircle);
    EXPECT_EQ(items[0].FillColor, 0x0000FFu);
    EXPECT_EQ(items[1].Title, "");
    EXPECT_EQ(items[1].Shape, atlas::ssTriangle);
}

TEST_F(PublishMapTest, TheDefaultsPublishALetterLandscapePageWithTheMapAndTheLegend)
{
    TfrmPublishMap dialog(frame, list.get());
    EXPECT_EQ(dialog.windowTitle(), "Publish Map");
    EXPECT_EQ(dialog.PageSize().currentText(), "Letter");
    EXPECT_TRUE(dialog.Landscape().isChecked());
    EXPECT_EQ(dialog.Legend().checkedId(), 1);   // "Left"
    EXPECT_EQ(dialog.Quality().checkedId(), 1);  // "Medium (150 DPI)"
    EXPECT_FALSE(dialog.PageWidth().isEnabled());
    // 12.7 mm, half an inch, is the default margin.
    EXPECT_DOUBLE_EQ(dialog.TopMargin().value(), 12.7);
    Publish(dialog, [](TfrmPublisher& publisher) {
        TdtpDocument& document = publisher.Document();
        EXPECT_EQ(publisher.windowTitle(), "Orvane Publisher");
        EXPECT_TRUE(publisher.FileName().isEmpty());
        EXPECT_DOUBLE_EQ(document.CurrentPage().Width(), 279.4);
        EXPECT_DOUBLE_EQ(document.CurrentPage().Height(), 215.9);
        const TdtpShapeList& shapes = document.CurrentPage().Shapes();
        ASSERT_EQ(shapes.Count(), 2);
        const auto* map = dynamic_cast<const TdtpBitmapShape*>(&shapes[0]);
        ASSERT_NE(map, nullptr);
        // On the 279.4 by 215.9 page with 12.7 mm margins, the map spans 68.5 to 266.7 across and
        // 12.7 to 203.2 down, 198.2 by 190.5 mm, with the legend band to its left. At 150 DPI that
        // is 198.2 / 25.4 × 150 ≈ 1170 px wide and 7.5 × 150 = 1125 px high.
        EXPECT_NEAR(map->Left(), 68.5, 1e-9);
        EXPECT_NEAR(map->Top(), 12.7, 1e-9);
        EXPECT_NEAR(map->Bounds().Right(), 266.7, 1e-9);
        EXPECT_NEAR(map->Bounds().Bottom(), 203.2, 1e-9);
        EXPECT_EQ(map->PixelWidth(), 1170);
        EXPECT_EQ(map->PixelHeight(), 1125);
        const auto* legend = dynamic_cast<const TdtpGroupShape*>(&shapes[1]);
        ASSERT_NE(legend, nullptr);
        EXPECT_NEAR(legend->Left(), 12.7, 1e-9);
        ASSERT_EQ(legend->Shapes().Count(), 2);
        const auto& first = dynamic_cast<const TdtpGroupShape&>(legend->Shapes()[0]);
        const auto& second = dynamic_cast<const TdtpGroupShape&>(legend->Shapes()[1]);
        EXPECT_EQ(first.Shapes()[0].ClassName(), TdtpEllipseShape::kClassName);
        // Legend labels carry a trailing space, and an empty title becomes (Untitled).
        EXPECT_EQ(dynamic_cast<const TdtpTextShape&>(first.Shapes()[1]).Text(), "Births ");
        EXPECT_EQ(second.Shapes()[0].ClassName(), TdtpTriangleShape::kClassName);
        EXPECT_EQ(dynamic_cast<const TdtpTextShape&>(second.Shapes()[1]).Text(), "(Untitled) ");
        EXPECT_GT(second.Top(), first.Top());
        // The legend's label took its text's size from the window's measurer.
        EXPECT_GT(dynamic_cast<const TdtpTextShape&>(first.Shapes()[1]).Height(), 3.5);
        // Publishing marks the document modified but leaves no undo step.
        EXPECT_TRUE(document.Modified());
        EXPECT_EQ(document.UndoCount(), 0);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No busy cursor may be left behind once publishing ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PublishMapTest, NoneLeavesNoLegendAndTitlesAreCentredOnTheirBands)
{
    TfrmPublishMap dialog(frame, list.get());
    // With no legend, only the map, title and subtitle shapes are made.
    dialog.Legend().button(0)->click();
    dialog.Title().setText(QStringLiteral("The Lee Family"));
    dialog.Subtitle().setText(QStringLiteral("1850 to 1900"));
    Publish(dialog, [](TfrmPublisher& publisher) {
        const TdtpShapeList& shapes = publisher.Document().CurrentPage().Shapes();
        ASSERT_EQ(shapes.Count(), 3);
        EXPECT_NE(dynamic_cast<const TdtpBitmapShape*>(&shapes[0]), nullptr);
        const auto& title = dynamic_cast<const TdtpTextShape&>(shapes[1]);
        const auto& subtitle = dynamic_cast<const TdtpTextShape&>(shapes[2]);
        // Titles are padded with a space at each end and centred in a box between the margins,
        // 279.4 − 2 × 12.7 = 254 mm wide; the subtitle's top sits on the title's bottom.
        EXPECT_EQ(title.Text(), " The Lee Family ");
        EXPECT_EQ(subtitle.Text(), " 1850 to 1900 ");
        EXPECT_EQ(title.Alignment(), taCenter);
        EXPECT_FALSE(title.AutoSize());
        EXPECT_NEAR(title.Left(), 12.7, 1e-9);
        EXPECT_NEAR(title.Width(), 279.4 - 2 * 12.7, 1e-6);
        EXPECT_NEAR(subtitle.Top(), title.Bounds().Bottom(), 1e-3);
        EXPECT_EQ(title.FontStyle(), fsBold);
        // No legend: the map takes the whole width.
        EXPECT_NEAR(shapes[0].Left(), 12.7, 1e-9);
    });
    EXPECT_TRUE(shown);
}

TEST_F(PublishMapTest, CustomPaperIsEditableAndStartsAtA4)
{
    TfrmPublishMap dialog(frame, list.get());
    // The last entry is Custom. It unlocks the size boxes and starts from 210 by 297. Going back
    // to the first named size locks them again and loads its 420 mm height.
    dialog.PageSize().setCurrentIndex(dialog.PageSize().count() - 1);
    EXPECT_TRUE(dialog.PageWidth().isEnabled());
    EXPECT_TRUE(dialog.PageHeight().isEnabled());
    EXPECT_DOUBLE_EQ(dialog.PageWidth().value(), 210);
    EXPECT_DOUBLE_EQ(dialog.PageHeight().value(), 297);
    dialog.PageSize().setCurrentIndex(0);
    EXPECT_FALSE(dialog.PageWidth().isEnabled());
    EXPECT_DOUBLE_EQ(dialog.PageHeight().value(), 420);
}

TEST_F(PublishMapTest, AMapPictureTooLargeIsRefusedWithItsSizeAndNothingIsPublished)
{
    TfrmPublishMap dialog(frame, list.get());
    dialog.PageSize().setCurrentIndex(dialog.PageSize().count() - 1);
    dialog.PageWidth().setValue(2400);
    dialog.PageHeight().setValue(2400);
    dialog.Quality().button(2)->click();
    Publish(dialog, [](TfrmPublisher&) {});
    // The refusal comes before any Publisher opens, so the hook never runs, the result is not
    // Accepted, and no dialog or busy cursor is left.
    EXPECT_FALSE(shown);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const auto texts = env.messages->MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The quoted size is the map area at 300 DPI: (2400 − 68.5 − 12.7) / 25.4 × 300 ≈ 27387 by
    // (2400 − 2 × 12.7) / 25.4 × 300 ≈ 28046.
    EXPECT_NE(texts[0].find("27387 x 28046"), std::string::npos) << texts[0];
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(qApp->findChildren<QDialog*>().size(), 0);
}

TEST_F(PublishMapTest, ACancelledFontDialogChangesNothingAndAChosenFontIsTaken)
{
    TfrmPublishMap dialog(frame, list.get());
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnTitleFont"));
    ASSERT_NE(button, nullptr);
    const TPublishFont before = dialog.Options().TitleFont;
    // No font answer is scripted yet, so this font dialog is cancelled and the title font stays as
    // it was; the second click gets the scripted Tahoma 20 italic.
    button->click();
    EXPECT_EQ(dialog.Options().TitleFont, before);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(20);
    font.setItalic(true);
    env.dialogs->AnswerFont(font);
    button->click();
    EXPECT_EQ(dialog.Options().TitleFont.Name, "Tahoma");
    EXPECT_EQ(dialog.Options().TitleFont.Size, 20);
    EXPECT_EQ(dialog.Options().TitleFont.Style, fsItalic);
}

TEST_F(PublishMapTest, ThePreviewDrawsThePageAndRendersTheThumbnailOnlyOnASizeChange)
{
    TfrmPublishMap dialog(frame, list.get());
    dialog.Title().setText(QStringLiteral("The Lee Family"));
    dialog.resize(900, 560);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget& preview = dialog.Preview();
    const QImage first = preview.grab().toImage();
    // ThumbnailRenders counts renders of the map thumbnail. A repaint, or setting the margin to
    // the value it already has, must not add one.
    const int renders = dialog.ThumbnailRenders();
    EXPECT_GE(renders, 1);
    preview.repaint();
    dialog.TopMargin().setValue(12.7);  // the same value: no new layout
    preview.repaint();
    EXPECT_EQ(dialog.ThumbnailRenders(), renders);
    // The page is white in the middle of the legend band and has a shadow below its right edge.
    const TPublishOptions& options = dialog.Options();
    const auto fit = FitPreviewPage(options.PaperWidth, options.PaperHeight, true, preview.width(), preview.height());
    ASSERT_TRUE(fit);
    // Maps the options' legend rectangle from page millimetres to preview pixels through the same
    // fit the preview uses.
    const TPixelRect legend = fit->ToPixels(dialog.Options().LegendRect);
    EXPECT_EQ(first.pixelColor((legend.Left + legend.Right) / 2, (legend.Top + legend.Bottom) / 2), QColor(Qt::white));
    int silver = 0;
    // Counts silver pixels down the legend band's left column; more than a quarter of its height
    // must be silver.
    for (int y = legend.Top; y <= legend.Bottom; ++y)
        silver += (first.pixelColor(legend.Left, y).rgb() & 0xFFFFFF) == 0xC0C0C0u ? 1 : 0;
    EXPECT_GT(silver, legend.Height() / 4);
    testing::SaveGrab(dialog, QStringLiteral("publish-map"));
    // A new paper size changes the thumbnail's size, so the thumbnail is rendered again.
    dialog.PageSize().setCurrentIndex(0);
    preview.repaint();
    EXPECT_GT(dialog.ThumbnailRenders(), renders);
    dialog.reject();
}

TEST_F(PublishMapTest, ThePublishedPageInThePublisherWithASelectedBubble)
{
    TfrmPublishMap dialog(frame, list.get());
    dialog.Title().setText(QStringLiteral("The Lee Family"));
    Publish(dialog, [](TfrmPublisher& publisher) {
        publisher.resize(1100, 800);
        publisher.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&publisher));
        publisher.View().ZoomWholePage();
        publisher.Action("actInsertBubble")->trigger();
        QWidget* viewport = publisher.View().viewport();
        // Page millimetres are converted to view pixels, so the drag runs from (150, 60) to (200,
        // 85) mm whatever the zoom, passing through the midpoint before release.
        const QPoint from = publisher.View().PageToView({150, 60}).toPoint();
        const QPoint to = publisher.View().PageToView({200, 85}).toPoint();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        auto* bubble = dynamic_cast<TdtpSpeechBubble*>(publisher.Document().FocusedShape());
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(publisher.Document().IsSelected(bubble));
        // The anchor handle is yellow where the bubble's tail ends.
        QApplication::processEvents();
        const QImage picture = viewport->grab().toImage();
        const QPoint anchor =
            publisher.View().PageToView({bubble->Left() + bubble->AnchorX(), bubble->Top() + bubble->AnchorY()}).toPoint();
        EXPECT_EQ(picture.pixelColor(anchor).rgb() & 0xFFFFFF, 0xFFFF00u);
        testing::SaveGrab(publisher, QStringLiteral("publisher-published-page"));
    });
    EXPECT_TRUE(shown);
}

// The labels of a published map are placed for the page: in its picture, with text at the size
// the print scale gives it. A page that shows the window's view twice as large at twice the scale
// shows the labels the window shows, their text twice as high; one that shows it at the same size
// at three times the scale has a third of the room for the same text and shows fewer; the default
// page, larger than this window for its scale, shows them all. (The published map therefore
// shows fewer labels than the window where it is smaller on paper than the window on the screen.)
TEST_F(PublishMapTest, APublishedMapPlacesItsLabelsForThePagesSizeAndPrintScale)
{
    // Twelve towns two degrees apart, each named by a label, seen close up in the window.
    auto& towns = list->AddItem<atlas::TOVPlaceMarkers>();
    towns.SetTitle("Towns");
    towns.SymbolArtist().Size = 8;
    constexpr int kTowns = 12;
    for (int town = 0; town < kTowns; ++town) {
        auto place = std::make_unique<atlas::TPlaceMarker>();
        place->Label = "Town " + std::to_string(town + 1);
        // town / 4 picks one of three rows, latitudes 48, 50 and 52, and town % 4 one of four
        // columns, longitudes −2, 0, 2 and 4; town 6 sits at 50, 2.
        place->SetLatitude(48 + 2 * (town / 4));
        place->SetLongitude(-2 + 2 * (town % 4));
        towns.Add(std::move(place));
    }
    towns.Rebuild();
    frame.SetMapItemList(list.get());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Centres on 50, 1, the middle of the grid, clears the located place, and zooms in twelvefold
    // so the labels are seen close up.
    frame.LocatePlace(50, 1);
    frame.ClearLocation();
    frame.Globe().Projector().SetScaleFactor(frame.Globe().Projector().ScaleFactor() * 12);

    // What each picture's labels were: how many show, how high the tallest is, whether all lie in it.
    struct Drawn {
        // Pixel size of the rendered picture.
        int Width = 0, Height = 0;
        int Shown = 0;
        // Height in pixels of the tallest shown label's rectangle.
        int TextHeight = 0;
        // Becomes false once any shown label's rectangle reaches outside the picture.
        bool Inside = true;
    };
    std::vector<Drawn> drawn;
    // The original render handler is kept so the wrapper still draws. It is put back after
    // publishing, because the wrapper holds locals by reference.
    const std::function<void()> draw = frame.Globe().Events().OnRender;
    frame.Globe().Events().OnRender = [&] {
        const auto& labels = dynamic_cast<const atlas::TOVLabelRenderer&>(*frame.Globe().LabelRenderer());
        Drawn seen{frame.Globe().Renderer().Width(), frame.Globe().Renderer().Height()};
        for (const atlas::TOVLabelLayer& layer : labels.LabelLayers())
            for (const atlas::TOVLabelData& label : layer.Labels)
                if (layer.IsSymbolLayer && label.Placement != atlas::lpHidden) {
                    const engine::TRect& at = label.Rect;
                    ++seen.Shown;
                    seen.TextHeight = std::max(seen.TextHeight, at.Bottom - at.Top);
                    seen.Inside = seen.Inside && at.Left >= 0 && at.Top >= 0 && at.Right <= seen.Width &&
                                  at.Bottom <= seen.Height;
                }
        drawn.push_back(seen);
        draw();
    };
    const int width = frame.Globe().ClientWidth();
    const int height = frame.Globe().ClientHeight();
    // Redraw and Paint render the window's own view first, so drawn[0] is the screen.
    frame.Globe().Redraw();
    frame.Globe().Paint();
    // Twice the size at twice the scale, then the same size at three times it: these become
    // drawn[1] and drawn[2].
    ASSERT_FALSE(frame.RenderToImage(2 * width, 2 * height, 2.0f).isNull());
    ASSERT_FALSE(frame.RenderToImage(width, height, 3.0f).isNull());
    TfrmPublishMap dialog(frame, list.get());
    Publish(dialog, [](TfrmPublisher&) {});
    frame.Globe().Events().OnRender = draw;
    ASSERT_TRUE(shown);
    // Publishing may render more than once, so the page is taken from the last record.
    ASSERT_GE(drawn.size(), 4u);
    const Drawn& screen = drawn[0];
    const Drawn& twiceAsLarge = drawn[1];
    const Drawn& aThird = drawn[2];
    const Drawn& page = drawn.back();
    EXPECT_EQ(screen.Width, width);
    EXPECT_EQ(screen.Shown, kTowns);
    EXPECT_EQ(twiceAsLarge.Width, 2 * width);
    EXPECT_EQ(twiceAsLarge.Shown, kTowns);
    // Text height follows the print scale, within a pixel or so for each factor.
    EXPECT_NEAR(twiceAsLarge.TextHeight, 2 * screen.TextHeight, 2);
    EXPECT_EQ(aThird.Width, width);
    EXPECT_LT(aThird.Shown, kTowns - 2);
    EXPECT_NEAR(aThird.TextHeight, 3 * screen.TextHeight, 3);
    // The page's picture is the default layout's 1170 by 1125 map, and at its scale every town
    // keeps its label.
    EXPECT_EQ(page.Width, 1170);
    EXPECT_EQ(page.Height, 1125);
    EXPECT_EQ(page.Shown, kTowns);
    for (const Drawn& picture : drawn)
        EXPECT_TRUE(picture.Inside) << picture.Width << " x " << picture.Height;
}

}  // namespace
}  // namespace orvane::publisher
