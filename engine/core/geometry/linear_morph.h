#pragma once

// TGLinearMorph: places an image by an offset (globe units) and a scale (globe units per image
// pixel) per axis.

#include <cstdint>

#include "engine/core/geometry/morph.h"

namespace orvane::engine {

class TGLinearMorph : public TGMorph {
public:
    std::string_view ClassName() const override { return "TGLinearMorph"; }

    // Through the XML form (root "Morph"), so that any warp can be copied into any other.
    void Assign(const TGMorph& source) override;
    // OffsetX, OffsetY as int32, ScaleX, ScaleY as doubles.
    void SaveToStream(TGStream& stream) const override;
    void LoadFromStream(TGStream& stream) override;
    // "OffsetX", "OffsetY" (default 0), "ScaleX", "ScaleY" (default 1).
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    // The linear inverse; a scale of 0 maps to 0, and results beyond int32 saturate.
    TPoint WorldToImage(const TGPointLL& point) const override;
    // Offset plus the rounded scaled position, saturating at the int32 range; height 0.
    TGPointLL ImageToWorld(double x, double y) const override;

    std::int32_t OffsetX() const { return offsetX_; }
    std::int32_t OffsetY() const { return offsetY_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    virtual void SetOffsets(std::int32_t x, std::int32_t y);
    // A scale that is not finite is taken as 1.
    virtual void SetScales(double x, double y);
    void SetOffsetX(std::int32_t x) { SetOffsets(x, offsetY_); }
    void SetOffsetY(std::int32_t y) { SetOffsets(offsetX_, y); }
    void SetScaleX(double x) { SetScales(x, scaleY_); }
    void SetScaleY(double y) { SetScales(scaleX_, y); }

protected:
    void storeOffsets(std::int32_t x, std::int32_t y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }

private:
    std::int32_t offsetY_ = 0;
    std::int32_t offsetX_ = 0;
    double scaleY_ = 1.0;
    double scaleX_ = 1.0;
};

}  // namespace orvane::engine
