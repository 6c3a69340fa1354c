/*
 * Implements the linear warp, which keeps an offset and a scale for each axis, saves them either
 * as a binary stream record or as XML attributes, and maps points between image pixels and globe
 * units. Every change of settings goes through SetOffsets or SetScales, and each of these tells
 * the owner through Changed. Assign copies any warp by having it write its XML settings into a
 * temporary document and then reading them back here.
 */
#include "engine/core/geometry/linear_morph.h"

#include <cmath>

#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

void TGLinearMorph::Assign(const TGMorph& source)
{
    if (&source == this)
        return;
    // The source writes its own attributes. LoadEnvironment then reads only OffsetX, OffsetY,
    // ScaleX and ScaleY, so a source that lacks them gives offsets of 0 and scales of 1.
    TGXML_Document document("Morph");
    source.SaveEnvironment(document.Root());
    LoadEnvironment(&document.Root());
}

void TGLinearMorph::SaveToStream(TGStream& stream) const
{
    TGStreamWriter writer(stream);
    writer.WriteInteger(offsetX_);
    writer.WriteInteger(offsetY_);
    writer.WriteDouble(scaleX_);
    writer.WriteDouble(scaleY_);
}

void TGLinearMorph::LoadFromStream(TGStream& stream)
{
    TGStreamReader reader(stream);
    const std::int32_t x = reader.ReadInteger();
    const std::int32_t y = reader.ReadInteger();
    const double scaleX = reader.ReadDouble();
    const double scaleY = reader.ReadDouble();
    // All four values are read before the check, so a stream that is cut short resets the warp to
    // (0, 0, 1, 1) and never leaves it with only some values loaded.
    if (!reader.Ok()) {
        SetOffsets(0, 0);
        SetScales(1, 1);
        return;
    }
    SetOffsets(x, y);
    SetScales(scaleX, scaleY);
}

void TGLinearMorph::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    SetOffsets(element->GetIntegerAttribute("OffsetX", 0), element->GetIntegerAttribute("OffsetY", 0));
    SetScales(element->GetFloatAttribute("ScaleX", 1), element->GetFloatAttribute("ScaleY", 1));
}

void TGLinearMorph::SaveEnvironment(TGXML_Element& element) const
{
    element.SetIntegerAttribute("OffsetX", offsetX_, 0);
    element.SetIntegerAttribute("OffsetY", offsetY_, 0);
    element.SetFloatAttribute("ScaleX", scaleX_, 1);
    element.SetFloatAttribute("ScaleY", scaleY_, 1);
}

TPoint TGLinearMorph::WorldToImage(const TGPointLL& point) const
{
    const auto toImage = [](std::int32_t value, std::int32_t offset, double scale) {
        // A scale of 0 would divide by zero, so the result is pixel 0. Example: longitude
        // 5,400,000 with offset 0 and scale 90,000 gives pixel 60.
        if (scale == 0)
            return 0;
        return RoundToInt32((static_cast<long double>(value) - offset) / scale);
    };
    return {toImage(point.Longitude, offsetX_, scaleX_), toImage(point.Latitude, offsetY_, scaleY_)};
}

TGPointLL TGLinearMorph::ImageToWorld(double x, double y) const
{
    const auto toWorld = [](double value, std::int32_t offset, double scale) {
        // The offset is widened to int64 before the rounded product is added, so the sum cannot
        // overflow before it saturates. Example: x 60 with scale 90,000 and offset 0 gives
        // 5,400,000. MakePointLLH then wraps the longitude.
        return SaturateToInt32(static_cast<std::int64_t>(offset) + RoundToInt32(static_cast<long double>(value) * scale));
    };
    return MakePointLLH(toWorld(x, offsetX_, scaleX_), toWorld(y, offsetY_, scaleY_), 0);
}

void TGLinearMorph::SetOffsets(std::int32_t x, std::int32_t y)
{
    storeOffsets(x, y);
    Changed();
}

void TGLinearMorph::SetScales(double x, double y)
{
    // NaN and infinities become 1, but 0 is kept. WorldToImage deals with a scale of 0.
    scaleX_ = finiteOr(x, 1);
    scaleY_ = finiteOr(y, 1);
    Changed();
}

}  // namespace orvane::engine
