#pragma once

// TGFeatureContent: a plain list of shapes a globe draws as its content: filled polygons (with
// holes), polylines and titled symbols, each with its own pen and brush. Tools, fixtures and
// benchmarks use it to put known shapes on a map without an object source.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

struct TGFeature {
    enum class Kind : std::uint8_t { Polygon, Polyline, Symbol };
    std::uint32_t Id = 0;
    Kind FeatureKind = Kind::Polygon;
    // Polygons: the outer ring and its holes; polylines: one chain; symbols: one point.
    std::vector<TGPointLLList> Chains;
    TGPen Pen;
    TGBrush Brush;
    // Symbols: the circle's diameter in pixels and the title below it (lines split at LF).
    std::int32_t SymbolSize = 0;
    std::string Title;
};

class TGFeatureContent : public IGGlobeContent {
public:
    std::vector<TGFeature>& Features() { return features_; }
    const std::vector<TGFeature>& Features() const { return features_; }
    void SetTitlesShown(bool shown) { titlesShown_ = shown; }
    TGFont& TitleFont() { return titleFont_; }

    void Render(TGGlobe& globe, const TGMER& visible) override;
    void RenderTitles(TGGlobe& globe) override;
    // The symbol whose circle holds the point (the last drawn wins).
    std::optional<std::uint32_t> ObjectAt(TGGlobe& globe, TPoint point) override;

private:
    struct PlacedTitle {
        TPoint Anchor;
        std::size_t Feature;
    };
    std::vector<TGFeature> features_;
    std::vector<PlacedTitle> titles_;
    bool titlesShown_ = true;
    TGFont titleFont_;
};

}  // namespace orvane::engine
