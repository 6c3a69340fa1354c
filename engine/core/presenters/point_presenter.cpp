/*
 * RenderObject prepares the renderer for the symbol type and calls RenderSymbol at each visible
 * vertex of a poly object, or else at the centroid. RenderSymbol then dispatches to the character,
 * image or shape drawers. BeginLayerRender records the layer and a hit radius in globe units;
 * EndLayerRender clears the layer, so Image loads through the globe outside a layer render.
 * currentSymbol_ carries one object's character code from RenderObject to DrawCharacter and is
 * reset after each object.
 */
#include "engine/core/presenters/point_presenter.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/base/number_text.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/presenters/point_symbol_font.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

constexpr std::int32_t kDefaultType = ppCircle;

std::int32_t GlobeUnitsOf(const TGProjector& projector, TGUnitTypes units, std::int32_t value)
{
    if (units != guPixel)
        return UnitsToGU(units, value);
    const double scale = projector.ScaleFactor();
    return scale > 0 ? RoundToInt32(value / static_cast<long double>(scale)) : 0;
}

// Decimal only, and strtol must consume the whole text, though it accepts leading blanks and a
// sign. Values outside 0..0x10FFFF give nothing. Examples: "65" gives 65, while "65a" and "-1"
// give nothing.
std::optional<std::int32_t> ParseCode(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || value < 0 || value > 0x10FFFF)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

TGPointPresenter::TGPointPresenter(TGGlobeContext* globe) : TGPresenter(globe, "Point Presenter")
{
    // DrawCharacter redirects this face name to kSymbolFallbackFont with mapped codes.
    pointFont_.SetName("WingDings");
}

// The unit is copied into the font only for font symbols. RenderObject copies unit and size again
// before drawing, so the other types lose nothing.
void TGPointPresenter::SetPointUnit(TGUnitTypes value)
{
    if (value == pointUnit_)
        return;
    pointUnit_ = value;
    if (pointType_ == ppFontSymbol)
        pointFont_.SetSizeUnit(value);
}

void TGPointPresenter::SetPointSize(std::int32_t value)
{
    if (value == pointSize_)
        return;
    pointSize_ = value;
    if (pointType_ == ppFontSymbol)
        pointFont_.SetSize(value);
}

// A new name drops the bitmap loaded for the old one and allows one fresh load attempt.
void TGPointPresenter::SetImageName(const std::string& name)
{
    imageName_ = name;
    image_.Clear();
    imageTried_ = false;
}

const TGBitmap& TGPointPresenter::Image()
{
    if (image_.Empty() && !imageTried_ && !imageName_.empty()) {
        // One attempt per name: a missing file is not looked for on every symbol.
        imageTried_ = true;
        std::string name = imageName_;
        // During a layer render the image is looked up through that layer, otherwise through the
        // globe context. With neither, it stays empty but still counts as tried.
        if (layer_) {
            TGGlobeContext::LoadLayerImage(*layer_, image_, name);
        } else if (TGGlobeContext* context = Context()) {
            context->LoadImage(image_, name);
        }
    }
    return image_;
}

void TGPointPresenter::LoadEnvironment(const TGXML_Element* element)
{
    TGPresenter::LoadEnvironment(element);
    if (!element)
        return;
    const std::int32_t type = element->GetIntegerAttribute("Type", kDefaultType);
    // A stored type outside ppNone..ppTriangleRight becomes ppCircle rather than an out-of-range
    // enum.
    pointType_ = type >= ppNone && type <= ppTriangleRight ? static_cast<TGPointPresenterType>(type) : ppCircle;
    pointUnit_ = StrToUnits(element->GetAttribute("Unit", UnitsToStr(guPixel)));
    pointSize_ = element->GetIntegerAttribute("Size", 6);
    maxPointSize_ = element->GetIntegerAttribute("MaxSize", 0);
    // The cast keeps the low 16 bits: a stored 70000 becomes 4464.
    symbolIndex_ = static_cast<std::int16_t>(element->GetIntegerAttribute("SymbolIndex", 0));
    // Through SetImageName, so any image loaded for the previous name is dropped too.
    SetImageName(element->GetAttribute("ImageName"));
    overrideColumn_ = element->GetIntegerAttribute("OverrideCol", -1);
    pointPen_.LoadEnvironment(element->FindElement("Pen"));
    pointBrush_.LoadEnvironment(element->FindElement("Brush"));
    pointFont_.LoadEnvironment(element->FindElement("Font"));
}

void TGPointPresenter::SaveEnvironment(TGXML_Element& element) const
{
    TGPresenter::SaveEnvironment(element);
    element.SetIntegerAttribute("Type", pointType_, kDefaultType);
    element.SetAttribute("Unit", UnitsToStr(pointUnit_), UnitsToStr(guPixel));
    element.SetIntegerAttribute("Size", pointSize_, 6);
    element.SetIntegerAttribute("MaxSize", maxPointSize_, 0);
    element.SetIntegerAttribute("SymbolIndex", symbolIndex_, 0);
    element.SetAttribute("ImageName", imageName_, "");
    element.SetIntegerAttribute("OverrideCol", overrideColumn_, -1);
    pointPen_.SaveEnvironment(element.AddElement("Pen"));
    pointBrush_.SaveEnvironment(element.AddElement("Brush"));
    pointFont_.SaveEnvironment(element.AddElement("Font"));
}

// Only widens the caller's radius to this presenter's; it never narrows it.
void TGPointPresenter::AdjustHitRadius(std::int32_t& radius) { radius = std::max(radius, hitRadius_); }

void TGPointPresenter::BeginLayerRender(TGLayer& layer)
{
    TGPresenter::BeginLayerRender(layer);
    layer_ = &layer;
    TGGlobeContext* context = Context();
    if (!context)
        return;
    const TGProjector& projector = context->Projector();
    // Half of size plus one, in globe units. With size 6 pixels at ScaleFactor 0.5:
    // GlobeUnitsOf(7) = 14, halved to 7.
    hitRadius_ = GlobeUnitsOf(projector, pointUnit_, pointSize_ + 1) / 2;
    // The cap is the whole MaxSize in globe units. For example, MaxSize 4 at 0.5 gives 8, and
    // min(7, 8) keeps 7.
    if (maxPointSize_ > 0 && projector.ScaleFactor() > 0)
        hitRadius_ = std::min(hitRadius_, RoundToInt32(maxPointSize_ / static_cast<long double>(projector.ScaleFactor())));
}

void TGPointPresenter::EndLayerRender(TGLayer& layer)
{
    TGPresenter::EndLayerRender(layer);
    // Later Image loads go through the globe context rather than a layer whose render has ended.
    layer_ = nullptr;
}

bool TGPointPresenter::HitTest(const TGPointLL& point, IGMapPoint& object, std::int32_t /*tolerance*/)
{
    // A square test around the centroid, using hitRadius_ from BeginLayerRender: both the
    // longitude difference (through LongitudeDiff) and the latitude difference must be within it.
    // The tolerance is not used. Widening to 64 bits keeps abs and the subtraction from
    // overflowing.
    const TGPointLL centre = object.GetCentroid();
    return std::abs(static_cast<std::int64_t>(LongitudeDiff(centre.Longitude, point.Longitude))) <= hitRadius_ &&
           std::abs(std::int64_t{point.Latitude} - centre.Latitude) <= hitRadius_;
}

bool TGPointPresenter::IsEqual(const TGPresenter& other) const
{
    // Only a TGPointPresenter or a subclass can match. The loaded bitmap, hit radius and current
    // symbol take no part.
    const auto* point = dynamic_cast<const TGPointPresenter*>(&other);
    return point && TGPresenter::IsEqual(other) && overrideColumn_ == point->overrideColumn_ &&
           pointType_ == point->pointType_ && pointUnit_ == point->pointUnit_ && pointSize_ == point->pointSize_ &&
           symbolIndex_ == point->symbolIndex_ && imageName_ == point->imageName_ &&
           maxPointSize_ == point->maxPointSize_ && pointPen_.Equals(point->pointPen_) &&
           pointBrush_.Equals(point->pointBrush_) && pointFont_.Equals(point->pointFont_);
}

std::int32_t TGPointPresenter::SymbolPixels() const
{
    TGGlobeContext* context = Context();
    if (!context)
        return 0;
    // UnitsToPixels gives the size, then MaxSize caps it, scaled from kScreenDPI to the renderer's
    // DPI. At twice kScreenDPI, a MaxSize of 10 caps at 20.
    std::int32_t size = context->UnitsToPixels(pointSize_, pointUnit_);
    if (maxPointSize_ > 0) {
        const std::int32_t cap = RoundToInt32(static_cast<long double>(context->Renderer().DPI()) * maxPointSize_ / kScreenDPI);
        size = std::min(size, cap);
    }
    return size;
}

void TGPointPresenter::RenderObject(IGMapPoint& object, TGRenderStateSet state)
{
    TGGlobeContext* context = Context();
    TGRenderer* renderer = GetRenderer();
    if (!context || !renderer)
        return;
    FireBeforeRender(object);
    const std::int32_t size = SymbolPixels();
    // The renderer's maximum text height is zeroed for this object's symbols and restored after
    // them.
    const int savedMaxText = renderer->MaxTextHeight();
    renderer->SetMaxTextHeight(0);
    if (pointType_ == ppFontSymbol) {
        currentSymbol_ = -1;
        // The override column's text picks the code per object. Text that ParseCode rejects falls
        // back to SymbolIndex.
        if (overrideColumn_ >= 0)
            currentSymbol_ = ParseCode(object.GetColumnText(overrideColumn_)).value_or(symbolIndex_);
        pointFont_.SetSize(pointSize_);
        pointFont_.SetSizeUnit(pointUnit_);
        renderer->SetAlpha(pointFont_.BkAlphaBlend());
    } else if (pointType_ != ppImage) {
        // Selected objects take the renderer's selection pen and brush and leave the alpha as it
        // is. Others take the presenter's alpha, pen and brush. Images set nothing here.
        if (state.Contains(rsSelected)) {
            renderer->SetBrush(&renderer->SelectedBrush());
            renderer->SetPen(&renderer->SelectedPen());
        } else {
            renderer->SetAlpha(static_cast<std::uint8_t>(EffectiveAlpha()));
            renderer->SetPen(&pointPen_);
            renderer->SetBrush(&pointBrush_);
        }
    }
    const TGProjector& projector = context->Projector();
    bool drawn = false;
    // Each vertex of every chain not hidden that projects onto the screen gets a symbol. If none
    // did, or the object is not a poly, one symbol goes at the centroid.
    if (auto* poly = object.AsMapPoly()) {
        const TGChainStore& chains = poly->GetChains();
        for (std::int32_t c = 0; c < chains.Count(); ++c) {
            const TGPointStore& chain = chains.Chain(c);
            if (chain.Hidden())
                continue;
            for (std::int32_t i = 0; i < chain.Count(); ++i) {
                TPoint screen;
                if (projector.PointLLToXY(chain.GetPoint(i), screen)) {
                    RenderSymbol(screen.X, screen.Y, size, state);
                    drawn = true;
                }
            }
        }
    }
    if (!drawn) {
        TPoint screen;
        if (projector.PointLLToXY(object.GetCentroid(), screen))
            RenderSymbol(screen.X, screen.Y, size, state);
    }
    // Reset so that a later DrawCharacter outside RenderObject, such as a preview, uses
    // SymbolIndex.
    currentSymbol_ = -1;
    renderer->SetMaxTextHeight(savedMaxText);
    FireAfterRender(object);
}

void TGPointPresenter::DrawCharacter(TGRenderer& renderer, std::int32_t x, std::int32_t y, std::int32_t half)
{
    const std::int32_t code = currentSymbol_ < 0 ? symbolIndex_ : currentSymbol_;
    drawFont_.Assign(pointFont_);
    // Other fonts draw the code itself as a code point, with a negative code clamped to 0.
    char32_t character = static_cast<char32_t>(std::max(code, 0));
    // The desktop's symbol fonts are missing here: their symbols come from a font that has them.
    if (IsDesktopSymbolFont(pointFont_.Name())) {
        character = WingDingsToUnicode(code);
        drawFont_.SetName(kSymbolFallbackFont);
    }
    // The character is as tall as the whole symbol, 2 * half, in pixels whatever the presenter's
    // unit. drawFont_ takes these changes, so pointFont_ stays as stored.
    drawFont_.SetSize(2 * half);
    drawFont_.SetSizeUnit(guPixel);
    renderer.SetFont(&drawFont_);
    renderer.TitleOut(x, y, CodePointToUtf8(character), taCenter, 0);
}

void TGPointPresenter::DrawImage(TGRenderer& renderer, std::int32_t x, std::int32_t y, std::int32_t half)
{
    // The reference names the member, so it already sees the bitmap that Image() loads next.
    TGBitmap& image = image_;
    if (Image().Empty())
        return;
    image.SetAlphaBlend(static_cast<std::uint8_t>(EffectiveAlpha()));
    // The bottom-left pixel's colour is drawn as transparent.
    image.SetTransparentColor(image.GetPixel(0, image.Height() - 1));
    const std::int32_t w = image.Width();
    const std::int32_t h = image.Height();
    // Two textured triangles cover the square of side 2 * half, split along its top-right to
    // bottom-left diagonal. The first carries the image's top-left corner, the second its
    // bottom-right.
    renderer.TextureTriangle(MakeTriangle(0, 0, w, 0, 0, h),
                             MakeTriangle(x - half, y - half, x + half, y - half, x - half, y + half), image);
    renderer.TextureTriangle(MakeTriangle(w, h, w, 0, 0, h),
                             MakeTriangle(x + half, y + half, x + half, y - half, x - half, y + half), image);
}

void TGPointPresenter::RenderSymbol(std::int32_t x, std::int32_t y, std::int32_t size, TGRenderStateSet /*state*/)
{
    // previewRenderer_ is set only inside PaintPreview. A size below 2 gives half 0, and nothing
    // is drawn.
    TGRenderer* renderer = previewRenderer_ ? previewRenderer_ : GetRenderer();
    const std::int32_t h = size / 2;
    if (!renderer || h <= 0)
        return;
    // Only the first `count` corners of the array are drawn, as a closed shape.
    auto poly = [&](std::array<TPoint, 4> points, std::size_t count) {
        renderer->DrawPoly(std::span<const TPoint>(points.data(), count), true);
    };
    switch (pointType_) {
    case ppNone: break;
    case ppFontSymbol: DrawCharacter(*renderer, x, y, h); break;
    case ppImage: DrawImage(*renderer, x, y, h); break;
    // The dot uses the pen's colour at the effective alpha and ignores the size once half is
    // positive.
    case ppDot: renderer->SetPixel(x, y, pointPen_.Color(), static_cast<std::uint8_t>(EffectiveAlpha())); break;
    case ppCircle: renderer->Ellipse({x - h, y - h, x + h, y + h}); break;
    // Square and diamond fill the box x - h..x + h. Each triangle's apex points in its named
    // direction, with screen y growing downwards, and its base lies on the opposite side.
    case ppSquare: poly({{{x - h, y - h}, {x - h, y + h}, {x + h, y + h}, {x + h, y - h}}}, 4); break;
    case ppDiamond: poly({{{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}}}, 4); break;
    case ppTriangleUp: poly({{{x + h, y + h}, {x, y - h}, {x - h, y + h}}}, 3); break;
    case ppTriangleDown: poly({{{x - h, y - h}, {x, y + h}, {x + h, y - h}}}, 3); break;
    case ppTriangleLeft: poly({{{x + h, y + h}, {x - h, y}, {x + h, y - h}}}, 3); break;
    case ppTriangleRight: poly({{{x - h, y - h}, {x + h, y}, {x - h, y + h}}}, 3); break;
    }
}

void TGPointPresenter::PaintPreview(TGRenderer& renderer, const TRect& rect)
{
    // The pen and brush are set for every type. The symbol is as wide as the rect's shorter side,
    // centred in the square at the rect's top-left.
    renderer.SetPen(&pointPen_);
    renderer.SetBrush(&pointBrush_);
    previewRenderer_ = &renderer;
    // Clears the preview renderer on every exit, including an exception from drawing.
    const TGScopeExit dropPreview([this] { previewRenderer_ = nullptr; });
    const std::int32_t side = std::min(rect.Right - rect.Left, rect.Bottom - rect.Top);
    RenderSymbol(rect.Left + side / 2, rect.Top + side / 2, side, {});
}

}  // namespace orvane::engine
