/*
 * The presenter's stored settings are type, unit, size, cap, symbol index, image name, override
 * column, pen, brush and font, all carried by LoadEnvironment and SaveEnvironment. Its working
 * state, filled and cleared by drawing, is the hit radius, current symbol, loaded image, layer and
 * preview renderer.
 */
#pragma once

// TGPointPresenter: draws a symbol at a point object's centroid, or at every vertex of a poly
// object: a font character, an image, a dot, or one of seven outline shapes, sized in any unit.

#include <cstdint>
#include <string>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/presenters/presenter.h"
#include "engine/core/render/bitmap.h"

namespace orvane::engine {

// The saved "Type" attribute is this enum's number, so the order of the values is part of the
// stored form.
enum TGPointPresenterType : std::uint8_t {
    ppNone,
    ppFontSymbol,
    ppImage,
    ppDot,
    ppCircle,
    ppSquare,
    ppDiamond,
    ppTriangleUp,
    ppTriangleDown,
    ppTriangleLeft,
    ppTriangleRight,
};

class TGPointPresenter : public TGPresenter {
public:
    static constexpr const char* kClassName = "TGPointPresenter";

    explicit TGPointPresenter(TGGlobeContext* globe);

    std::string_view ClassName() const override { return kClassName; }
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    void AdjustHitRadius(std::int32_t& radius) override;
    void BeginLayerRender(TGLayer& layer) override;
    void EndLayerRender(TGLayer& layer) override;
    bool HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t tolerance) override;
    bool IsEqual(const TGPresenter& other) const override;
    void PaintPreview(TGRenderer& renderer, const TRect& rect) override;
    void RenderObject(IGMapPoint& object, TGRenderStateSet state) override;
    // One symbol of `size` pixels centred on (x, y).
    virtual void RenderSymbol(std::int32_t x, std::int32_t y, std::int32_t size, TGRenderStateSet state);

    TGPen& PointPen() { return pointPen_; }
    TGBrush& PointBrush() { return pointBrush_; }
    TGFont& PointFont() { return pointFont_; }
    const TGPen& PointPen() const { return pointPen_; }
    const TGBrush& PointBrush() const { return pointBrush_; }
    const TGFont& PointFont() const { return pointFont_; }
    std::int16_t SymbolIndex() const { return symbolIndex_; }
    void SetSymbolIndex(std::int16_t value) { symbolIndex_ = value; }
    // The code chosen for the object being drawn, or -1 between objects.
    std::int32_t CurrentSymbol() const { return currentSymbol_; }
    TGPointPresenterType PointType() const { return pointType_; }
    void SetPointType(TGPointPresenterType value) { pointType_ = value; }
    TGUnitTypes PointUnit() const { return pointUnit_; }
    void SetPointUnit(TGUnitTypes value);
    std::int32_t PointSize() const { return pointSize_; }
    void SetPointSize(std::int32_t value);
    // In pixels at kScreenDPI; 0 means no cap on the symbol or the hit radius.
    std::int32_t MaxPointSize() const { return maxPointSize_; }
    void SetMaxPointSize(std::int32_t value) { maxPointSize_ = value; }
    const std::string& ImageName() const { return imageName_; }
    void SetImageName(const std::string& name);
    // Loaded on first use, through the layer being drawn or the globe; empty when not found.
    const TGBitmap& Image();
    // A negative value means no column; SymbolIndex is used for every object.
    std::int32_t OverrideColumn() const { return overrideColumn_; }
    void SetOverrideColumn(std::int32_t value) { overrideColumn_ = value; }
    // Half the symbol size in globe units, set by BeginLayerRender and read by HitTest and
    // AdjustHitRadius.
    std::int32_t HitRadius() const { return hitRadius_; }

private:
    std::int32_t SymbolPixels() const;
    void DrawCharacter(TGRenderer& renderer, std::int32_t x, std::int32_t y, std::int32_t half);
    void DrawImage(TGRenderer& renderer, std::int32_t x, std::int32_t y, std::int32_t half);

    TGPen pointPen_;
    TGBrush pointBrush_;
    TGFont pointFont_;
    TGFont drawFont_;
    std::int16_t symbolIndex_ = 0;
    std::int32_t currentSymbol_ = -1;
    TGPointPresenterType pointType_ = ppCircle;
    TGUnitTypes pointUnit_ = guPixel;
    std::int32_t pointSize_ = 6;
    std::int32_t maxPointSize_ = 0;
    TGBitmap image_;
    // Set after one load attempt, so a missing image is not looked for again until SetImageName.
    bool imageTried_ = false;
    std::string imageName_;
    std::int32_t overrideColumn_ = -1;
    std::int32_t hitRadius_ = 0;
    // Not owned; non-null only between BeginLayerRender and EndLayerRender.
    TGLayer* layer_ = nullptr;
    // Not owned; non-null only during PaintPreview.
    TGRenderer* previewRenderer_ = nullptr;
};

}  // namespace orvane::engine
