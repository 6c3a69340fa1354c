#pragma once

// TdtpDocumentView: the editor of a publisher document's current page. It shows the page on the
// work space with rulers above and to the left, zooms (a percentage, the whole page, the page
// width, in and out), selects shapes by click, Shift-click or a rubber band, moves them and sizes
// them by their handles on the document's grid, inserts new shapes by a click or a drag, and
// edits texts in place. Every edit is one undo step of the document.
//
// The page is drawn by PagePainter at 96 dots per inch times the zoom; handles, the rubber band
// and the editing hint belong to this view only and are never output.

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>
#include <optional>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/qt/page_painter.h"



namespace orvane::publisher {

enum class TRulerUnit { Inches, Centimetres, Millimetres };
enum class TInsertMode { Click, Drag };

class TdtpRuler;

class TdtpDocumentView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr double kScreenDpi = 96;
    static constexpr int kPageMargin = 24;     // work space around the page, pixels
    static constexpr int kRulerSize = 22;      // pixels
    static constexpr int kHandleSize = 7;      // pixels
    static constexpr double kMinZoom = 5;      // percent
    static constexpr double kMaxZoom = 1600;

    explicit TdtpDocumentView(QWidget* parent = nullptr);
    ~TdtpDocumentView() override;

    // The document shown (not owned; it must outlive the view or be replaced first). The view
    // becomes the document's text measurer and follows its changes.
    void SetDocument(TdtpDocument* document);
    TdtpDocument* Document() const { return document_; }
    PagePainter& Painter() { return painter_; }

    // --- Zoom (percent; each change emits ZoomChanged) ---
    double Zoom() const { return zoom_; }
    void SetZoom(double percent);
    void ZoomWholePage();
    void ZoomPageWidth();
    // The next step of 10, 25, 33, 50, 66, 75, 100, 150, 200, 400, 800 per cent.
    void ZoomIn();
    void ZoomOut();
    double PixelsPerMm() const { return kScreenDpi / 25.4 * zoom_ / 100; }

    // --- Rulers ---
    void SetRulerUnit(TRulerUnit unit);
    TRulerUnit RulerUnit() const { return rulerUnit_; }

    // --- Grid ---
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool snap) { snapToGrid_ = snap; }
    // A page position moved to the nearest grid point (as is without snapping or grid).
    TdtpPoint Snap(TdtpPoint position) const;

    // --- Insertion: the next click (or drag) places the shape; Esc cancels ---
    void BeginInsert(std::unique_ptr<TdtpShape> shape, TInsertMode mode);
    bool Inserting() const { return pending_ != nullptr; }
    void CancelInsert();

    // --- In-place text editing ---
    void EditText(TdtpTextShape* shape);
    bool EditingText() const { return editor_ != nullptr; }
    // Stores the edited text (one undo step when it changed) and closes the editor.
    void FinishTextEditing();

    // --- Geometry: page millimetres and viewport pixels ---
    QPointF PageToView(TdtpPoint position) const;
    TdtpPoint ViewToPage(const QPointF& position) const;
    QRectF PageRectInView() const;

signals:
    void ZoomChanged(double percent);
    void ScrollChanged();
    // The inserted shape, or null when the insertion was cancelled.
    void InsertFinished(orvane::publisher::TdtpShape* shape);
    void SelectionChanged();
    void DocumentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Insert, Handle, Move, Band };

    void UpdateScrollBars();
    void LayoutRulers();
    void PaintSelection(QPainter& painter);
    // The selected shape and handle index under a viewport position, if any.
    std::optional<std::pair<TdtpShape*, int>> HandleAt(const QPointF& position) const;
    void FinishInsert(TdtpPoint from, TdtpPoint to);
    void SelectInBand(bool add);
    void ZoomKeepingCentre(double percent);

    TdtpDocument* document_ = nullptr;
    PagePainter painter_;
    double zoom_ = 100;
    TRulerUnit rulerUnit_ = TRulerUnit::Millimetres;
    bool snapToGrid_ = true;
    TdtpRuler* horizontalRuler_ = nullptr;
    TdtpRuler* verticalRuler_ = nullptr;
    QWidget* rulerCorner_ = nullptr;

    std::unique_ptr<TdtpShape> pending_;
    TInsertMode insertMode_ = TInsertMode::Drag;

    Drag drag_ = Drag::None;
    QPointF pressPosition_;
    TdtpPoint pressPage_;
    TdtpPoint lastPage_;
    TdtpShape* handleShape_ = nullptr;
    int handleIndex_ = -1;
    bool copying_ = false;
    bool moved_ = false;

    QPointer<QPlainTextEdit> editor_;
    TdtpTextShape* editedShape_ = nullptr;
    std::vector<int> editedPath_;
};

}  // namespace orvane::publisher

Q_DECLARE_METATYPE(orvane::publisher::TdtpShape*)
