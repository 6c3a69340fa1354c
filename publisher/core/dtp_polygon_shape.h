#pragma once

// Shapes drawn from an outline polygon: the polygon base with fill and outline, and the
// component's rectangle, ellipse, rounded rectangle and line. The outline is kept in the shape's
// own millimetres (origin at its top-left corner) and rebuilt after every change.

#include <vector>

#include "publisher/core/dtp_shape.h"

namespace orvane::publisher {

class TdtpPolygonShape : public TdtpShape {
public:
    bool FillUsed() const { return fillUsed_; }
    TColor FillColor() const { return fillColor_; }
    TColor OutlineColor() const { return outlineColor_; }
    double OutlineWidth() const { return outlineWidth_; }  // mm; 0 draws the thinnest line
    void SetFillUsed(bool value);
    void SetFillColor(TColor value);
    void SetOutlineColor(TColor value);
    void SetOutlineWidth(double value);

    // The outline in the shape's own millimetres.
    const std::vector<TdtpPoint>& Outline() const { return outline_; }
    // Closed outlines are filled; an open one is a polyline.
    virtual bool ClosedOutline() const { return true; }

    bool AcceptsEffects() const override { return true; }
    bool HitTest(TdtpPoint pagePosition, double tolerance) const override;

protected:
    TdtpPolygonShape() = default;
    void CollectProperties(std::vector<const TdtpProperty*>& properties) const override;
    void Rebuild() override;
    virtual void BuildOutline(std::vector<TdtpPoint>& outline) const = 0;

private:
    bool fillUsed_ = true;
    TColor fillColor_ = engine::clWhite;
    TColor outlineColor_ = engine::clBlack;
    double outlineWidth_ = 0.25;
    std::vector<TdtpPoint> outline_;
};

class TdtpRectangleShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpRectangleShape";
    TdtpRectangleShape() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }

protected:
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;
};

class TdtpEllipseShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpEllipseShape";
    TdtpEllipseShape() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }
    unsigned Capabilities() const override { return kEllipseCapabilities; }

protected:
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;
};

// Quarter arcs of the rounded corners: the number of segments n for a = max(rx, ry) x s x pi / 2
// (1 up to 0.5, 2 below 3, 3 below 7, Ceil(a / 5) below 100, Ceil(a / 10) from there), and the
// n + 1 unit points from (1, 0) to (0, 1), held as 32-bit floats.
int QuarterArcSegments(double a);
struct TdtpUnitPoint {
    float Cos;
    float Sin;
};
std::vector<TdtpUnitPoint> QuarterArcUnitPoints(int segments);
// Appends the points of one rounded corner: offsets x_i = rx (1 - cos_i) and y_i = ry (1 - sin_i)
// from `corner`, each multiplied by its sign (which picks the corner), for i = 0 .. n when
// `forward`, else n .. 0.
void AppendQuarterArc(std::vector<TdtpPoint>& outline, const std::vector<TdtpUnitPoint>& unit, double rx, double ry,
                      TdtpPoint corner, double signX, double signY, bool forward);

class TdtpRoundRectShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpRoundRectShape";
    // The largest curve resolution factor read or set; it keeps the corners' point count small.
    static constexpr double kMaxCurveResolution = 10;

    TdtpRoundRectShape() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }

    double RadiusX() const { return radiusX_; }
    double RadiusY() const { return radiusY_; }
    bool RadiusInPercent() const { return radiusInPercent_; }
    double CurveResolution() const { return curveResolution_; }
    void SetRadiusX(double value);
    void SetRadiusY(double value);
    void SetRadiusInPercent(bool value);
    void SetCurveResolution(double value);

    // The corner radii in mm: percentages of W and H when the flag is set, each at most half the
    // side.
    double CornerRadiusX() const;
    double CornerRadiusY() const;
    // The corners' quarter-arc segment count for the current size.
    int CornerSegments() const;

protected:
    void CollectProperties(std::vector<const TdtpProperty*>& properties) const override;
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;

private:
    double radiusX_ = 5;
    double radiusY_ = 5;
    bool radiusInPercent_ = false;
    double curveResolution_ = 0;  // 0 counts as 1
};

// A straight line across its box, from the top-left to the bottom-right corner, or from the
// bottom-left to the top-right one when `Rising`. It counts as an unfilled polygon: the outline
// colour colours it.
class TdtpLineShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpLineShape";
    TdtpLineShape();
    std::string_view ClassName() const override { return kClassName; }

    bool Rising() const { return rising_; }
    void SetRising(bool value);
    bool ClosedOutline() const override { return false; }

    // The two ends, start and end handles.
    std::vector<TdtpHandle> CreateHandles() const override;
    void MoveHandle(int index, TdtpPoint pagePosition) override;
    // The line runs from where the drag started to where it ended.
    void InsertRectFinished(const TdtpEdges& rect) override;

protected:
    void CollectProperties(std::vector<const TdtpProperty*>& properties) const override;
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;

private:
    void SetEnds(TdtpPoint start, TdtpPoint end);

    bool rising_ = false;
};

}  // namespace orvane::publisher
