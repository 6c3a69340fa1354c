#pragma once

// TfrmMap: the map of the main window. It holds the globe on which the base map and the atlas's
// marker sets are drawn, installs the program's renderer and label renderer, keeps the atlas
// options and applies them, and handles the mouse: a zoom box with the right button (the globe's
// own box, zoomed to when it covers more than 16 square pixels), zooming with the wheel at the
// pointer, turning the globe with the left button, hints over marker symbols and their labels,
// clicks on them and the pointer's coordinates. After each render it draws the scale legend and
// the cross of a located place. It renders the view into other canvases for the Publisher, and
// writes and reads the atlas member Globe.xml; a view read before the map got its final size is
// set again once it has it.
//
// The main window connects: CoordinatesChanged (status panels 1 and 2), PlaceClicked (the
// Family Explorer's page of a place), AtlasOptionsRequested (the atlas options dialog, which
// edits Options() and calls ApplyOptions() on OK).

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "atlas/core/map/globe_settings.h"
#include "atlas/core/markers/marker_place.h"
#include "atlas/core/options/atlas_options.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/qt/globe_widget.h"

class QPainter;

namespace orvane::engine {
class TGLayer;
class TGSpatialDatabase;
}  // namespace orvane::engine

namespace orvane::atlas {

class TOVMapItemList;
class TMarkerSymbol;

// The globe's window with the frame's own handling of the mouse: the right button draws the
// globe's zoom box (its rectangle is handed on when the button is let go), the left button turns
// the globe or clicks, the wheel zooms.
class TMapGlobeWidget : public engine::TGGlobeWidget {
    Q_OBJECT

public:
    using TGGlobeWidget::TGGlobeWidget;

signals:
    void MouseMovedTo(QPoint device);
    void MouseLeft();
    void LeftClicked(QPoint device);
    // The zoom box as dragged (not normalised), in device pixels.
    void ZoomBoxFinished(const engine::TRect& box);
    void WheelTurned(QPoint device, bool up);
    // Before and after the window gets its size, or a new one.
    void Resizing();
    void Resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint Device(const QPointF& logical) const;

    QPoint leftPress_;
    bool leftDown_ = false;
};

class TfrmMap : public QWidget {
    Q_OBJECT

public:
    // A frame on the process's base map and default options (those of modGlobals() when it
    // exists); `database` and `defaultOptions` may be given instead, and either may be null.
    explicit TfrmMap(QWidget* parent = nullptr);
    TfrmMap(engine::TGSpatialDatabase* database, const TAtlasOptions* defaultOptions, QWidget* parent = nullptr);
    ~TfrmMap() override;

    engine::TGGlobe& Globe() { return globeWidget_->Globe(); }
    TMapGlobeWidget& GlobeWidget() { return *globeWidget_; }
    TAtlasOptions& Options() { return options_; }
    // The root layer's children "CountriesSimple", "StatesSimple" and "CountiesSimple"; null
    // when missing.
    engine::TGLayer* CountriesLayer();
    engine::TGLayer* StatesLayer();
    engine::TGLayer* CountiesLayer();
    // The marker sets whose symbols give hints and clicks (not owned; null for none).
    void SetMapItemList(TOVMapItemList* list) { mapItems_ = list; }
    bool Rendering() const { return rendering_; }
    // (0, 0) when no place is located.
    const engine::TGPointLL& LocatedPoint() const { return locatedPoint_; }
    QString HintText() const { return hintText_; }
    QLabel& HintWindow() { return *hintWindow_; }

    // The default options copied and applied, the world fitted at 90 %, centred and tilted by
    // 23.5 degrees.
    void ResetView();
    // The map is drawn again with what it shows now (a change of its content): a render under
    // way, begun with what it showed before, is not finished.
    void Redraw();
    void ZoomIn();
    void ZoomOut();
    void ShowAtlasOptions() { emit AtlasOptionsRequested(); }
    // Applies Options() to the globe (after the options dialog's OK).
    void ApplyOptions();
    void LocatePlace(double latitude, double longitude);
    void ClearLocation();

    // Draws the current view into the canvas rectangle (0, 0, width, height) at the print scale,
    // with the scale legend and without the located place's cross.
    void RenderTo(QPainter& canvas, int width, int height, float scale);
    QImage RenderToImage(int width, int height, float scale, int dpi = 96);

    // Globe.xml; errors are shown in an error box and give false.
    bool SaveGlobeSettings(const std::filesystem::path& fileName);
    bool LoadGlobeSettings(const std::filesystem::path& fileName);
    // The same in memory, for the atlas document: the bytes of Globe.xml (throws EAppXMLError),
    // and applying what one holds.
    std::string GlobeSettingsBytes();
    void ApplyGlobeSettings(const TGlobeSettings& settings);

    void ShowObjectHint(const std::string& text, const TMarkerPlace& place);
    void ActivateMapHint(const QString& text);
    void HideMapHint();
    void HintTimerTimer() { HideMapHint(); }

signals:
    // Status panels 1 and 2: the pointer's latitude and longitude, both empty off the globe.
    void CoordinatesChanged(const QString& latitude, const QString& longitude);
    // A click on a marker symbol of a genealogy place or a place marker.
    void PlaceClicked(const orvane::atlas::TMarkerPlace& place);
    void AtlasOptionsRequested();

private:
    void SetUpGlobe();
    engine::TGLayer* RootChild(std::string_view name);
    // The marker symbol whose shown label or symbol lies under the point (labels first).
    TMarkerSymbol* SymbolAt(const engine::TGPointLL& point);
    // Around a resize of the globe's window: a view read from Globe.xml that nothing changed
    // since is set again at the new size, instead of being rescaled to it.
    void GlobeResizing();
    void GlobeResized();
    // After a change of the view: the render under way is finished, and the next draws the view.
    void ShowNewView();
    void GlobeBeforeRender();
    void GlobeRender();
    void GlobeZoomed();
    void GlobePanned();
    void GlobeMouseMove(QPoint device);
    void GlobeObjectClick(QPoint device);
    void GlobeZoomBox(const engine::TRect& box);
    void GlobeWheel(QPoint device, bool up);
    void DrawLocatedCross();

    TMapGlobeWidget* globeWidget_;
    engine::TGSpatialDatabase* database_;
    const TAtlasOptions* defaultOptions_;
    TAtlasOptions options_;
    TOVMapItemList* mapItems_ = nullptr;
    bool rendering_ = false;
    bool panning_ = false;
    engine::TGPointLL locatedPoint_{};
    // The located place as the render under way began.
    engine::TGPointLL crossOfRender_{};
    // Globe.xml's view as read, and the view it gave, while nothing else changed the view: the
    // window may get its size (or a maximised one) only after an atlas opened.
    std::optional<TGlobeView> loadedView_;
    engine::TGProjectorViewKey viewAfterLoad_{};
    bool loadedViewUntouched_ = false;
    QLabel* hintWindow_;
    QTimer hintTimer_;
    QString hintText_;
};

}  // namespace orvane::atlas
