#pragma once

// TGGlobeViewState: what part of the world a globe control shows, and how. It owns the globe's
// projector (projection, scale, origin, centre and rotation), the view extent the zooms set, the
// control's client size with the last size that was not empty, and the visible area last worked
// out for a screen rectangle. While a render draws into another target, the view it works on is
// that target's projector (not owned).
//
// It changes the view only. The renderer's size and DPI come from the projector's host (the
// globe), which the projector tells of every change; what a change fires (events, scroll bars,
// a redraw) the globe decides.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/screen_point.h"
#include "engine/core/geometry/units.h"
#include "engine/core/view/projector.h"

namespace orvane::engine {

class TGGlobeViewState {
public:
    // Makes the globe's projector on a spherical projection for `host`, which must outlive this
    // object and answer the renderer's size already.
    explicit TGGlobeViewState(TGProjectorHost& host);
    ~TGGlobeViewState();
    TGGlobeViewState(const TGGlobeViewState&) = delete;
    TGGlobeViewState& operator=(const TGGlobeViewState&) = delete;

    // The projector of the render under way: the target's while a render into another target
    // runs, the globe's own otherwise.
    TGProjector& Projector() { return target_ ? *target_ : *projector_; }
    const TGProjector& Projector() const { return target_ ? *target_ : *projector_; }
    // The globe's own projector, whatever render runs.
    TGProjector& OwnProjector() { return *projector_; }
    const TGProjector& OwnProjector() const { return *projector_; }
    // The projector a render into another target draws with; null gives the own one back.
    void SetTargetProjector(TGProjector* projector) { target_ = projector; }
    bool DrawsIntoTarget() const { return target_ != nullptr; }

    const TGMER& ViewExtent() const { return viewExtent_; }
    void SetViewExtent(const TGMER& extent) { viewExtent_ = extent; }

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // Stores a new client size (negative sizes count as 0); the view does not follow yet.
    // Answers false, storing nothing, when the size is the one stored.
    bool SetClientSize(int width, int height);
    // The view follows the client size stored last, once the renderer has that size: the first
    // size (or a view that fits the world) centres the origin; a later one scales the view with
    // the diagonal so that the same part of the world stays in view, unless `constantScale`.
    // Nothing for an empty size: the view is kept for when the control grows back.
    void FollowClientSize(bool constantScale);
    // After an environment saved at another size was loaded: the view scales from that size to
    // the client size with the diagonal. Nothing for an empty saved or client size.
    void RescaleFromSavedSize(int savedWidth, int savedHeight);

    // Fits the view into a target size (the projector of the render under way is changed).
    // `constantScale` keeps the scale, `fixedOrigin` the origin's place. False, changing
    // nothing, for an empty size.
    bool ScaleView(int width, int height, bool constantScale, bool fixedOrigin);
    // The globe rectangle seen through a screen rectangle; empty when ten or fewer samples hit
    // the map. The last answer is kept until the view or the rectangle changes.
    TGMER ScreenRectToMER(const TRect& rect) const;

    // Fits the whole world into the renderer, centred. Nothing for an empty renderer or a world
    // without extent.
    void FitWorld();
    // Zooms to a rectangle in unscaled screen units. False when nothing was zoomed to: an empty
    // rectangle fits the world instead, and a view without a scale is left alone. A zoom the
    // projector refuses is logged and leaves the view as it was (still true).
    bool ZoomToMER(const TGMER& mer);
    void CenterOnLL(std::int32_t longitude, std::int32_t latitude);
    // Moves the origin by globe units at the current scale; false, moving nothing, for (0, 0).
    bool PanBy(std::int32_t dx, std::int32_t dy);

    // Units to globe units (pixels at the current scale; 0 without a scale) and to device pixels.
    std::int32_t UnitsToGlobeUnits(TGUnitTypes units, std::int32_t value) const;
    std::int32_t UnitsToPixels(std::int32_t value, TGUnitTypes units) const;

private:
    // ScreenRectToMER worked out afresh: samples the rectangle and searches the map's edge.
    TGMER SampleScreenRect(const TRect& rect) const;
    // Scales the view about the screen's corner by `factor`, origin and all.
    void ScaleBy(double factor);

    TGProjectorHost& host_;
    std::unique_ptr<TGProjector> projector_;
    TGProjector* target_ = nullptr;
    TGMER viewExtent_{};
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    // The last size that was not empty: a control that grows back from nothing keeps its view.
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    // ScreenRectToMER's last answer: thousands of inverse projections, the same for every frame
    // of an unchanged view.
    struct VisibleAreaAnswer {
        bool Known = false;
        TGProjectorViewKey View;
        TRect Rect{};
        TGMER Area{};
    };
    mutable VisibleAreaAnswer lastVisibleArea_;
};

}  // namespace orvane::engine
