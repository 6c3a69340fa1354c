#pragma once

// TdtpGroupShape: shapes that move and size as one. The children's boxes are relative to the
// group's top-left corner; a group fitted to its children spans exactly their boxes.

#include "publisher/core/dtp_shape.h"

namespace orvane::publisher {

class TdtpGroupShape : public TdtpShape {
public:
    static constexpr std::string_view kClassName = "TdtpGroupShape";
    TdtpGroupShape() : shapes_(nullptr, this) {}
    std::string_view ClassName() const override { return kClassName; }

    TdtpShapeList& Shapes() { return shapes_; }
    const TdtpShapeList& Shapes() const { return shapes_; }

    // Moves the box onto the union of the children's boxes (keeping where they are on the page)
    // and the children to match. A group without children keeps its box.
    void FitToChildren();

    // Scales the children with the box.
    void ResizeTo(const TdtpRect& bounds) override;
    // A position on any child.
    bool HitTest(TdtpPoint pagePosition, double tolerance) const override;

private:
    TdtpShapeList shapes_;
};

}  // namespace orvane::publisher
