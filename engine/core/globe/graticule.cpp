/*
 * Holds the graticule's steps, draw mode and pen, and reports each actual change through the
 * single onChange_ handler. The setters compare before storing, so an unchanged value fires
 * nothing. The pen's own change callback is hooked to the same handler. The settings are saved to
 * and loaded from XML attributes. Lines turns the steps into longitude/latitude lines, which
 * Render draws with the pen.
 */
#include "engine/core/globe/graticule.h"

#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe_drawing.h"
#include "engine/core/render/renderer.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

constexpr std::int64_t kFirstMeridian = -971'999'999;
constexpr std::int64_t kMeridianEnd = GU180Degrees;
constexpr std::int32_t kMeridianLatitude = 480'600'000;  // 89 degrees
constexpr std::int64_t kParallelEnd = 459'000'000;       // 85 degrees
constexpr std::int32_t kEastEnd = 971'999'999;
constexpr std::int32_t kMeridianSegments = 180;
constexpr std::int32_t kHalfParallelSegments = 85;
constexpr std::int32_t kDefaultDrawMode = gdBehind;

// Stored values outside the enum read as gdBehind instead of being cast.
TGGraticuleDraw DrawModeFrom(std::int32_t value)
{
    return value >= gdNone && value <= gdInFront ? static_cast<TGGraticuleDraw>(value) : gdBehind;
}

}  // namespace

TGGraticule::TGGraticule(TGGlobeContext* globe) : TGComponent(globe)
{
    pen_.Define(0xC0C0C0, gpsSolid, 1, guPixel);
    HookPen();
}

// SetGraticulePen calls this again after Assign, so the pen goes on reporting to this graticule.
void TGGraticule::HookPen()
{
    pen_.SetOnChange([this](TGAttribute&) { Changed(); });
}

void TGGraticule::Changed() const
{
    if (onChange_)
        onChange_();
}

void TGGraticule::SetDrawMode(TGGraticuleDraw mode)
{
    if (mode == drawMode_)
        return;
    drawMode_ = mode;
    Changed();
}

void TGGraticule::SetLongitudeStep(std::int32_t degrees)
{
    if (degrees == longitudeStep_)
        return;
    longitudeStep_ = degrees;
    Changed();
}

void TGGraticule::SetLatitudeStep(std::int32_t degrees)
{
    if (degrees == latitudeStep_)
        return;
    latitudeStep_ = degrees;
    Changed();
}

void TGGraticule::SetGraticulePen(const TGPen& pen)
{
    pen_.Assign(pen);
    HookPen();
    Changed();
}

void TGGraticule::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    // Fields are written directly rather than through the setters, so a load fires one Changed at
    // the end instead of one per field.
    longitudeStep_ = element->GetIntegerAttribute("LongStep", 0);
    latitudeStep_ = element->GetIntegerAttribute("LatStep", 0);
    drawMode_ = DrawModeFrom(element->GetIntegerAttribute("DrawMode", kDefaultDrawMode));
    pen_.LoadEnvironment(element->FindElement("Pen"));
    Changed();
}

void TGGraticule::SaveEnvironment(TGXML_Element& element) const
{
    TGComponent::SaveEnvironment(element);
    element.SetIntegerAttribute("LongStep", longitudeStep_, 0);
    element.SetIntegerAttribute("LatStep", latitudeStep_, 0);
    element.SetIntegerAttribute("DrawMode", drawMode_, kDefaultDrawMode);
    pen_.SaveEnvironment(element.AddElement("Pen"));
}

std::vector<TGGraticuleLine> TGGraticule::Lines() const
{
    std::vector<TGGraticuleLine> lines;
    // A step of 0 or below draws no meridians.
    if (longitudeStep_ > 0) {
        // The step is 64-bit so a large degree count times GUPerDegree cannot overflow. A step of
        // 10 gives one meridian per 10 degrees, from kFirstMeridian to just below kMeridianEnd.
        const std::int64_t step = std::int64_t{longitudeStep_} * GUPerDegree;
        for (std::int64_t longitude = kFirstMeridian; longitude < kMeridianEnd; longitude += step) {
            const auto lon = static_cast<std::int32_t>(longitude);
            lines.push_back({{lon, -kMeridianLatitude, 0}, {lon, kMeridianLatitude, 0}, kMeridianSegments});
        }
    }
    if (latitudeStep_ > 0) {
        const std::int64_t step = std::int64_t{latitudeStep_} * GUPerDegree;
        // With step 10 the latitudes are 0, 10 and so on up to 80 (below 85), each mirrored south.
        // Two signs and two halves per latitude give 9 × 2 × 2 = 36 half-lines.
        for (std::int64_t latitude = 0; latitude < kParallelEnd; latitude += step) {
            for (const auto lat : {static_cast<std::int32_t>(latitude), static_cast<std::int32_t>(-latitude)}) {
                // Each parallel is split at longitude 0 into an eastern and a western half, each
                // drawn in kHalfParallelSegments pieces.
                lines.push_back({{kEastEnd, lat, 0}, {0, lat, 0}, kHalfParallelSegments});
                lines.push_back({{0, lat, 0}, {-kEastEnd, lat, 0}, kHalfParallelSegments});
            }
        }
    }
    return lines;
}

void TGGraticule::Render(TGRenderer& renderer, TGGlobeDrawing& drawing) const
{
    // The pen is set once, then every line from a freshly built Lines() is drawn through
    // RenderLLLine.
    renderer.SetPen(&pen_);
    for (const TGGraticuleLine& line : Lines())
        drawing.RenderLLLine(line.From, line.To, line.Segments);
}

}  // namespace orvane::engine
