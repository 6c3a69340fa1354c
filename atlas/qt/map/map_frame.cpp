/*
 * Shows the atlas's globe in a widget and turns mouse input on it into zooming, picking and hints.
 * TMapGlobeWidget converts Qt mouse and wheel events to device pixels and emits signals. TfrmMap
 * connects to those signals, drives the globe's projector and answers the globe's render, zoom and
 * pan callbacks. The frame keeps its TAtlasOptions, the located place and a view loaded from
 * Globe.xml; that view is restored across resizes as long as the user has not moved the map. The
 * rendering_ flag marks an off-screen render by RenderToImage, so that the on-screen callbacks
 * leave fading and the located cross alone during it.
 */
#include "atlas/qt/map/map_frame.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/map/globe_settings.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/map/ov_renderer.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/view/projection_model.h"
#include "engine/qt/qt_renderer.h"
#include "genealogy/gen_items.h"
#include "places/coordinate_text.h"

namespace orvane::atlas {
namespace {

using namespace engine;

// One zoom command or wheel step multiplies or divides the scale by 1.1; a step out scales by
// 1/1.1, about 0.909.
constexpr double kZoomStep = 1.1;
// The zoom box must cover more than this many square pixels.
constexpr int kMinZoomBoxArea = 16;
// Milliseconds a map hint stays up before the single-shot timer hides it.
constexpr int kHintHidePause = 2500;

}  // namespace

// --- the globe's window ------------------------------------------------------------------------

QPoint TMapGlobeWidget::Device(const QPointF& logical) const
{
    // Qt gives logical coordinates and the globe works in device pixels, rounded to the nearest.
    // With ratio 2, logical (10.3, 4.6) gives (21, 9).
    const double ratio = PixelRatio();
    return {static_cast<int>(std::lrint(logical.x() * ratio)), static_cast<int>(std::lrint(logical.y() * ratio))};
}

void TMapGlobeWidget::mousePressEvent(QMouseEvent* event)
{
    // A press while a zoom box is drawn ends the box (the globe does that) and nothing more.
    const bool boxWasActive = Globe().ZoomBoxActive();
    // The box state is read before the base handler runs, because that handler is what ends the
    // box.
    TGGlobeWidget::mousePressEvent(event);
    if (boxWasActive)
        return;
    const QPoint at = Device(event->position());
    if (event->button() == Qt::RightButton) {
        Globe().BeginZoomBox(at.x(), at.y());
        // The viewport grabs the mouse so the box's moves and release keep coming to it.
        viewport()->grabMouse();
    } else if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        // The press point is kept so the release can tell a click from a drag.
        leftPress_ = at;
    }
}

void TMapGlobeWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The globe moves the zoom box's corner.
    TGGlobeWidget::mouseMoveEvent(event);
    emit MouseMovedTo(Device(event->position()));
}

void TMapGlobeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    TGGlobeWidget::mouseReleaseEvent(event);
    const QPoint at = Device(event->position());
    // The zoom box ends only if it is still active. Its corners may come in any order, and
    // GlobeZoomBox normalizes them.
    if (event->button() == Qt::RightButton && Globe().ZoomBoxActive()) {
        engine::TRect box;
        Globe().EndZoomBox(box);
        emit ZoomBoxFinished(box);
    } else if (event->button() == Qt::LeftButton && leftDown_) {
        // The flag is cleared on every left release. A total move of up to 2 pixels, such as (1,
        // 1), still counts as a click; (2, 1) sums to 3 and counts as turning the globe.
        leftDown_ = false;
        // A click, not the end of turning the globe.
        if ((at - leftPress_).manhattanLength() <= 2)
            emit LeftClicked(at);
    }
}

void TMapGlobeWidget::wheelEvent(QWheelEvent* event)
{
    // Only vertical turns count, and only the sign chooses the direction, so each event with a
    // nonzero delta zooms one full step.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        emit WheelTurned(Device(event->position()), delta > 0);
    // The base handler is never called and the event is accepted, so the globe does not handle the
    // wheel itself and no parent receives it.
    event->accept();
}

void TMapGlobeWidget::leaveEvent(QEvent* event)
{
    TGGlobeWidget::leaveEvent(event);
    emit MouseLeft();
}

void TMapGlobeWidget::resizeEvent(QResizeEvent* event)
{
    // Resizing comes before the base handler changes the size and Resized comes after, letting the
    // frame compare the view key across the resize.
    emit Resizing();
    TGGlobeWidget::resizeEvent(event);
    emit Resized();
}

// --- the frame ---------------------------------------------------------------------------------

TfrmMap::TfrmMap(QWidget* parent)
    : TfrmMap(HasGlobals() ? &modGlobals().SpatialDB() : nullptr, HasGlobals() ? &modGlobals().DefaultAtlasOptions() : nullptr,
              parent)
{
}

// The database and the default options may be null; the delegating constructor passes null for
// both when there is no globals module.
TfrmMap::TfrmMap(TGSpatialDatabase* database, const TAtlasOptions* defaultOptions, QWidget* parent)
    : QWidget(parent),
      globeWidget_(new TMapGlobeWidget(this)),
      database_(database),
      defaultOptions_(defaultOptions),
      hintWindow_(new QLabel(this, Qt::ToolTip))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(globeWidget_);
    // The globe is set up before any options apply. ResetView then replaces options_ with the
    // defaults and applies them again.
    SetUpGlobe();
    options_.ApplyToGlobe(Globe());
    ResetView();

    hintWindow_->setAutoFillBackground(true);
    QPalette palette = hintWindow_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    hintWindow_->setPalette(palette);
    hintWindow_->setMargin(3);
    hintWindow_->setWordWrap(true);
    hintWindow_->hide();
    // The timer is started on each new hint text and hides the hint kInterval after that.
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(kHintHidePause);
    connect(&hintTimer_, &QTimer::timeout, this, &TfrmMap::HintTimerTimer);

    connect(globeWidget_, &TMapGlobeWidget::MouseMovedTo, this, &TfrmMap::GlobeMouseMove);
    // Leaving the map blanks both coordinate texts and hides the hint.
    connect(globeWidget_, &TMapGlobeWidget::MouseLeft, this, [this] {
        emit CoordinatesChanged({}, {});
        HideMapHint();
    });
    connect(globeWidget_, &TMapGlobeWidget::LeftClicked, this, &TfrmMap::GlobeObjectClick);
    connect(globeWidget_, &TMapGlobeWidget::ZoomBoxFinished, this, &TfrmMap::GlobeZoomBox);
    connect(globeWidget_, &TMapGlobeWidget::WheelTurned, this, &TfrmMap::GlobeWheel);
    connect(globeWidget_, &TMapGlobeWidget::Resizing, this, &TfrmMap::GlobeResizing);
    connect(globeWidget_, &TMapGlobeWidget::Resized, this, &TfrmMap::GlobeResized);
}

TfrmMap::~TfrmMap()
{
    // The globe's notifications must not reach a frame that is going.
    Globe().Events().OnBeforeRender = nullptr;
    Globe().Events().OnRender = nullptr;
    Globe().Events().OnZoomed = nullptr;
    Globe().Events().OnPanned = nullptr;
    // The spatial database is detached along with the callbacks above.
    Globe().SetSpatialDatabase(nullptr);
}

void TfrmMap::SetUpGlobe()
{
    TGGlobe& globe = Globe();
    globe.SetScrollBars(TGScrollBars::None);
    globeWidget_->viewport()->setMouseTracking(true);
    globe.SetRenderer(std::make_unique<TOVRenderer>());
    globe.SetLabelRenderer(std::make_unique<TOVLabelRenderer>(&globe));
    // The frame zooms and picks by itself; the left button still turns the globe.
    globe.SetMouseButtons(mzbNone, mzbNone, mzbLeft);
    globe.SetGlobeOptions(0);
    globe.SetMinObjectColor(clGray);
    TGRenderer& renderer = globe.Renderer();
    renderer.SetDoubleBuffer(true);
    renderer.SetMinTextHeight(5);
    renderer.SetMaxTextHeight(50);
    renderer.SelectedPen().SetColor(clRed);
    renderer.SelectedBrush().SetColor(clYellow);
    TGGraticule& graticule = globe.Graticule();
    graticule.SetLongitudeStep(10);
    graticule.SetLatitudeStep(10);
    TGPen pen = graticule.GraticulePen();
    pen.SetWidth(1);
    pen.SetWidthUnit(guPixel);
    graticule.SetGraticulePen(pen);

    TGGlobeEvents& events = globe.Events();
    // The callbacks capture this; the destructor clears them.
    events.OnBeforeRender = [this] { GlobeBeforeRender(); };
    events.OnRender = [this] { GlobeRender(); };
    events.OnZoomed = [this] { GlobeZoomed(); };
    events.OnPanned = [this] { GlobePanned(); };
    globe.SetSpatialDatabase(database_);
}

TGLayer* TfrmMap::RootChild(std::string_view name)
{
    // Only the root's direct children are searched, by exact name. The first match wins, and null
    // means no child has that name.
    const TGLayerStore& children = Globe().RootLayer()->Layers();
    for (int i = 0; i < children.GetCount(); ++i)
        if (children.GetLayer(i).GetName() == name)
            return &children.GetLayer(i);
    return nullptr;
}

TGLayer* TfrmMap::CountriesLayer() { return RootChild("CountriesSimple"); }
TGLayer* TfrmMap::StatesLayer() { return RootChild("StatesSimple"); }
TGLayer* TfrmMap::CountiesLayer() { return RootChild("CountiesSimple"); }

void TfrmMap::ResetView()
{
    // Forgetting the loaded view means the next resize will not restore it.
    loadedView_.reset();
    TGGlobe& globe = Globe();
    globe.BeginUpdate();
    // Options go back to the defaults, or to a default-built TAtlasOptions when there are none.
    options_ = defaultOptions_ ? *defaultOptions_ : TAtlasOptions();
    options_.ApplyToGlobe(globe);
    TGProjector& projector = globe.Projector();
    globe.FitWorld();
    // The fitted scale is reduced to 90%, leaving a margin around the world. The origin goes to
    // the client's middle by integer division, so an 800×600 client gives (400, 300).
    projector.SetScaleFactor(projector.ScaleFactor() * 0.9);
    projector.SetOrigin({globe.ClientWidth() / 2, globe.ClientHeight() / 2});
    projector.SetXRotation(23.5);
    projector.SetYRotation(0);
    projector.SetZRotation(0);
    projector.SetCentralMeridian(0);
    projector.SetDegree(ppFirstParallel, 0);
    projector.SetDegree(ppSecondParallel, 0);
    globe.EndUpdate();
    Redraw();
}

void TfrmMap::Redraw()
{
    // A render under way was begun with what the map showed before: finished, its picture would
    // show both.
    Globe().DropRenderPass();
    ShowNewView();
}

void TfrmMap::ShowNewView()
{
    // Redraw asks the globe for a new picture, and update schedules the viewport to paint it.
    // Unlike Redraw, this keeps a render that is under way.
    Globe().Redraw();
    globeWidget_->viewport()->update();
}

void TfrmMap::ZoomIn()
{
    TGProjector& projector = Globe().Projector();
    // Only the scale changes, while the wheel zooms at the pointer through ZoomAt.
    projector.SetScaleFactor(projector.ScaleFactor() * kZoomStep);
    ShowNewView();
}

void TfrmMap::ZoomOut()
{
    TGProjector& projector = Globe().Projector();
    projector.SetScaleFactor(projector.ScaleFactor() / kZoomStep);
    ShowNewView();
}

void TfrmMap::ApplyOptions()
{
    options_.ApplyToGlobe(Globe());
    Redraw();
}

void TfrmMap::LocatePlace(double latitude, double longitude)
{
    // Longitude is passed first. A point at exactly (0, 0) counts as no place, so it draws no
    // cross.
    locatedPoint_ = DegreesToPointLL(longitude, latitude);
    TGGlobe& globe = Globe();
    globe.CenterOnPointLL(locatedPoint_);
    // On the sphere the place is turned to the projection's centre, and that centre put in the
    // middle of the map: a pan or another window size may have moved it. A flat map is centred on
    // the place by its origin itself, which must stay where centring put it.
    if (globe.Projector().IsSpherical())
        globe.Projector().SetOrigin({globe.ClientWidth() / 2, globe.ClientHeight() / 2});
    ShowNewView();
}

void TfrmMap::ClearLocation()
{
    // Resetting the point to (0, 0) is what removes the cross.
    locatedPoint_ = {};
    ShowNewView();
}

// --- rendering ---------------------------------------------------------------------------------

void TfrmMap::GlobeBeforeRender()
{
    // Marker symbols are never shown as selected.
    Globe().RootLayer()->ClearSelection();
    // During an off-screen render the on-screen state is left alone: fading is not updated and
    // crossOfRender_ keeps its value.
    if (rendering_)
        return;
    // The picture is of the map as it is when its render begins, however long that render takes:
    // the layers faded for the altitude of the view it draws (a zoom while a render ran left them
    // as they were), and the located place's cross.
    options_.UpdateLayerFading(Globe());
    crossOfRender_ = locatedPoint_;
}

void TfrmMap::GlobeRender()
{
    // The scale legend is drawn in every render, off-screen ones included; the cross only on
    // screen.
    options_.DrawScaleLegend(Globe());
    if (!rendering_)
        DrawLocatedCross();
}

void TfrmMap::DrawLocatedCross()
{
    // When PointLLToXY fails for the point, nothing is drawn.
    if (crossOfRender_.Longitude == 0 && crossOfRender_.Latitude == 0)
        return;
    TGGlobe& globe = Globe();
    TPoint at;
    if (!globe.Projector().PointLLToXY(crossOfRender_, at))
        return;
    TGRenderer& renderer = globe.Renderer();
    TGPen pen;
    // This draws a red, unfilled 2-pixel circle of radius 10 with arms of 9 pixels. For a place at
    // (100, 50) the circle spans (90, 40) to (110, 60), and the arms run from x 91 to 109 and from
    // y 41 to 59.
    pen.Define(clRed, gpsSolid, 2, guPixel);
    TGBrush brush;
    brush.Define(clRed, clRed, gbsClear);
    renderer.SetPen(&pen);
    renderer.SetBrush(&brush);
    renderer.SetAlpha(255);
    renderer.Ellipse({at.X - 10, at.Y - 10, at.X + 10, at.Y + 10});
    const std::vector<TPoint> across{{at.X - 9, at.Y}, {at.X + 9, at.Y}};
    const std::vector<TPoint> down{{at.X, at.Y - 9}, {at.X, at.Y + 9}};
    renderer.DrawPoly(across, false);
    renderer.DrawPoly(down, false);
}

void TfrmMap::GlobeZoomed()
{
    // A render of the window under way draws the layers as they were when it began; the next
    // one fades them for the new altitude as it begins.
    if (!rendering_ && !Globe().RenderUnderWay())
        options_.UpdateLayerFading(Globe());
}

void TfrmMap::GlobePanned()
{
    // KeepSphereInTheMiddle may pan the globe, which calls back here; the flag stops that
    // recursion.
    if (panning_)
        return;
    panning_ = true;
    KeepSphereInTheMiddle(Globe());
    panning_ = false;
}

void TfrmMap::RenderTo(QPainter& canvas, int width, int height, float scale)
{
    // A painter without a device falls back to kScreenDPI.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiX() : kScreenDPI;
    const QImage image = RenderToImage(width, height, scale, dpi);
    if (!image.isNull())
        canvas.drawImage(QPoint(0, 0), image);
}

QImage TfrmMap::RenderToImage(int width, int height, float scale, int dpi)
{
    // The scale is changed only when the renderer is a TOVRenderer. The old scale and rendering_
    // are restored on both return and exception, so the on-screen callbacks work again afterwards.
    auto* renderer = dynamic_cast<TOVRenderer*>(&Globe().Renderer());
    const float saved = renderer ? renderer->Scale() : 1.0f;
    rendering_ = true;
    if (renderer)
        renderer->SetScale(scale);
    QImage image;
    try {
        // Only a Qt renderer's image is taken; any other result leaves the image null, and
        // RenderTo then draws nothing. copy() makes the image independent of the renderer, which
        // is destroyed when this block ends.
        const std::unique_ptr<TGRenderer> result = Globe().RenderToCanvas(width, height, dpi);
        if (auto* painted = dynamic_cast<TGQtRenderer*>(result.get()))
            image = painted->Image().copy();
    } catch (...) {
        if (renderer)
            renderer->SetScale(saved);
        rendering_ = false;
        throw;
    }
    if (renderer)
        renderer->SetScale(saved);
    rendering_ = false;
    return image;
}

// --- Globe.xml ---------------------------------------------------------------------------------

bool TfrmMap::SaveGlobeSettings(const std::filesystem::path& fileName)
{
    try {
        // A failure is shown in an error box and returned as false; no exception reaches the
        // caller.
        WriteGlobeSettingsFile(fileName, GlobeViewOf(Globe().Projector()), options_);
        return true;
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
        return false;
    }
}

// This gives the same settings as a byte string, but without an error box: exceptions pass to the
// caller.
std::string TfrmMap::GlobeSettingsBytes() { return GlobeSettingsToBytes(GlobeViewOf(Globe().Projector()), options_); }

void TfrmMap::ApplyGlobeSettings(const TGlobeSettings& settings)
{
    // The loaded view is kept together with the view key it produced, so GlobeResizing can tell
    // whether the map has been moved since.
    atlas::ApplyGlobeSettings(Globe(), settings, options_);
    loadedView_ = settings.View;
    viewAfterLoad_ = Globe().Projector().ViewKey();
    Redraw();
}

void TfrmMap::GlobeResizing()
{
    // Before the resize, this is true only when a loaded view exists and the projector still has
    // the key recorded at load or at the last restore.
    loadedViewUntouched_ = loadedView_ && Globe().Projector().ViewKey() == viewAfterLoad_;
}

void TfrmMap::GlobeResized()
{
    // Any move since loading drops the loaded view. Otherwise the view is applied again at the new
    // size and its new key recorded, so a series of resizes keeps restoring it.
    if (!loadedViewUntouched_) {
        loadedView_.reset();
        return;
    }
    loadedViewUntouched_ = false;
    ApplyGlobeView(Globe().Projector(), *loadedView_);
    viewAfterLoad_ = Globe().Projector().ViewKey();
    ShowNewView();
}

bool TfrmMap::LoadGlobeSettings(const std::filesystem::path& fileName)
{
    try {
        ApplyGlobeSettings(ReadGlobeSettingsFile(fileName));
        return true;
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
        return false;
    }
}

// --- the mouse ---------------------------------------------------------------------------------

TMarkerSymbol* TfrmMap::SymbolAt(const TGPointLL& point)
{
    // With no marker sets there is nothing to pick.
    if (!mapItems_)
        return nullptr;
    // Titles first: only the root layer asks the label renderer, and the marker sets' group layer
    // is not the root. The titles answer for the view they were placed in; while the picture of a
    // new view is drawn they are not asked.
    TGMapObjectRef object;
    TGGlobe& globe = Globe();
    // Titles are asked only when they were placed for the current view. A title that is not a
    // marker symbol falls through to the marker layer.
    if (TGLabelRenderer* labels = globe.LabelRenderer(); labels && globe.TitlesView() == globe.Projector().ViewKey())
        object = labels->ObjectAtLL(point);
    if (!dynamic_cast<TMarkerSymbol*>(object.get()))
        object = mapItems_->Layer().ObjectAtLL(point);
    return object ? dynamic_cast<TMarkerSymbol*>(object.get()) : nullptr;
}

void TfrmMap::GlobeMouseMove(QPoint device)
{
    TGPointLL point;
    if (!Globe().Projector().XYToPointLL(device.x(), device.y(), point)) {
        emit CoordinatesChanged({}, {});
        globeWidget_->viewport()->unsetCursor();
        HideMapHint();
        return;
    }
    if (TMarkerSymbol* symbol = SymbolAt(point)) {
        globeWidget_->viewport()->setCursor(Qt::PointingHandCursor);
        // A symbol whose place is empty still gets the hand cursor but shows no new hint.
        if (!std::holds_alternative<std::monostate>(symbol->Place()))
            ShowObjectHint(symbol->GetHint(), symbol->Place());
    } else {
        globeWidget_->viewport()->unsetCursor();
        HideMapHint();
    }
    auto stringFormat = places::CoordinateStringFormat::DegreesMinutesSeconds;
    auto directionFormat = places::CoordinateDirectionFormat::Compass;
    // Without installed preferences, coordinates show as degrees, minutes and seconds with compass
    // letters.
    if (HasPreferences()) {
        stringFormat = Preferences().LatLongStringFormat;
        directionFormat = Preferences().LatLongDirectionFormat;
    }
    const char separator = ProgramDecimalSeparator();
    // Globe units are integers; dividing by GUPerDegree gives degrees as doubles.
    const double latitude = static_cast<double>(point.Latitude) / GUPerDegree;
    const double longitude = static_cast<double>(point.Longitude) / GUPerDegree;
    emit CoordinatesChanged(
        QString::fromStdString(places::LatitudeToStr(stringFormat, directionFormat, latitude, separator)),
        QString::fromStdString(places::LongitudeToStr(stringFormat, directionFormat, longitude, separator)));
}

void TfrmMap::GlobeObjectClick(QPoint device)
{
    TGPointLL point;
    if (!Globe().Projector().XYToPointLL(device.x(), device.y(), point))
        return;
    TMarkerSymbol* symbol = SymbolAt(point);
    if (!symbol)
        return;
    const TMarkerPlace& place = symbol->Place();
    // Only genealogy places and place markers are reported. In every case with a symbol, the
    // selection is cleared and the map shown again.
    if (std::holds_alternative<const genealogy::TGenPlace*>(place) || std::holds_alternative<const TPlaceMarker*>(place))
        emit PlaceClicked(place);
    Globe().RootLayer()->ClearSelection();
    ShowNewView();
}

void TfrmMap::GlobeZoomBox(const TRect& dragged)
{
    // Width and height are computed in 64 bits, so their product cannot overflow. A 4×4 box (area
    // 16) is ignored as a stray drag, while 5×4 (area 20) zooms.
    const TRect box = NormalizeRect(dragged);
    const std::int64_t width = std::int64_t{box.Right} - box.Left;
    const std::int64_t height = std::int64_t{box.Bottom} - box.Top;
    if (width * height <= kMinZoomBoxArea)
        return;
    const TGMER mer = Globe().ScreenRectToMER(box);
    // A box that yields an empty rectangle on the globe does not zoom.
    if (MERIsEmpty(mer))
        return;
    ZoomGlobeToMER(Globe(), mer);
    ShowNewView();
}

void TfrmMap::GlobeWheel(QPoint device, bool up)
{
    // Each wheel event is one step at the pointer's device position: up scales by 1.1, down by
    // 1/1.1.
    Globe().Projector().ZoomAt({device.x(), device.y()}, up ? kZoomStep : 1 / kZoomStep);
    ShowNewView();
}

// --- hints -------------------------------------------------------------------------------------

void TfrmMap::ShowObjectHint(const std::string& text, const TMarkerPlace& place)
{
    // The symbol's own hint text comes first, then the genealogy place's full name, then the
    // marker's name. A null pointer in the variant leads to hiding the hint.
    if (!text.empty()) {
        ActivateMapHint(QString::fromStdString(text));
    } else if (const auto* genealogyPlace = std::get_if<const genealogy::TGenPlace*>(&place); genealogyPlace && *genealogyPlace) {
        ActivateMapHint(QString::fromStdString((*genealogyPlace)->GetFullName()));
    } else if (const auto* marker = std::get_if<const TPlaceMarker*>(&place); marker && *marker) {
        ActivateMapHint(QString::fromStdString((*marker)->Name));
    } else {
        HideMapHint();
    }
}

void TfrmMap::ActivateMapHint(const QString& text)
{
    if (text.isEmpty()) {
        HideMapHint();
        return;
    }
    // The same text leaves the hint where it is and does not restart the timer, so it hides 2.5
    // seconds after it first appeared, even while the pointer stays on the symbol.
    if (text == hintText_)
        return;
    hintText_ = text;
    hintWindow_->setText(text);
    // The text is wrapped to the frame's width, at least 1. The label gets 2 × margin + 2 extra
    // pixels each way, which is 8 for the margin of 3.
    const QRect bounds = hintWindow_->fontMetrics().boundingRect(QRect(0, 0, std::max(width(), 1), 0),
                                                                 Qt::TextWordWrap, text);
    const QSize size = bounds.size() + QSize(2 * hintWindow_->margin() + 2, 2 * hintWindow_->margin() + 2);
    const QPoint pointer = QCursor::pos();
    // The hint sits above and to the left of the pointer with a 5-pixel gap, clamped at 0. With
    // the pointer at (300, 200) and a size of 120×30, it goes to (175, 165).
    QPoint topLeft(pointer.x() - 5 - size.width(), pointer.y() - 5 - size.height());
    topLeft.setX(std::max(topLeft.x(), 0));
    topLeft.setY(std::max(topLeft.y(), 0));
    hintWindow_->setGeometry(QRect(topLeft, size));
    hintWindow_->show();
    hintTimer_.start();
}

void TfrmMap::HideMapHint()
{
    // Clearing hintText_ lets the same text show again the next time.
    hintTimer_.stop();
    hintWindow_->hide();
    hintText_.clear();
}

}  // namespace orvane::atlas
