// The whole way from the atlas's map to files: "&Publish Map" with a title on Letter landscape,
// a speech bubble dragged onto the page, "Shado&w" on everything, "Save &As...", closing, the Publisher opened again with
// the file from "Open &Recent", and "Acrobat &PDF..." and "&Graphic..." (PNG). The files, the
// grabs and "legend.txt" (where each legend symbol lies, in millimetres, and its colour) go to
// the folder ORVANE_PUBLISHER_CHECK_DIR names, which scripts/check-publisher.sh then reads with
// independent readers; without it they go to a scratch folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/qt/map/map_frame.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/qt/page_setup_dialog.h"
#include "publisher/qt/publish_map_dialog.h"
#include "publisher/qt/publisher_entry.h"
#include "publisher/qt/publisher_window.h"
#include "publisher_test_support.h"

namespace orvane::publisher {
namespace {

// Returns the scratch folder when ORVANE_PUBLISHER_CHECK_DIR is empty or unset; otherwise that
// folder, emptied and created again.
QString CheckFolder(const QTemporaryDir& scratch)
{
    const QString folder = qEnvironmentVariable("ORVANE_PUBLISHER_CHECK_DIR");
    if (folder.isEmpty())
        return scratch.path();
    // Removing the whole tree first means the check script reads only what this run wrote, never
    // files left by an earlier run.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void Grab(QWidget& widget, const QString& file)
{
    // EXPECT rather than ASSERT: a failed save is reported with the file's name and the flow still
    // goes on to its later steps.
    EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
}

void DragBubble(TfrmPublisher& publisher, TdtpPoint from, TdtpPoint to)
{
    // Arms the bubble insertion tool; the press, moves and release below then draw it from `from`
    // to `to`, both in page millimetres, turned into viewport pixels by PageToView.
    publisher.Action("actInsertBubble")->trigger();
    QWidget* viewport = publisher.View().viewport();
    const QPoint a = publisher.View().PageToView(from).toPoint();
    const QPoint b = publisher.View().PageToView(to).toPoint();
    QTest::mousePress(viewport, Qt::LeftButton, {}, a);
    // The midpoint move puts the view in a drag before the final position, rather than one jump
    // from press to release.
    QTest::mouseMove(viewport, (a + b) / 2);
    QTest::mouseMove(viewport, b);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, b);
}

// Each legend symbol's centre on the page (mm) and fill colour as RRGGBB, in list order.
void WriteLegend(const TdtpDocument& document, const QString& fileName)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    for (const auto& shape : document.CurrentPage().Shapes()) {
        // Top-level shapes that are not groups are skipped; every group on the page is read as a
        // legend.
        const auto* legend = dynamic_cast<const TdtpGroupShape*>(shape.get());
        if (legend == nullptr)
            continue;
        for (const auto& entry : legend->Shapes()) {
            // Each entry must be a group whose first shape is the polygon symbol and second the
            // text label; the reference dynamic_casts throw std::bad_cast on any other layout.
            const auto& group = dynamic_cast<const TdtpGroupShape&>(*entry);
            const auto& symbol = dynamic_cast<const TdtpPolygonShape&>(group.Shapes()[0]);
            const auto& label = dynamic_cast<const TdtpTextShape&>(group.Shapes()[1]);
            const TdtpRect box = symbol.PageBounds();
            const TColor c = symbol.FillColor();
            // The low byte is written first, so a TColor of 0x0000FF comes out as ff0000; the
            // label follows with surrounding whitespace trimmed.
            out << box.Center().X << ' ' << box.Center().Y << ' '
                << QStringLiteral("%1%2%3")
                       .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                       .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                       .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                << ' ' << QString::fromStdString(label.Text()).trimmed() << '\n';
        }
    }
}

TEST(PublisherFlow, PublishSaveReopenAndExport)
{
    testing::ScriptedEnvironment env;
    atlas::Preferences().SizeUnits = atlas::SizeUnits::Millimetres;
    const QString folder = CheckFolder(env.folder);
    const QString map = folder + QStringLiteral("/lee-family.orvm");

    atlas::TfrmMap frame(nullptr, nullptr);
    frame.resize(640, 480);
    atlas::TOVMapItemList list(nullptr, &frame.Globe());
    const std::tuple<const char*, std::uint8_t, engine::TColor> sets[] = {
        {"Births", atlas::ssCircle, 0x0000FF}, {"Marriages", atlas::ssSquare, 0x00C000}, {"Deaths", atlas::ssDiamond, 0xFF0000}};
    // Each set's one place lies 5 degrees south of the last: latitudes 51.5, 46.5 and 41.5,
    // longitudes -0.1 + latitude / 10, that is 5.05, 4.55 and 4.05.
    double latitude = 51.5;
    for (const auto& [title, shape, fill] : sets) {
        auto& markers = list.AddItem<atlas::TOVPlaceMarkers>();
        markers.SetTitle(title);
        markers.SymbolArtist().Shape = shape;
        markers.SymbolArtist().FillColor = fill;
        markers.SymbolArtist().Size = 14;
        auto place = std::make_unique<atlas::TPlaceMarker>();
        place->SetLatitude(latitude);
        place->SetLongitude(-0.1 + latitude / 10);
        latitude -= 5;
        markers.Add(std::move(place));
        markers.Rebuild();
    }
    frame.SetMapItemList(&list);
    // For `orvtool publish`, which the check script runs on the same marker sets.
    ASSERT_TRUE(list.SaveToFile((folder + QStringLiteral("/MapItems.xml")).toStdString()));

    // Publish Map: title, Letter, landscape.
    TfrmPublishMap dialog(frame, &list);
    dialog.Title().setText(QStringLiteral("The Lee Family"));
    dialog.PageSize().setCurrentIndex(dialog.PageSize().findText(QStringLiteral("Letter")));
    dialog.Landscape().setChecked(true);
    dialog.resize(900, 560);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Grab(dialog, folder + QStringLiteral("/grab-publish-map.png"));

    bool published = false;
    // The hook fires when Publish opens the Publisher; singleShot(0) defers the script until that
    // window's event loop runs, so it acts on a live, shown window. A failing ASSERT in here ends
    // only this lambda.
    TfrmPublishMap::PublisherShownHook() = [&](TfrmPublisher& publisher) {
        QTimer::singleShot(0, &publisher, [&] {
            published = true;
            publisher.resize(1100, 800);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&publisher));
            // With the whole page in view, both drag points fall inside the viewport.
            publisher.View().ZoomWholePage();
            DragBubble(publisher, {150, 40}, {200, 62});
            // A finished insertion leaves the new shape focused, which is how the bubble is found.
            auto* bubble = dynamic_cast<TdtpSpeechBubble*>(publisher.Document().FocusedShape());
            ASSERT_NE(bubble, nullptr);
            // Every shape that takes one gets a shadow: the title's text is drawn twice.
            publisher.Action("actSelectAll")->trigger();
            publisher.Action("actShadow")->trigger();
            int shadowedTexts = 0;
            // Counts top-level text shapes that carry a shadow.
            for (const auto& shape : publisher.Document().CurrentPage().Shapes())
                shadowedTexts += dynamic_cast<const TdtpTextShape*>(shape.get()) != nullptr && shape->Shadow() != nullptr;
            EXPECT_EQ(shadowedTexts, 1);
            // Selection cleared and pending events processed before the grab, so the picture shows
            // the repainted page.
            publisher.Document().ClearSelection();
            QApplication::processEvents();
            Grab(publisher, folder + QStringLiteral("/grab-publisher-with-bubble.png"));
            // The file answer is queued before Save As asks for it.
            env.dialogs->AnswerFile(map);
            publisher.Action("actSaveAs")->trigger();
            EXPECT_EQ(publisher.windowTitle(), "Orvane Publisher - lee-family.orvm");
            WriteLegend(publisher.Document(), folder + QStringLiteral("/legend.txt"));
            // The title's band takes its height from the map: 1170 x 1057 pixels at 150 dpi.
            const auto& map = dynamic_cast<const TdtpBitmapShape&>(publisher.Document().CurrentPage().Shapes()[0]);
            EXPECT_EQ(map.PixelWidth(), 1170);
            EXPECT_EQ(map.PixelHeight(), 1057);
            QFile size(folder + QStringLiteral("/map-size.txt"));
            ASSERT_TRUE(size.open(QIODevice::WriteOnly | QIODevice::Text));
            // Written as "width height", here "1170 1057", for the check script.
            size.write(QStringLiteral("%1 %2\n").arg(map.PixelWidth()).arg(map.PixelHeight()).toUtf8());
            // Closing the Publisher ends the run the Publish click started, so click() can return.
            publisher.Action("actClose")->trigger();
        });
    };
    dialog.PublishButton().click();
    // Cleared so the Publisher that ShowPublisher opens later runs no second script.
    TfrmPublishMap::PublisherShownHook() = nullptr;
    // Without this flag the checks inside the hook could silently never have run.
    ASSERT_TRUE(published);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(QFileInfo(map).isFile());

    // "&Publisher...": a new page, then the file again through "Open &Recent", then the exports.
    bool reopened = false;
    // Registered before ShowPublisher, which returns only once the window closes; WhenShown's
    // timer polls until the window is visible.
    testing::WhenShown<TfrmPublisher>([&](TfrmPublisher& publisher) {
        reopened = true;
        EXPECT_EQ(publisher.windowTitle(), "Orvane Publisher");
        auto* recent = publisher.findChild<QMenu*>(QStringLiteral("mnuOpenRecent"));
        ASSERT_NE(recent, nullptr);
        ASSERT_FALSE(recent->actions().isEmpty());
        // The newest entry comes first and must be the map saved above.
        EXPECT_EQ(recent->actions().first()->data().toString(), map);
        recent->actions().first()->trigger();
        Grab(publisher, folder + QStringLiteral("/grab-publisher-reopened.png"));
        EXPECT_EQ(publisher.windowTitle(), "Orvane Publisher - lee-family.orvm");
        EXPECT_EQ(publisher.Document().CurrentPage().Shapes().Count(), 4);
        // Registered before actPageSetup so the dialog is checked and rejected instead of waiting
        // for a user; it shows that page size and orientation came back with the file.
        testing::WhenShown<TfrmPublisherPageSetup>([&](TfrmPublisherPageSetup& setup) {
            EXPECT_EQ(setup.PageSize().currentText(), "Letter");
            EXPECT_TRUE(setup.Landscape().isChecked());
            Grab(setup, folder + QStringLiteral("/grab-page-setup.png"));
            setup.reject();
        });
        publisher.Action("actPageSetup")->trigger();
        // Each export's file is answered just before its command asks.
        env.dialogs->AnswerFile(folder + QStringLiteral("/lee-family.pdf"));
        publisher.Action("actExportPdf")->trigger();
        env.dialogs->AnswerFile(folder + QStringLiteral("/lee-family.png"));
        publisher.Action("actExportGraphic")->trigger();
        // Closing lets ShowPublisher return.
        publisher.close();
    });
    ShowPublisher(nullptr, {});
    EXPECT_TRUE(reopened);
    // An empty list means no step showed a message box, errors included.
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    // The printed folder tells the check script where the files are.
    std::cout << "publisher-check: " << folder.toStdString() << '\n';
}

}  // namespace
}  // namespace orvane::publisher
