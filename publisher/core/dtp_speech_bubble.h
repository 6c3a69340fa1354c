#pragma once

// TdtpSpeechBubble: a rounded rectangle with a pointed tail whose tip is a movable anchor, given
// relative to the box's top-left corner and allowed anywhere, inside or outside the box.

#include "publisher/core/dtp_polygon_shape.h"

namespace orvane::publisher {

// Where the tail leaves the box: the edge (0 top, 1 right, 2 bottom, 3 left, each walked
// clockwise) and the fraction t along it.
struct TdtpTailCrossing {
    int Edge = 0;
    double T = 0;
};

class TdtpSpeechBubble : public TdtpRoundRectShape {
public:
    static constexpr std::string_view kClassName = "TdtpSpeechBubble";
    // Half the width of the tail's base, as a fraction of the edge it leaves.
    static constexpr double kTailHalfBase = 0.07;

    TdtpSpeechBubble() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }

    double AnchorX() const { return anchorX_; }
    double AnchorY() const { return anchorY_; }
    // An equal value does nothing; otherwise one undo entry with the old value, and the outline
    // is rebuilt.
    void SetAnchorX(double value);
    void SetAnchorY(double value);

    // The first box edge that the segment from the anchor to the box's centre crosses (with
    // 0 <= t < 1 along the edge and 0 <= u < 1 along the segment; parallel edges never count),
    // or nothing when the anchor lies inside the box and the bubble has no tail.
    std::optional<TdtpTailCrossing> TailCrossing() const;

    // The inherited handles and then the anchor handle (kind hkAnchor).
    std::vector<TdtpHandle> CreateHandles() const override;
    int AnchorHandle() const { return static_cast<int>(TdtpShape::CreateHandles().size()); }
    // Moving the anchor handle sets both coordinates in one undo step.
    void MoveHandle(int index, TdtpPoint pagePosition) override;
    // AnchorX := (Right - Left) x 0.75; AnchorY := Bottom - Top + 10 when Top < Bottom, else -10;
    // then the box as for any shape.
    void InsertRectFinished(const TdtpEdges& rect) override;

protected:
    void CollectProperties(std::vector<const TdtpProperty*>& properties) const override;
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;

private:
    double anchorX_ = 0;
    double anchorY_ = 0;
};

}  // namespace orvane::publisher
