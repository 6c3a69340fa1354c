#include "engine/qt/globe_widget.h"

#include <QBackingStore>
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <span>
#include <utility>

#include "engine/core/sources/sdb_object_source.h"
#include "engine/qt/bitmap_image.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/raster_tile_text.h"

namespace orvane::engine {
namespace {

TGMouseButton ToGlobeButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return mzbLeft;
    case Qt::RightButton: return mzbRight;
    case Qt::MiddleButton: return mzbMiddle;
    default: return mzbNone;
    }
}

TGShiftState ToShiftState(const QMouseEvent& event, bool doubleClick = false)
{
    const Qt::KeyboardModifiers keys = event.modifiers();
    TGShiftState shift;
    shift.Shift = keys.testFlag(Qt::ShiftModifier);
    shift.Alt = keys.testFlag(Qt::AltModifier);
    shift.Ctrl = keys.testFlag(Qt::ControlModifier);
    shift.Double = doubleClick;
    return shift;
}

void ApplyBar(QScrollBar& bar, const TGScrollBarState& state)
{
    bar.setEnabled(state.Enabled);
    // Qt's range excludes the page; the globe's includes it.
    const std::int64_t top = std::max<std::int64_t>(state.Minimum, std::int64_t{state.Maximum} - state.Page);
    bar.setRange(state.Minimum, static_cast<int>(top));
    bar.setPageStep(std::max(state.Page, 1));
    bar.setSingleStep(std::max(state.Page / 20, 1));
    bar.setValue(state.Position);
}

// Decodes what the reader reads, refusing pictures above the globe's pixel cap.
bool DecodeCapped(QImageReader& reader, TGBitmap& bitmap)
{
    const QSize size = reader.size();
    if (size.isValid() && std::int64_t{size.width()} * size.height() > TGGlobe::kMaxImagePixels)
        return false;
    // Also caps formats that cannot tell their size before decoding (in MiB).
    reader.setAllocationLimit(static_cast<int>(TGGlobe::kMaxImagePixels * 4 / (1024 * 1024)));
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    AssignImage(bitmap, image);
    return true;
}

// The time between two pictures of the screen the widget is on.
std::chrono::steady_clock::duration RefreshInterval(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    const double rate = screen != nullptr && screen->refreshRate() >= 1 ? screen->refreshRate() : 60.0;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

}  // namespace

bool DecodeImageFile(TGBitmap& bitmap, const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    QImageReader reader(QString::fromStdString(file.string()));
    return DecodeCapped(reader, bitmap);
}

bool DecodeImageBytes(std::span<const std::byte> bytes, TGBitmap& bitmap)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return DecodeCapped(reader, bitmap);
}

TGGlobeWidget::TGGlobeWidget(QWidget* parent)
    : QAbstractScrollArea(parent), globe_(std::make_unique<TGGlobe>(std::make_unique<TGDefaultRenderer>()))
{
    setFocusPolicy(Qt::StrongFocus);
    ApplyWindowStyle();
    viewport()->setMouseTracking(false);
    TGGlobeEvents& events = globe_->Events();
    events.OnInvalidate = [this] {
        viewport()->update();
        ScheduleRender();
    };
    events.OnScrollBars = [this](const TGScrollBarState& h, const TGScrollBarState& v) { ShowScrollBars(h, v); };
    events.OnCaptureBackground = [this](TGBitmap& background) { return CaptureParentBackground(background); };
    events.OnWindowStyleChanged = [this] { ApplyWindowStyle(); };
    globe_->SetImageDecoder(DecodeImageFile);
    InstallRasterTileText();
    globe_->SetDefaultRendererFactory([] { return std::make_unique<TGDefaultRenderer>(); });
    TGSDBObjectSource::SetImageDecoder(DecodeImageBytes);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollBarAction(TGScrollAxis::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollBarAction(TGScrollAxis::Vertical, action); });
    pieceTimer_.setSingleShot(true);
    pieceTimer_.setInterval(0);
    connect(&pieceTimer_, &QTimer::timeout, this, [this] { RenderPiece(); });
    contentTimer_.setSingleShot(true);
    contentTimer_.setTimerType(Qt::PreciseTimer);
    connect(&contentTimer_, &QTimer::timeout, this, [this] { MakeContentChange(); });
    // Renders under way stop once the program begins to quit.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                [] { TGGlobeContext::SetApplicationTerminating(true); });
    resize(150, 150);
}

TGGlobeWidget::~TGGlobeWidget()
{
    // The globe's notifications must not reach a widget that is going.
    globe_->Events() = {};
}

double TGGlobeWidget::PixelRatio() const { return viewport()->devicePixelRatioF(); }

TPoint TGGlobeWidget::DevicePoint(const QPointF& logical) const
{
    const double ratio = PixelRatio();
    return {static_cast<std::int32_t>(std::lrint(logical.x() * ratio)),
            static_cast<std::int32_t>(std::lrint(logical.y() * ratio))};
}

bool TGGlobeWidget::CaptureParentBackground(TGBitmap& background)
{
    QWidget* parent = parentWidget();
    if (!parent || background.Empty())
        return false;
    // The parent draws straight into the bitmap's pixels, at device pixels, without its
    // children: neither this window nor its siblings are part of the background.
    TGBitmapImage target(background);
    QImage& image = target.Image();
    image.setDevicePixelRatio(PixelRatio());
    const QRect behind(viewport()->mapTo(parent, QPoint(0, 0)), viewport()->size());
    parent->render(&image, QPoint(), QRegion(behind), QWidget::DrawWindowBackground);
    return true;
}

void TGGlobeWidget::ApplyWindowStyle()
{
    const bool transparent = (globe_->GlobeOptions() & goTransparentBackground) != 0;
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    viewport()->setAutoFillBackground(!transparent);
    const TGScrollBars bars = globe_->ScrollBars();
    const bool horizontal = bars == TGScrollBars::Horizontal || bars == TGScrollBars::Both;
    const bool vertical = bars == TGScrollBars::Vertical || bars == TGScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

void TGGlobeWidget::enterEvent(QEnterEvent* event)
{
    QAbstractScrollArea::enterEvent(event);
    globe_->MouseEnter();
}

void TGGlobeWidget::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    globe_->MouseLeave();
}

void TGGlobeWidget::SyncSize()
{
    const double ratio = PixelRatio();
    globe_->SetClientSize(static_cast<int>(std::lrint(viewport()->width() * ratio)),
                          static_cast<int>(std::lrint(viewport()->height() * ratio)));
    globe_->UpdateScrollBars();
}

void TGGlobeWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SyncSize();
}

void TGGlobeWidget::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        globe_->Redraw();
}

void TGGlobeWidget::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    ScheduleRender();
}

void TGGlobeWidget::ScheduleRender()
{
    if (!pieceTimer_.isActive() && (globe_->NeedsRender() || globe_->RenderUnderWay()))
        pieceTimer_.start();
}

bool TGGlobeWidget::CopyFinishedPicture()
{
    // Only a picture the globe finished since the copy shown, and none while one is on its way
    // (the renderer's image is then half drawn).
    if (globe_->RenderUnderWay() || globe_->FinishedPictures() == finishedPictures_)
        return false;
    auto* renderer = dynamic_cast<TGQtRenderer*>(&globe_->PictureRenderer());
    if (!renderer)
        return false;
    finished_ = renderer->Image().copy();
    finishedPictures_ = globe_->FinishedPictures();
    showingPartial_ = false;
    return true;
}

void TGGlobeWidget::TakeFinishedPicture()
{
    if (CopyFinishedPicture())
        viewport()->update();
}

void TGGlobeWidget::RenderPiece()
{
    // A hidden window draws nothing; it renders when it is shown.
    if (!isVisible())
        return;
    // A move to a screen of another density changes the device size without a resize.
    SyncSize();
    // The program is quitting: nothing more is drawn.
    if (globe_->Terminating())
        return;
    // A change of content waiting goes into a render that begins anyway.
    MakeContentChange();
    const std::uint64_t rendersBefore = globe_->RendersBegun();
    const auto pieceBegan = std::chrono::steady_clock::now();
    const std::clock_t cpuBefore = std::clock();
    const TGRenderSlice piece = globe_->RenderSlice(kRenderPieceTime);
    if (globe_->RendersBegun() != rendersBefore) {
        renderBegan_ = pieceBegan;
        cpuAtRenderBegan_ = cpuBefore;
    }
    switch (piece) {
    case TGRenderSlice::Idle:
        TakeFinishedPicture();
        MakeContentChange();
        return;
    case TGRenderSlice::Drawing:
        break;
    case TGRenderSlice::PartialImage:
        showingPartial_ = true;
        viewport()->update();
        break;
    case TGRenderSlice::Finished:
        TakeFinishedPicture();
        break;
    }
    MakeContentChange();
    ScheduleRender();
}

void TGGlobeWidget::ChangeContent(std::function<void()> change)
{
    contentChange_ = std::move(change);
    MakeContentChange();
}

void TGGlobeWidget::MakeContentChange()
{
    if (!contentChange_)
        return;
    if (isVisible()) {
        // Never in the middle of a render: it is finished first, and its last piece looks here
        // again.
        if (globe_->RenderUnderWay())
            return;
        // A render about to begin anyway takes the change in; else the next one waits its turn.
        const auto wait = globe_->NeedsRender() ? std::chrono::steady_clock::duration::zero() : ContentRenderWait();
        if (wait > std::chrono::steady_clock::duration::zero()) {
            if (!contentTimer_.isActive())
                contentTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
            return;
        }
    } else {
        // A hidden window has no picture to keep: a render left under way would go on with the
        // change half made.
        globe_->DropRenderPass();
    }
    ApplyContentChange();
}

std::chrono::steady_clock::duration TGGlobeWidget::ContentRenderWait() const
{
    using namespace std::chrono;
    if (renderBegan_ == steady_clock::time_point{})
        return steady_clock::duration::zero();
    const steady_clock::duration since = steady_clock::now() - renderBegan_;
    // The process's time on every core since then (the renderer's helper threads too).
    const duration<double> busy(static_cast<double>(std::clock() - cpuAtRenderBegan_) / CLOCKS_PER_SEC);
    return std::max(RefreshInterval(*this) - since, duration_cast<steady_clock::duration>(2 * busy) - since);
}

void TGGlobeWidget::ApplyContentChange()
{
    contentTimer_.stop();
    const std::function<void()> change = std::exchange(contentChange_, {});
    change();
    globe_->Redraw();
}

void TGGlobeWidget::FinishRender()
{
    SyncSize();
    // No partial pictures on the way. The render under way is finished first; then the picture
    // of the newest state is drawn, a change of content waiting included. A render that ends
    // interrupted is drawn again, a few times at most.
    const std::int32_t periodic = globe_->PeriodicUpdateTime();
    globe_->SetPeriodicUpdateTime(0);
    for (int round = 0; round < 8; ++round) {
        if (contentChange_ && !globe_->RenderUnderWay())
            ApplyContentChange();
        const TGRenderSlice piece = globe_->RenderSlice(std::chrono::hours(1));
        if (piece == TGRenderSlice::Idle && !contentChange_)
            break;
    }
    TakeFinishedPicture();
    globe_->SetPeriodicUpdateTime(periodic);
}

QImage TGGlobeWidget::ShownImage() const
{
    if (showingPartial_ && globe_->RenderUnderWay())
        if (auto* renderer = dynamic_cast<TGQtRenderer*>(&globe_->PictureRenderer()))
            return renderer->ImageSoFar().copy();
    return finished_;
}

void TGGlobeWidget::paintEvent(QPaintEvent*)
{
    // A move to a screen of another density changes the device size without a resize.
    SyncSize();
    QPainter painter(viewport());
    // Painting anywhere but into the window's own backing store is a picture of the window (a
    // grab): it shows the finished map of the current view, not one on its way.
    QBackingStore* store = viewport()->backingStore();
    const bool onScreen = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
    if (onScreen)
        ScheduleRender();
    else
        FinishRender();
    // The globe may have drawn the current view itself (Paint) since the last piece.
    CopyFinishedPicture();
    const double ratio = PixelRatio();
    auto* renderer = dynamic_cast<TGQtRenderer*>(&globe_->PictureRenderer());
    const bool opaque = viewport()->testAttribute(Qt::WA_OpaquePaintEvent);
    QRectF picture;
    if (renderer && showingPartial_ && globe_->RenderUnderWay()) {
        // Drawn from the image as it stands, without a copy: it is let go before the next piece.
        const QImage& partial = renderer->ImageSoFar();
        picture = QRectF(0, 0, partial.width() / ratio, partial.height() / ratio);
        painter.drawImage(picture, partial);
    } else if (!finished_.isNull()) {
        picture = QRectF(0, 0, finished_.width() / ratio, finished_.height() / ratio);
        painter.drawImage(picture, finished_);
    }
    // While the window grows the picture of its old size shows; the rest is the map's background.
    if (opaque)
        for (const QRect& rest : QRegion(viewport()->rect()).subtracted(QRegion(picture.toAlignedRect())))
            painter.fillRect(rest, ToQColor(globe_->Color()));
    if (picture.isEmpty())
        return;
    if (globe_->ZoomBoxActive()) {
        const TRect box = NormalizeRect(globe_->ZoomBox());
        const QRectF logical(box.Left / ratio, box.Top / ratio, (box.Right - box.Left) / ratio,
                             (box.Bottom - box.Top) / ratio);
        // Drawn over the image rather than inverted into it: the image stays as rendered.
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(logical);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(logical);
    }
}

void TGGlobeWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const TPoint at = DevicePoint(event->position());
    globe_->MouseDown(ToGlobeButton(event->button()), ToShiftState(*event), at.X, at.Y);
    if (globe_->ZoomBoxActive() || globe_->Rotating())
        viewport()->grabMouse();
}

void TGGlobeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TPoint at = DevicePoint(event->position());
    globe_->MouseDown(ToGlobeButton(event->button()), ToShiftState(*event, true), at.X, at.Y);
}

void TGGlobeWidget::mouseMoveEvent(QMouseEvent* event)
{
    const TPoint at = DevicePoint(event->position());
    globe_->MouseMove(ToShiftState(*event), at.X, at.Y);
}

void TGGlobeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    viewport()->releaseMouse();
    const TPoint at = DevicePoint(event->position());
    globe_->MouseUp(ToGlobeButton(event->button()), ToShiftState(*event), at.X, at.Y);
}

void TGGlobeWidget::ShowScrollBars(const TGScrollBarState& horizontal, const TGScrollBarState& vertical)
{
    if (updatingBars_)
        return;
    updatingBars_ = true;
    ApplyBar(*horizontalScrollBar(), horizontal);
    ApplyBar(*verticalScrollBar(), vertical);
    updatingBars_ = false;
}

void TGGlobeWidget::ScrollBarAction(TGScrollAxis axis, int action)
{
    if (updatingBars_)
        return;
    QScrollBar* bar = axis == TGScrollAxis::Vertical ? verticalScrollBar() : horizontalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: globe_->Scroll(axis, TGScrollAction::LineBack); break;
    case QAbstractSlider::SliderSingleStepAdd: globe_->Scroll(axis, TGScrollAction::LineForward); break;
    case QAbstractSlider::SliderPageStepSub: globe_->Scroll(axis, TGScrollAction::PageBack); break;
    case QAbstractSlider::SliderPageStepAdd: globe_->Scroll(axis, TGScrollAction::PageForward); break;
    case QAbstractSlider::SliderMove: globe_->Scroll(axis, TGScrollAction::Track, bar->sliderPosition()); break;
    default: break;
    }
}

}  // namespace orvane::engine
