/*
 * Draws a fixed list of features onto a globe and answers hit tests on its symbols. Render draws
 * each feature with its own pen and brush and records in titles_ where each titled symbol landed;
 * RenderTitles draws from that record, so it shows the titles of the latest Render and belongs
 * after it. ObjectAt projects the symbols afresh instead of reading titles_.
 */
#include "engine/core/globe/feature_content.h"

namespace orvane::engine {

void TGFeatureContent::Render(TGGlobe& globe, const TGMER& /*visible*/)
{
    TGRenderer& renderer = globe.Renderer();
    TGGlobeDrawing& drawing = globe.Drawing();
    titles_.clear();
    for (std::size_t i = 0; i < features_.size(); ++i) {
        const TGFeature& feature = features_[i];
        renderer.SetPen(&feature.Pen);
        switch (feature.FeatureKind) {
        case TGFeature::Kind::Polygon:
            renderer.SetBrush(&feature.Brush);
            drawing.RenderChains(feature.Chains, TGRenderStateSet{rsClosed});
            break;
        case TGFeature::Kind::Polyline:
            drawing.RenderChains(feature.Chains, TGRenderStateSet{});
            break;
        case TGFeature::Kind::Symbol: {
            if (feature.Chains.empty() || feature.Chains.front().empty())
                break;
            TPoint screen;
            if (!globe.Projector().PointLLToXY(feature.Chains.front().front(), screen))
                break;
            renderer.SetBrush(&feature.Brush);
            // SymbolSize is the diameter: 9 gives a half of 4 and an 8-pixel box; below 2 no
            // circle is drawn, yet the title is still placed.
            const std::int32_t half = globe.UnitsToPixels(feature.SymbolSize, guPixel) / 2;
            if (half > 0)
                renderer.Ellipse({screen.X - half, screen.Y - half, screen.X + half, screen.Y + half});
            if (!feature.Title.empty())
                titles_.push_back({screen, i});
            break;
        }
        }
    }
}

void TGFeatureContent::RenderTitles(TGGlobe& globe)
{
    if (!titlesShown_)
        return;
    TGRenderer& renderer = globe.Renderer();
    renderer.SetFont(&titleFont_);
    for (const PlacedTitle& title : titles_) {
        const TGFeature& feature = features_[title.Feature];
        // Half the symbol plus two pixels, so a symbol of 10 puts its title 7 pixels from the
        // anchor.
        const std::int32_t offset = globe.UnitsToPixels(feature.SymbolSize, guPixel) / 2 + 2;
        renderer.TitleOut(title.Anchor.X, title.Anchor.Y, feature.Title, taBottom, offset);
    }
}

std::optional<std::uint32_t> TGFeatureContent::ObjectAt(TGGlobe& globe, TPoint point)
{
    std::optional<std::uint32_t> found;
    for (const TGFeature& feature : features_) {
        if (feature.FeatureKind != TGFeature::Kind::Symbol || feature.Chains.empty() || feature.Chains.front().empty())
            continue;
        TPoint screen;
        if (!globe.Projector().PointLLToXY(feature.Chains.front().front(), screen))
            continue;
        // At least a 2-pixel radius so a symbol with no size can still be hit; comparing squared
        // distances avoids a square root.
        const std::int64_t half = std::max(globe.UnitsToPixels(feature.SymbolSize, guPixel) / 2, 2);
        const std::int64_t dx = std::int64_t{point.X} - screen.X;
        const std::int64_t dy = std::int64_t{point.Y} - screen.Y;
        if (dx * dx + dy * dy <= half * half)
            found = feature.Id;
    }
    return found;
}

}  // namespace orvane::engine
