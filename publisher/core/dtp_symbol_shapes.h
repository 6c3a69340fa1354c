#pragma once

// The triangle and diamond symbols of published legends. They behave as the rectangle does and
// differ only in their outlines.

#include "publisher/core/dtp_polygon_shape.h"

namespace orvane::publisher {

// (W / 2, 0), (W, H), (0, H).
class TdtpTriangleShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpTriangleShape";
    TdtpTriangleShape() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }

protected:
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;
};

// (W / 2, 0), (W, H / 2), (W / 2, H), (0, H / 2).
class TdtpDiamondShape : public TdtpPolygonShape {
public:
    static constexpr std::string_view kClassName = "TdtpDiamondShape";
    TdtpDiamondShape() { Rebuild(); }
    std::string_view ClassName() const override { return kClassName; }

protected:
    void BuildOutline(std::vector<TdtpPoint>& outline) const override;
};

}  // namespace orvane::publisher
