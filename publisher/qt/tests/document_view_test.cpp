/*
 * Drives a TdtpDocumentView through mouse and key events built by hand, then checks the shapes,
 * bounds, selection and undo count of its document. It also covers zoom fitting, a saved grab of
 * the view, the shape clipboard and the drag cursors. The fixture shows a 900 x 700 view at zoom
 * 100, and At maps page positions to viewport points. Events are sent synchronously, so every
 * assertion sees the state right after the gesture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/qt/document_view.h"
#include "publisher/qt/drag_cursors.h"
#include "publisher/qt/shape_clipboard.h"

namespace orvane::publisher {
namespace {

void Send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Moves name no triggering button, while presses and releases name the left one. `buttons` is
    // the state held during the event, so a release passes Qt::NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// A press, moves in steps and a release with the left button, between two viewport points.
void DragMouse(QWidget* target, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(target, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    // Sends four moves, the last exactly at `to`. From (0, 0) to (40, 20) the moves pass (10, 5),
    // (20, 10), (30, 15) and (40, 20).
    for (int step = 1; step <= 4; ++step)
        Send(target, QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::LeftButton, modifiers);
    Send(target, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

class DocumentViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPublisherShapes();
        view_.resize(900, 700);
        view_.SetDocument(&document_);
        view_.show();
        // Events and viewport sizes need an exposed window; a fatal failure here stops the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
        view_.SetZoom(100);
    }
    QWidget* Viewport() { return view_.viewport(); }
    QPointF At(double x, double y) { return view_.PageToView({x, y}); }

    TdtpDocument document_;
    TdtpDocumentView view_;
};

TEST_F(DocumentViewTest, DragInsertsASnappedShapeInOneUndoStep)
{
    QSignalSpy finished(&view_, &TdtpDocumentView::InsertFinished);
    view_.BeginInsert(std::make_unique<TdtpRectangleShape>(), TInsertMode::Drag);
    EXPECT_TRUE(view_.Inserting());
    // The corners snap to whole units: (20.4, 19.6) becomes (20, 20) and (59.7, 50.2) becomes (60,
    // 50), which gives a 40 x 30 shape at (20, 20).
    DragMouse(Viewport(), At(20.4, 19.6), At(59.7, 50.2));
    ASSERT_EQ(finished.count(), 1);
    // The first argument of InsertFinished carries the new shape as a TdtpShape*; it is null when
    // the insert was cancelled.
    auto* shape = finished.at(0).at(0).value<TdtpShape*>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Bounds(), (TdtpRect{20, 20, 40, 30}));
    EXPECT_EQ(document_.CurrentPage().Shapes().Count(), 1);
    EXPECT_EQ(document_.UndoCount(), 1);
    EXPECT_TRUE(document_.IsSelected(shape));
    EXPECT_FALSE(view_.Inserting());
}

TEST_F(DocumentViewTest, EscapeCancelsInsertionWithNoShape)
{
    QSignalSpy finished(&view_, &TdtpDocumentView::InsertFinished);
    view_.BeginInsert(std::make_unique<TdtpEllipseShape>(), TInsertMode::Drag);
    QTest::keyClick(&view_, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<TdtpShape*>(), nullptr);
    EXPECT_TRUE(document_.CurrentPage().Shapes().Empty());
    EXPECT_FALSE(view_.Inserting());
}

TEST_F(DocumentViewTest, ClickInsertsATextAtThePointAndOpensItsEditor)
{
    QSignalSpy finished(&view_, &TdtpDocumentView::InsertFinished);
    auto text = std::make_unique<TdtpTextShape>();
    text->SetText(std::string(kEditHint));
    view_.BeginInsert(std::move(text), TInsertMode::Click);
    Send(Viewport(), QEvent::MouseButtonPress, At(30, 40), Qt::LeftButton);
    Send(Viewport(), QEvent::MouseButtonRelease, At(30, 40), Qt::NoButton);
    ASSERT_EQ(finished.count(), 1);
    auto* shape = static_cast<TdtpTextShape*>(finished.at(0).at(0).value<TdtpShape*>());
    EXPECT_EQ(shape->Left(), 30);
    EXPECT_EQ(shape->Top(), 40);
    // The text sized itself through the view's measurer.
    EXPECT_GT(shape->Width(), 20);
    // This is a 12-point line in millimetres, 12 / 72 x 25.4 = 4.23, times 1.15 = 4.87, with 1.5
    // of tolerance for font metrics.
    EXPECT_NEAR(shape->Height(), 12 * 25.4 / 72 * 1.15, 1.5);

    view_.EditText(shape);
    ASSERT_TRUE(view_.EditingText());
    auto* editor = Viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setPlainText(QStringLiteral("Edited"));
    // Finishing the edit stores the editor's text as a second undo step after the insert.
    view_.FinishTextEditing();
    EXPECT_EQ(shape->Text(), "Edited");
    EXPECT_EQ(document_.UndoCount(), 2);
}

TEST_F(DocumentViewTest, DraggingMovesAndHandlesResizeEachInOneUndoStep)
{
    auto& shape = document_.AddShape(std::make_unique<TdtpRectangleShape>());
    shape.SetBounds({20, 20, 40, 30});
    // AddShape leaves the shape selected, which the handle drag relies on. ClearUndo drops the
    // add, so only the mouse steps are counted.
    document_.ClearUndo();
    view_.viewport()->repaint();

    // The drag moves by (10.2, 9.9), which snaps to (10, 10). Left and top go from 20 to 30, and
    // the size stays the same.
    DragMouse(Viewport(), At(40, 35), At(50.2, 44.9));
    EXPECT_EQ(shape.Bounds(), (TdtpRect{30, 30, 40, 30}));
    EXPECT_EQ(document_.UndoCount(), 1);

    // The bottom-right handle of the selected shape.
    DragMouse(Viewport(), At(70, 60), At(80.3, 75.1));
    // The handle was at (30 + 40, 30 + 30) = (70, 60). Its end at (80.3, 75.1) snaps to (80, 75),
    // which gives 50 x 45 with the top-left kept.
    EXPECT_EQ(shape.Bounds(), (TdtpRect{30, 30, 50, 45}));
    EXPECT_EQ(document_.UndoCount(), 2);
    // Undo reverts only the resize; the earlier move stays.
    ASSERT_TRUE(document_.Undo());
    EXPECT_EQ(shape.Bounds(), (TdtpRect{30, 30, 40, 30}));

    // A rubber band around nothing clears the selection; around the shape selects it.
    DragMouse(Viewport(), At(100, 100), At(120, 120));
    EXPECT_TRUE(document_.Selection().empty());
    // The band from (25, 25) to (90, 80) encloses the shape's extent of 30 to 80 across and 30 to
    // 75 down.
    DragMouse(Viewport(), At(25, 25), At(90, 80));
    EXPECT_EQ(document_.Selection().size(), 1u);
}

TEST_F(DocumentViewTest, WholePageAndPageWidthFitTheWindow)
{
    QSignalSpy zoomed(&view_, &TdtpDocumentView::ZoomChanged);
    view_.ZoomWholePage();
    const QRectF page = view_.PageRectInView();
    EXPECT_LE(page.width(), Viewport()->width() - 2 * TdtpDocumentView::kPageMargin + 1);
    EXPECT_LE(page.height(), Viewport()->height() - 2 * TdtpDocumentView::kPageMargin + 1);
    // With a landscape page the width limits the whole-page fit.
    EXPECT_NEAR(page.width(), Viewport()->width() - 2 * TdtpDocumentView::kPageMargin, 1.5);  // a landscape page
    EXPECT_GE(zoomed.count(), 1);

    view_.ZoomPageWidth();
    EXPECT_NEAR(view_.PageRectInView().width(), Viewport()->width() - 2 * TdtpDocumentView::kPageMargin, 1.5);
    view_.SetZoom(100);
    // Zoom moves in steps: one step in from 100 gives 150, and two steps out from there pass 100
    // and reach 75.
    view_.ZoomIn();
    EXPECT_EQ(view_.Zoom(), 150);
    view_.ZoomOut();
    view_.ZoomOut();
    EXPECT_EQ(view_.Zoom(), 75);
    EXPECT_EQ(zoomed.last().at(0).toDouble(), 75);
}

// A picture for a reviewer: the rulers and a selected speech bubble with its yellow anchor handle.
TEST_F(DocumentViewTest, GrabShowsRulersAndTheSelectedBubblesAnchorHandle)
{
    view_.SetRulerUnit(TRulerUnit::Centimetres);
    QSignalSpy finished(&view_, &TdtpDocumentView::InsertFinished);
    view_.BeginInsert(std::make_unique<TdtpSpeechBubble>(), TInsertMode::Drag);
    DragMouse(Viewport(), At(40, 30), At(100, 60));
    ASSERT_EQ(finished.count(), 1);
    auto* bubble = static_cast<TdtpSpeechBubble*>(finished.at(0).at(0).value<TdtpShape*>());
    // The anchor is relative to the shape's top-left. At 40 it lies below the bubble's 30-unit
    // height.
    EXPECT_EQ(bubble->AnchorX(), 45);
    EXPECT_EQ(bubble->AnchorY(), 40);
    static_cast<TdtpPolygonShape*>(bubble)->SetFillColor(0xE0F0FF);

    const QImage grab = view_.grab().toImage();
    QDir().mkpath(QStringLiteral(ORVANE_GRAB_DIR));
    const QString path = QStringLiteral(ORVANE_GRAB_DIR "/publisher_view_bubble.png");
    ASSERT_TRUE(grab.save(path));
    std::printf("grab saved to %s\n", path.toLocal8Bit().constData());

    // The grab can hold more pixels than the widget has points, so positions are scaled by this
    // ratio.
    const double ratio = grab.width() / static_cast<double>(view_.width());
    // mapTo turns viewport coordinates into coordinates of the whole view, which includes the
    // rulers.
    const QPointF anchor = Viewport()->mapTo(&view_, At(40 + 45, 30 + 40)) * ratio;
    EXPECT_EQ(grab.pixel(anchor.toPoint()) & 0xFFFFFF, 0xFFFF00u);
    // The rulers' page part is the base colour, their ticks are drawn in the button text colour.
    const QRgb ruler = grab.pixel(QPointF(Viewport()->mapTo(&view_, At(5, 0)).x(), 2) .toPoint());
    EXPECT_EQ(ruler, view_.palette().color(QPalette::Base).rgb());
    // Scans the row two pixels above the bottom edge of the top ruler for any pixel in the tick
    // colour.
    bool tick = false;
    for (int x = 0; x < grab.width() && !tick; ++x)
        tick = grab.pixel(x, static_cast<int>(TdtpDocumentView::kRulerSize * ratio) - 2) ==
               view_.palette().color(QPalette::ButtonText).rgb();
    EXPECT_TRUE(tick);
}

TEST(ShapeClipboardTest, CopyPasteGoesThroughOurTypeAndForeignTextPastesNothing)
{
    TdtpDocument document;
    auto& shape = document.AddShape(std::make_unique<TdtpEllipseShape>());
    shape.SetBounds({1, 2, 3, 4});
    ASSERT_TRUE(CopySelectionToClipboard(document));
    EXPECT_TRUE(ClipboardHasShapes());
    // The pasted copy is added beside the original, so it is shape 1 and has the same bounds.
    EXPECT_EQ(PasteFromClipboard(document), 1);
    EXPECT_EQ(document.CurrentPage().Shapes()[1].Bounds(), (TdtpRect{1, 2, 3, 4}));

    // Our type holding damaged content, and plain text: nothing is pasted.
    auto* data = new QMimeData;
    // Truncated content under our type passes the format check, but the document's reader rejects
    // it, so 0 shapes are pasted.
    data->setData(QStringLiteral("application/x-orvane-publisher-shapes"), "<OrvanePublisherShapes><shape class=");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(PasteFromClipboard(document), 0);
    // setText replaces the clipboard data, so our format is no longer there.
    QGuiApplication::clipboard()->setText(QStringLiteral("<OrvanePublisherShapes version=\"1\"/>"));
    EXPECT_FALSE(ClipboardHasShapes());
    EXPECT_EQ(PasteFromClipboard(document), 0);
    EXPECT_EQ(document.CurrentPage().Shapes().Count(), 2);
}

TEST(DragCursorsTest, SixCursorsByIdAndName)
{
    // Ids 101 to 106 each have a name and a bitmap cursor; an id outside that range gives the
    // arrow.
    const std::pair<int, const char*> expected[] = {{101, "DTCOPY"},   {102, "DTMOVE"},   {103, "DTLINK"},
                                                    {104, "DTCOPYSC"}, {105, "DTMOVESC"}, {106, "DTLINKSC"}};
    for (const auto& [id, name] : expected) {
        EXPECT_EQ(DragCursorName(id), QString::fromLatin1(name));
        EXPECT_EQ(DragCursor(id).shape(), Qt::BitmapCursor) << name;
        EXPECT_FALSE(DragCursor(id).pixmap().isNull());
    }
    EXPECT_EQ(DragCursor(107).shape(), Qt::ArrowCursor);
    EXPECT_NE(DragCursor(crDragCopy).pixmap().toImage(), DragCursor(crDragMove).pixmap().toImage());
}

}  // namespace
}  // namespace orvane::publisher
