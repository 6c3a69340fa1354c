/*
 * Implements the Qt page view: a scroll area that paints the current page of a TdtpDocument
 * through its PagePainter, with rulers along its top and left edges. It turns mouse and key input
 * into selection, moving, handle dragging, shape insertion and in-place text editing. SetDocument
 * hooks the document's change callbacks to repaints and signals and installs the painter as its
 * text measurer; the destructor and the next SetDocument remove both. Zoom and scroll bar values
 * feed PageRectInView, which PageToView and ViewToPage use for every conversion. A press picks a
 * Drag mode, moves act on it, and the release finishes it and closes any undo group the press
 * opened.
 */
#include "publisher/qt/document_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolTip>
#include <array>
#include <cmath>

#include "engine/qt/qt_color.h"
#include "publisher/qt/drag_cursors.h"

namespace orvane::publisher {

// --- Rulers ---

// A ruler beside the viewport: ticks in the chosen unit measured from the page's top-left corner.
class TdtpRuler : public QWidget {
public:
    // The view is the ruler's Qt parent, places it in LayoutRulers and repaints it after zoom,
    // scroll and document changes.
    TdtpRuler(TdtpDocumentView* view, Qt::Orientation orientation)
        : QWidget(view), view_(view), orientation_(orientation)
    {
        // paintEvent fills the whole area itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Paints the ruler background, marks the page's stretch in the base colour, then draws ticks
    // and labels for every unit that can fall on the ruler.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        const bool horizontal = orientation_ == Qt::Horizontal;
        const QRectF page = view_->PageRectInView();
        // The ruler starts where the viewport does, beside the other ruler.
        const double origin = horizontal ? page.left() : page.top();
        const double pageLength = horizontal ? page.width() : page.height();
        painter.fillRect(horizontal ? QRectF(origin, 0, pageLength, height()) : QRectF(0, origin, width(), pageLength),
                         palette().color(QPalette::Base));
        // Millimetres per unit, the sub-divisions drawn and the label of a unit.
        double unitMm = 10;
        int divisions = 10;
        // Millimetre rulers tick per centimetre like centimetre rulers; only their labels differ,
        // scaled by 10 further down.
        switch (view_->RulerUnit()) {
        case TRulerUnit::Inches: unitMm = 25.4, divisions = 8; break;
        case TRulerUnit::Centimetres: unitMm = 10, divisions = 10; break;
        case TRulerUnit::Millimetres: unitMm = 10, divisions = 10; break;
        }
        const double pixelsPerUnit = unitMm * view_->PixelsPerMm();
        // Labels are spaced at least 40 pixels apart by doubling: if a centimetre were 30 pixels,
        // labelEvery would become 2, one label per 60 pixels.
        int labelEvery = 1;
        while (pixelsPerUnit * labelEvery < 40)
            labelEvery *= 2;
        // Sub-divisions are halved while closer than 4 pixels apart: 10 goes to 5, 2, then 1, and
        // 8 goes to 4, 2, then 1.
        while (divisions > 1 && pixelsPerUnit / divisions < 4)
            divisions /= 2;
        painter.setPen(palette().color(QPalette::ButtonText));
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        const double length = horizontal ? width() : height();
        // Unit numbers are counted from the page's edge, so units before it are negative. One
        // extra unit at each end covers ticks that start just outside the ruler.
        const int first = static_cast<int>(std::floor(-origin / pixelsPerUnit)) - 1;
        const int last = static_cast<int>(std::ceil((length - origin) / pixelsPerUnit)) + 1;
        const int thickness = horizontal ? height() : width();
        for (int unit = first; unit <= last; ++unit) {
            for (int step = 0; step < divisions; ++step) {
                const double at = origin + (unit + static_cast<double>(step) / divisions) * pixelsPerUnit;
                // Whole units get half the ruler's thickness and the middle sub-division a third,
                // but only when the count is even. Every other tick gets a fifth.
                const int tick = step == 0 ? thickness / 2 : (divisions % 2 == 0 && step == divisions / 2 ? thickness / 3 : thickness / 5);
                if (horizontal)
                    painter.drawLine(QPointF(at, thickness - tick), QPointF(at, thickness));
                else
                    painter.drawLine(QPointF(thickness - tick, at), QPointF(thickness, at));
            }
            if (unit % labelEvery != 0)
                continue;
            // Millimetre labels count in tens, so unit 3 is labelled 30.
            const int value = view_->RulerUnit() == TRulerUnit::Millimetres ? unit * 10 : unit;
            const QString label = QString::number(value);
            const double at = origin + unit * pixelsPerUnit;
            if (horizontal) {
                painter.drawText(QPointF(at + 2, 10), label);
            } else {
                // The vertical ruler's labels are turned 90 degrees about a point 10 pixels from
                // its left edge, just past the tick.
                painter.save();
                painter.translate(10, at + 2);
                painter.rotate(90);
                painter.drawText(QPointF(0, 0), label);
                painter.restore();
            }
        }
    }

private:
    // The view is the ruler's Qt parent, so it outlives the ruler.
    TdtpDocumentView* view_;
    Qt::Orientation orientation_;
};

namespace {

// Preset percentages in ascending order, which ZoomIn and ZoomOut step through.
constexpr std::array<double, 11> kZoomSteps{10, 25, 33, 50, 66, 75, 100, 150, 200, 400, 800};
const QColor kHandleFill(0, 120, 215);
const QColor kAnchorFill(255, 255, 0);  // 0x00FFFF

bool IsTextShape(const TdtpShape* shape)
{
    return dynamic_cast<const TdtpTextShape*>(shape) != nullptr;
}

}  // namespace

TdtpDocumentView::TdtpDocumentView(QWidget* parent) : QAbstractScrollArea(parent)
{
    RegisterDragCursors();
    // Reserves a strip of kRulerSize pixels at the top and left for the rulers, which LayoutRulers
    // then places in it.
    setViewportMargins(kRulerSize, kRulerSize, 0, 0);
    horizontalRuler_ = new TdtpRuler(this, Qt::Horizontal);
    verticalRuler_ = new TdtpRuler(this, Qt::Vertical);
    rulerCorner_ = new QWidget(this);
    rulerCorner_->setAutoFillBackground(true);
    rulerCorner_->setBackgroundRole(QPalette::Button);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Scroll bars that come and go would change the window's room as the zoom fits the page.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LayoutRulers();
}

TdtpDocumentView::~TdtpDocumentView()
{
    // The document may outlive the view. The callbacks capturing this are cleared, and the
    // measurer is reset only while it is still this view's painter.
    if (document_ != nullptr) {
        document_->OnChange = nullptr;
        document_->OnSelectionChange = nullptr;
        if (document_->Measurer() == &painter_)
            document_->SetMeasurer(nullptr);
    }
}

void TdtpDocumentView::SetDocument(TdtpDocument* document)
{
    if (document_ != nullptr) {
        document_->OnChange = nullptr;
        document_->OnSelectionChange = nullptr;
        if (document_->Measurer() == &painter_)
            document_->SetMeasurer(nullptr);
    }
    // A pending insertion, a drag and an open editor belong to the previous document and are
    // dropped; the editor is deleted through the event loop.
    pending_.reset();
    drag_ = Drag::None;
    if (editor_ != nullptr)
        editor_->deleteLater();
    editedShape_ = nullptr;
    document_ = document;
    if (document_ != nullptr) {
        // The painter measures text for the document's text shapes that size themselves to their
        // text.
        document_->SetMeasurer(&painter_);
        document_->OnChange = [this] {
            UpdateScrollBars();
            viewport()->update();
            horizontalRuler_->update();
            verticalRuler_->update();
            emit DocumentChanged();
        };
        document_->OnSelectionChange = [this] {
            viewport()->update();
            emit SelectionChanged();
        };
    }
    UpdateScrollBars();
    viewport()->update();
}

// --- Zoom ---

void TdtpDocumentView::SetZoom(double percent)
{
    // NaN and infinity are ignored; any other value is clamped to kMinZoom..kMaxZoom, and an
    // unchanged value does nothing and emits no signal.
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == zoom_)
        return;
    ZoomKeepingCentre(percent);
}

// Notes the page point under the viewport centre, changes the zoom, then scrolls by how far that
// point moved from the centre. If it lands 120 pixels right of centre, the horizontal bar advances
// 120. The ranges are updated first so the new values are not clamped to the old ones.
void TdtpDocumentView::ZoomKeepingCentre(double percent)
{
    const TdtpPoint centre = ViewToPage(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    zoom_ = percent;
    UpdateScrollBars();
    const QPointF moved = PageToView(centre);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + static_cast<int>(moved.x() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(moved.y() - viewport()->height() / 2.0));
    viewport()->update();
    horizontalRuler_->update();
    verticalRuler_->update();
    emit ZoomChanged(zoom_);
}

void TdtpDocumentView::ZoomWholePage()
{
    if (document_ == nullptr)
        return;
    const TdtpPage& page = document_->CurrentPage();
    // Pixels per millimetre at 100%. The smaller of the width and height ratios makes the page fit
    // both ways inside kPageMargin.
    const double mmToPixels100 = kScreenDpi / 25.4;
    const double across = (viewport()->width() - 2.0 * kPageMargin) / (page.Width() * mmToPixels100);
    const double down = (viewport()->height() - 2.0 * kPageMargin) / (page.Height() * mmToPixels100);
    SetZoom(std::max(kMinZoom, std::min(across, down) * 100));
}

void TdtpDocumentView::ZoomPageWidth()
{
    if (document_ == nullptr)
        return;
    const double mmToPixels100 = kScreenDpi / 25.4;
    const double width = viewport()->width() - 2.0 * kPageMargin;
    // Only the width decides, so a tall page may still need vertical scrolling.
    SetZoom(width / (document_->CurrentPage().Width() * mmToPixels100) * 100);
}

void TdtpDocumentView::ZoomIn()
{
    // The next preset more than half a percent above the current zoom is chosen, so 99.8% goes to
    // 150 rather than 100. At the top preset nothing changes.
    for (double step : kZoomSteps)
        if (step > zoom_ + 0.5) {
            SetZoom(step);
            return;
        }
}

void TdtpDocumentView::ZoomOut()
{
    // Mirrors ZoomIn: the nearest preset more than half a percent below the current zoom, and
    // nothing at the bottom preset.
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < zoom_ - 0.5) {
            SetZoom(*it);
            return;
        }
}

void TdtpDocumentView::SetRulerUnit(TRulerUnit unit)
{
    rulerUnit_ = unit;
    horizontalRuler_->update();
    verticalRuler_->update();
}

TdtpPoint TdtpDocumentView::Snap(TdtpPoint position) const
{
    // No document, snapping off, or a grid size that is zero, negative or NaN returns the point as
    // given. Otherwise each coordinate rounds to the nearest multiple, so 7.4 on a 5 mm grid
    // becomes 5.
    const double grid = document_ != nullptr ? document_->GridSize : 0;
    if (!snapToGrid_ || !(grid > 0))
        return position;
    return {std::round(position.X / grid) * grid, std::round(position.Y / grid) * grid};
}

// --- Geometry ---

QRectF TdtpDocumentView::PageRectInView() const
{
    if (document_ == nullptr)
        return {};
    const TdtpPage& page = document_->CurrentPage();
    // Page size in pixels at the current zoom.
    const double width = page.Width() * PixelsPerMm();
    const double height = page.Height() * PixelsPerMm();
    // A page smaller than the window stands in its middle; a larger one scrolls.
    const double left = width + 2 * kPageMargin <= viewport()->width() ? (viewport()->width() - width) / 2
                                                                        : kPageMargin - horizontalScrollBar()->value();
    const double top = height + 2 * kPageMargin <= viewport()->height() ? (viewport()->height() - height) / 2
                                                                         : kPageMargin - verticalScrollBar()->value();
    return {std::round(left), std::round(top), width, height};
}

// PageToView and ViewToPage are inverses for the same zoom and scroll, since both go through
// PageRectInView and so follow centring and scrolling.
QPointF TdtpDocumentView::PageToView(TdtpPoint position) const
{
    const QRectF page = PageRectInView();
    return {page.left() + position.X * PixelsPerMm(), page.top() + position.Y * PixelsPerMm()};
}

TdtpPoint TdtpDocumentView::ViewToPage(const QPointF& position) const
{
    const QRectF page = PageRectInView();
    return {(position.x() - page.left()) / PixelsPerMm(), (position.y() - page.top()) / PixelsPerMm()};
}

void TdtpDocumentView::UpdateScrollBars()
{
    if (document_ == nullptr)
        return;
    const TdtpPage& page = document_->CurrentPage();
    // The scrollable extent is the page in pixels plus a margin on each side. A page that fits the
    // viewport gives a range of 0 and is centred by PageRectInView.
    const int width = static_cast<int>(std::ceil(page.Width() * PixelsPerMm())) + 2 * kPageMargin;
    const int height = static_cast<int>(std::ceil(page.Height() * PixelsPerMm())) + 2 * kPageMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void TdtpDocumentView::LayoutRulers()
{
    // The rulers fill the margins reserved by setViewportMargins, aligned to the viewport, and the
    // corner square fills the spot where they meet.
    const QRect area = viewport()->geometry();
    horizontalRuler_->setGeometry(area.left(), area.top() - kRulerSize, area.width(), kRulerSize);
    verticalRuler_->setGeometry(area.left() - kRulerSize, area.top(), kRulerSize, area.height());
    rulerCorner_->setGeometry(area.left() - kRulerSize, area.top() - kRulerSize, kRulerSize, kRulerSize);
}

void TdtpDocumentView::resizeEvent(QResizeEvent* event)
{
    // Once the base class has resized the viewport, the rulers and scroll ranges are fitted to its
    // new size.
    QAbstractScrollArea::resizeEvent(event);
    LayoutRulers();
    UpdateScrollBars();
}

// Nothing is shifted pixel by pixel: PageRectInView reads the new scroll values, so the viewport
// and both rulers simply repaint.
void TdtpDocumentView::scrollContentsBy(int, int)
{
    viewport()->update();
    horizontalRuler_->update();
    verticalRuler_->update();
    emit ScrollChanged();
}

// --- Painting ---

void TdtpDocumentView::paintEvent(QPaintEvent*)
{
    // Paints the background, a shadow offset by 4 pixels, the page in page-origin coordinates
    // clipped to its rectangle, its border, the selection, and any band or insertion rectangle.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (document_ == nullptr)
        return;
    const QRectF page = PageRectInView();
    painter.fillRect(page.translated(4, 4), palette().color(QPalette::Shadow));
    painter.save();
    painter.translate(page.topLeft());
    painter.setClipRect(QRectF(0, 0, page.width(), page.height()));
    painter_.PaintPage(painter, *document_, document_->CurrentPage(), PixelsPerMm());
    painter.restore();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
    PaintSelection(painter);

    // During a band or insertion drag, the rectangle from the press to the last pointer position
    // is drawn dashed.
    if (drag_ == Drag::Band || drag_ == Drag::Insert) {
        const QPointF from = drag_ == Drag::Insert ? PageToView(pressPage_) : pressPosition_;
        const QPointF to = drag_ == Drag::Insert ? PageToView(lastPage_) : PageToView(lastPage_);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(from, to).normalized());
    }
}

void TdtpDocumentView::PaintSelection(QPainter& painter)
{
    // Antialiasing is turned off so the 1-pixel boxes and handle squares fall on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TdtpShape* shape : document_->Selection()) {
        const TdtpRect box = shape->PageBounds();
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(PageToView({box.Left, box.Top}), PageToView({box.Right(), box.Bottom()})));
        for (const TdtpHandle& handle : shape->CreateHandles()) {
            const QPointF at = PageToView(handle.Position);
            // Each handle square is kHandleSize pixels wide, centred on its rounded view position.
            const QRectF square(std::round(at.x()) - kHandleSize / 2, std::round(at.y()) - kHandleSize / 2, kHandleSize,
                                kHandleSize);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(handle.Kind == hkAnchor ? kAnchorFill : kHandleFill);
            painter.drawRect(square);
        }
    }
}

// --- Mouse ---

std::optional<std::pair<TdtpShape*, int>> TdtpDocumentView::HandleAt(const QPointF& position) const
{
    // Hits a handle within kHandleSize / 2 + 1 pixels of the point in both directions. Shapes
    // earlier in the selection are tried first, and the first hit returns its shape and handle
    // index.
    for (TdtpShape* shape : document_->Selection()) {
        const auto handles = shape->CreateHandles();
        // The anchor (last) wins over sizing handles it may cover.
        for (int i = static_cast<int>(handles.size()) - 1; i >= 0; --i) {
            const QPointF at = PageToView(handles[static_cast<std::size_t>(i)].Position);
            if (std::abs(at.x() - position.x()) <= kHandleSize / 2 + 1 && std::abs(at.y() - position.y()) <= kHandleSize / 2 + 1)
                return std::make_pair(shape, i);
        }
    }
    return std::nullopt;
}

void TdtpDocumentView::mousePressEvent(QMouseEvent* event)
{
    // Only left presses on a document are handled here; any other press goes to the base class.
    if (document_ == nullptr || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // An open text editor is committed before the press is handled.
    if (EditingText())
        FinishTextEditing();
    pressPosition_ = event->position();
    const TdtpPoint page = ViewToPage(event->position());
    // Insertion, handle and move drags start from the snapped point; a band restarts below from
    // the raw point.
    pressPage_ = lastPage_ = Snap(page);
    moved_ = false;
    if (Inserting()) {
        drag_ = Drag::Insert;
        return;
    }
    if (const auto handle = HandleAt(event->position())) {
        drag_ = Drag::Handle;
        handleShape_ = handle->first;
        handleIndex_ = handle->second;
        // Handle and move drags open an undo group that mouseReleaseEvent closes, so the whole
        // drag undoes as one step.
        document_->BeginUndoGroup();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    TdtpShape* hit = document_->CurrentPage().ShapeAt(page, document_->HitSensitivity);
    // A press that hits no shape starts a band; without Shift the old selection is cleared first.
    if (hit == nullptr) {
        if (!shift)
            document_->ClearSelection();
        drag_ = Drag::Band;
        pressPage_ = lastPage_ = page;
        return;
    }
    // Shift on a selected shape only deselects it and starts no drag.
    if (shift && document_->IsSelected(hit)) {
        document_->Deselect(hit);
        drag_ = Drag::None;
        return;
    }
    // Pressing an already selected shape keeps the rest of the selection, so all of it moves
    // together.
    if (!document_->IsSelected(hit))
        document_->Select(hit, shift);
    document_->SetFocusedShape(hit);
    drag_ = Drag::Move;
    // With Ctrl held at the press, the drag's first real movement copies; see mouseMoveEvent.
    copying_ = event->modifiers() & Qt::ControlModifier;
    document_->BeginUndoGroup();
}

void TdtpDocumentView::mouseMoveEvent(QMouseEvent* event)
{
    if (document_ == nullptr)
        return;
    const TdtpPoint page = ViewToPage(event->position());
    if (drag_ == Drag::None) {
        // The cursor tells what a press would do.
        if (Inserting())
            viewport()->setCursor(Qt::CrossCursor);
        else if (HandleAt(event->position()).has_value())
            viewport()->setCursor(Qt::SizeAllCursor);
        else if (document_->CurrentPage().ShapeAt(page, document_->HitSensitivity) != nullptr)
            viewport()->setCursor(Qt::SizeAllCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    const TdtpPoint snapped = Snap(page);
    // A drag counts as moved once the pointer has gone 3 pixels (Manhattan) from the press, and
    // stays moved. Until then handle and move drags change nothing, so a click does not nudge
    // shapes.
    moved_ = moved_ || (event->position() - pressPosition_).manhattanLength() >= 3;
    switch (drag_) {
    case Drag::Insert:
        lastPage_ = snapped;
        viewport()->update();
        break;
    case Drag::Band:
        // The band follows the unsnapped point.
        lastPage_ = page;
        viewport()->update();
        break;
    case Drag::Handle:
        if (moved_)
            handleShape_->MoveHandle(handleIndex_, snapped);
        break;
    case Drag::Move:
        if (!moved_)
            break;
        if (copying_) {
            // The first movement of a Ctrl-drag leaves copies behind and drags the originals'
            // duplicates.
            document_->Paste(document_->CopySelection());
            copying_ = false;
            viewport()->setCursor(DragCursor(crDragCopy));
        } else if (viewport()->cursor().shape() != Qt::BitmapCursor) {
            viewport()->setCursor(DragCursor(crDragMove));
        }
        // The selection moves by the change between snapped points. On a 5 mm grid, a drag pressed
        // at 2 mm snaps to 0 and reaching 13 mm snaps to 15, so the shapes move 15 mm.
        document_->MoveSelection(snapped.X - lastPage_.X, snapped.Y - lastPage_.Y);
        lastPage_ = snapped;
        break;
    case Drag::None: break;
    }
}

void TdtpDocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (document_ == nullptr || event->button() != Qt::LeftButton)
        return;
    // drag_ is reset before finishing, so the repaint at the end sees no drag in progress.
    const Drag ended = drag_;
    drag_ = Drag::None;
    switch (ended) {
    case Drag::Insert:
        // A click without movement passes the press point twice, which FinishInsert treats as a
        // click.
        FinishInsert(pressPage_, moved_ ? Snap(ViewToPage(event->position())) : pressPage_);
        break;
    case Drag::Band:
        lastPage_ = ViewToPage(event->position());
        SelectInBand(event->modifiers() & Qt::ShiftModifier);
        break;
    case Drag::Handle:
    case Drag::Move:
        // Closes the undo group the press opened.
        document_->EndUndoGroup();
        viewport()->unsetCursor();
        break;
    case Drag::None: break;
    }
    handleShape_ = nullptr;
    viewport()->update();
}

void TdtpDocumentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click opens the editor only on a text shape, and does nothing while an insertion is
    // pending.
    if (document_ == nullptr || Inserting())
        return;
    TdtpShape* hit = document_->CurrentPage().ShapeAt(ViewToPage(event->position()), document_->HitSensitivity);
    if (auto* text = dynamic_cast<TdtpTextShape*>(hit))
        EditText(text);
}

void TdtpDocumentView::SelectInBand(bool add)
{
    // With Shift the current selection is kept and added to; only shapes whose page bounds lie
    // wholly inside the band are taken.
    const TdtpRect band = TdtpRect::FromCorners(pressPage_, lastPage_);
    std::vector<TdtpShape*> chosen = add ? document_->Selection() : std::vector<TdtpShape*>{};
    for (const auto& shape : document_->CurrentPage().Shapes()) {
        const TdtpRect box = shape->PageBounds();
        if (box.Left >= band.Left && box.Top >= band.Top && box.Right() <= band.Right() && box.Bottom() <= band.Bottom())
            chosen.push_back(shape.get());
    }
    document_->SetSelection(chosen);
}

// --- Insertion ---

void TdtpDocumentView::BeginInsert(std::unique_ptr<TdtpShape> shape, TInsertMode mode)
{
    // A shape still pending is dropped through CancelInsert, which emits InsertFinished(nullptr)
    // for it. Taking focus lets Escape reach keyPressEvent.
    if (Inserting())
        CancelInsert();
    pending_ = std::move(shape);
    insertMode_ = mode;
    viewport()->setCursor(Qt::CrossCursor);
    setFocus();
}

void TdtpDocumentView::CancelInsert()
{
    // InsertFinished(nullptr) is emitted only if a shape was pending or being dragged, so
    // cancelling when idle is silent.
    const bool was = Inserting() || drag_ == Drag::Insert;
    pending_.reset();
    drag_ = Drag::None;
    viewport()->unsetCursor();
    viewport()->update();
    if (was)
        emit InsertFinished(nullptr);
}

// A click places a shape at the point (texts at their own size, other shapes an inch square);
// a drag gives the rectangle as dragged.
void TdtpDocumentView::FinishInsert(TdtpPoint from, TdtpPoint to)
{
    // The pending shape is taken first, so pending_ is empty however the method returns.
    auto shape = std::move(pending_);
    viewport()->unsetCursor();
    if (shape == nullptr || document_ == nullptr)
        return;
    if (insertMode_ == TInsertMode::Click || (from.X == to.X && from.Y == to.Y)) {
        const bool text = IsTextShape(shape.get());
        // A clicked text keeps its own size but at least 1 mm each way: a 0 x 4 mm text gets a 1 x
        // 4 mm rectangle.
        const double width = text ? std::max(shape->Width(), 1.0) : 25.4;
        const double height = text ? std::max(shape->Height(), 1.0) : 25.4;
        to = {from.X + width, from.Y + height};
    }
    document_->BeginUpdate();
    // Adding the shape and sizing it share one undo group, so the insertion undoes as one step.
    document_->BeginUndoGroup();
    TdtpShape& added = document_->AddShape(std::move(shape));
    added.InsertRectFinished({from.X, from.Y, to.X, to.Y});
    document_->EndUndoGroup();
    document_->EndUpdate();
    emit InsertFinished(&added);
}

// --- Text editing ---

void TdtpDocumentView::EditText(TdtpTextShape* shape)
{
    if (shape == nullptr || document_ == nullptr)
        return;
    if (EditingText())
        FinishTextEditing();
    editedShape_ = shape;
    // The shape's path is kept beside the pointer so that FinishTextEditing can check the shape is
    // still there.
    editedPath_ = document_->PathOf(*shape);
    editor_ = new QPlainTextEdit(viewport());
    editor_->setPlainText(QString::fromStdString(shape->Text()));
    editor_->setFrameShape(QFrame::NoFrame);
    QFont font = PagePainter::ShapeFont(*shape);
    // The editor's font is the shape's font scaled by the zoom, and never below 1 pixel: a 5 mm
    // font at 4 pixels per mm becomes 20 pixels.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(shape->FontSizeMm() * PixelsPerMm()))));
    font.setLetterSpacing(QFont::AbsoluteSpacing, shape->CharSpacing() * PixelsPerMm());
    editor_->setFont(font);
    editor_->setLineWrapMode(shape->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const TdtpRect box = shape->PageBounds();
    const QPointF topLeft = PageToView({box.Left, box.Top});
    // The editor covers the shape's box but is at least 60 x 20 pixels, with a small margin and
    // extra room on the right.
    const QSizeF size(std::max(box.Width * PixelsPerMm(), 60.0), std::max(box.Height * PixelsPerMm(), 20.0));
    editor_->setGeometry(QRectF(topLeft, size).toAlignedRect().adjusted(-2, -2, 24, 4));
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

void TdtpDocumentView::FinishTextEditing()
{
    if (editor_ == nullptr)
        return;
    // The members are cleared before the editor is hidden, so a FocusOut from hiding, arriving
    // back here through the event filter, finds no editor and returns.
    const QPointer<QPlainTextEdit> editor = editor_;
    editor_ = nullptr;
    TdtpTextShape* shape = editedShape_;
    editedShape_ = nullptr;
    const std::string text = editor->toPlainText().toStdString();
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    // The shape may have gone (undone or deleted) while the editor was open: only the shape still
    // at the same place takes the text.
    if (document_ != nullptr && shape != nullptr && document_->ShapeAtPath(editedPath_) == shape && shape->Text() != text)
        shape->SetText(text);
    // Focus returns to the view so Delete and Escape reach keyPressEvent again.
    setFocus();
}

bool TdtpDocumentView::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus commits the text and still lets the editor see the event. Escape or Ctrl+Enter
    // commits and is consumed, so plain Enter reaches the editor as a new line.
    if (watched == editor_) {
        if (event->type() == QEvent::FocusOut) {
            FinishTextEditing();
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape ||
                ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier))) {
                FinishTextEditing();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// --- Keys and hints ---

void TdtpDocumentView::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels a pending or dragged insertion, and Delete removes the selection unless a
    // text editor is open; every other key goes to the base class.
    if (event->key() == Qt::Key_Escape && (Inserting() || drag_ == Drag::Insert)) {
        CancelInsert();
        return;
    }
    if (document_ != nullptr && event->key() == Qt::Key_Delete && !EditingText()) {
        document_->DeleteSelection();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TdtpDocumentView::viewportEvent(QEvent* event)
{
    // Over a text shape whose ShowHint is set, the tooltip shows kEditHint; elsewhere it is
    // hidden. Each tooltip event is consumed here either way.
    if (event->type() == QEvent::ToolTip && document_ != nullptr) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto* text = dynamic_cast<const TdtpTextShape*>(
            document_->CurrentPage().ShapeAt(ViewToPage(help->pos()), document_->HitSensitivity));
        if (text != nullptr && text->ShowHint())
            QToolTip::showText(help->globalPos(), QString::fromUtf8(kEditHint.data(), static_cast<qsizetype>(kEditHint.size())),
                               viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace orvane::publisher
