/*
 * Bends the linear image-to-world placement with control-line pairs. Each pixel is first placed by
 * the linear part. Every pair with non-zero image and world length then proposes a world point
 * that sits in the same place relative to its world line. The proposals are blended by weight.
 * SetOffsets moves the pairs' world points along with the linear offsets. Both loaders start from
 * an empty pair list and end with Changed().
 */
#include "engine/core/geometry/beier_neely_morph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/ascii_text.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::hypot(a.x, a.y); }
Vec perpendicular(Vec a) { return {-a.y, a.x}; }
Vec worldOf(const TGPointLL& point) { return {static_cast<double>(point.Longitude), static_cast<double>(point.Latitude)}; }

// Truncated towards zero, saturating at the int32 range (NaN gives 0).
std::int32_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // Clamping to ±9e18 before the cast keeps the conversion to int64 defined for huge or infinite
    // values; SaturateToInt32 then narrows it.
    return SaturateToInt32(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

std::int32_t moved(std::int32_t value, std::int64_t by) { return SaturateToInt32(value + by); }

}  // namespace

TGPointLL TGBeierNeelyMorph::ImageToWorld(double x, double y) const
{
    const auto linear = [this](double px, double py) -> Vec {
        return {px * ScaleX() + OffsetX(), py * ScaleY() + OffsetY()};
    };
    // This is where the linear part alone puts the pixel; the pairs only add a displacement to it.
    const Vec s = linear(x, y);
    Vec displacement;
    double weightSum = 0;
    for (const TGMorphPair& pair : pairs_) {
        const Vec pi = linear(pair.ImageStart.X, pair.ImageStart.Y);
        const Vec qi = linear(pair.ImageEnd.X, pair.ImageEnd.Y);
        const Vec d = pi - qi;
        const double l = length(d);
        // A pair whose image ends, or below whose world ends, coincide is skipped, which keeps the
        // divisions finite.
        if (l == 0)
            continue;
        // With d running from the End point to the Start point, u is 0 at ImageEnd and 1 at
        // ImageStart; v is the signed perpendicular distance, in the units the linear part gives.
        const double u = dot(s - qi, d) / (l * l);
        const double v = dot(s - qi, perpendicular(d)) / l;
        const Vec pw = worldOf(pair.WorldStart);
        const Vec qw = worldOf(pair.WorldEnd);
        const Vec e = pw - qw;
        const double lw = length(e);
        if (lw == 0)
            continue;
        // perpendicular(e) divided by lw is a unit vector, so xi keeps the same u along the world
        // line and the same perpendicular distance v.
        const Vec xi = qw + u * e + (v / lw) * perpendicular(e);
        // The distance to the segment is measured to WorldStart when u >= 1, to WorldEnd when u <=
        // 0, and otherwise it is the perpendicular distance.
        const double dist = u >= 1 ? length(pw - xi) : u > 0 ? std::fabs(v) : length(qw - xi);
        // Longer lines and nearer points weigh more, and weightA_ keeps the weight finite at
        // distance 0. Example: lw 100 and dist 0 give (10 / 0.2) ^ 1.5, about 354.
        const double weight = std::pow(std::sqrt(lw) / (weightA_ + dist), weightB_);
        displacement = displacement + weight * (xi - s);
        weightSum += weight;
    }
    // With no usable pair, the linear placement is returned unchanged.
    const Vec result = weightSum > 0 ? Vec{s.x + displacement.x / weightSum, s.y + displacement.y / weightSum} : s;
    return MakePointLLH(truncated(result.x), truncated(result.y), 0);
}

void TGBeierNeelyMorph::SetOffsets(std::int32_t x, std::int32_t y)
{
    // The differences are taken before the base call, while OffsetX and OffsetY still hold the old
    // values; int64 keeps the subtraction from overflowing.
    const std::int64_t dx = static_cast<std::int64_t>(x) - OffsetX();
    const std::int64_t dy = static_cast<std::int64_t>(y) - OffsetY();
    if (dx != 0 || dy != 0)
        for (TGMorphPair& pair : pairs_)
            for (TGPointLL* world : {&pair.WorldStart, &pair.WorldEnd}) {
                world->Longitude = moved(world->Longitude, dx);
                world->Latitude = moved(world->Latitude, dy);
            }
    TGLinearMorph::SetOffsets(x, y);
}

int TGBeierNeelyMorph::AddPair()
{
    pairs_.emplace_back();
    return static_cast<int>(pairs_.size()) - 1;
}

void TGBeierNeelyMorph::ClearPairs()
{
    pairs_.clear();
    Changed();
}

void TGBeierNeelyMorph::SetPair(int index, const TGMorphPair& pair)
{
    pairs_.at(static_cast<std::size_t>(index)) = pair;
    Changed();
}

void TGBeierNeelyMorph::SaveToStream(TGStream& stream) const
{
    TGLinearMorph::SaveToStream(stream);
    TGStreamWriter writer(stream);
    writer.WriteInteger(static_cast<std::int32_t>(pairs_.size()));
    for (const TGMorphPair& pair : pairs_) {
        writer.WritePoint(pair.ImageStart);
        writer.WritePoint(pair.ImageEnd);
        writer.WritePointLL(pair.WorldStart, false, false);
        writer.WritePointLL(pair.WorldEnd, false, false);
    }
}

void TGBeierNeelyMorph::LoadFromStream(TGStream& stream)
{
    // The old pairs are dropped before anything is read, so they do not survive a base load that
    // throws.
    pairs_.clear();
    TGLinearMorph::LoadFromStream(stream);
    TGStreamReader reader(stream);
    // Remaining is measured after the count is read. Example: 100 bytes left and a count of 10
    // give 100 / 32 = 3 pairs; a negative count gives 0.
    const std::int64_t count = std::clamp<std::int64_t>(reader.ReadInteger(), 0, stream.Remaining() / kPairBytes);
    pairs_.resize(static_cast<std::size_t>(count));
    for (TGMorphPair& pair : pairs_) {
        pair.ImageStart = reader.ReadPoint();
        pair.ImageEnd = reader.ReadPoint();
        pair.WorldStart = reader.ReadPointLL(false, false);
        pair.WorldEnd = reader.ReadPointLL(false, false);
    }
    Changed();
}

void TGBeierNeelyMorph::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    TGLinearMorph::LoadEnvironment(element);
    pairs_.clear();
    for (int index = 0; index < element->ChildCount(); ++index) {
        const TGXML_Element* child = element->GetChild(index);
        // Children are matched by name without regard to ASCII case; null children and children
        // with other names are skipped.
        if (!child || !EqualsIgnoringAsciiCase(child->Name(), "Ctrl"))
            continue;
        pairs_.push_back({StrToPoint(child->GetAttribute("ImageStart")), StrToPoint(child->GetAttribute("ImageEnd")),
                          StrToPointLL(child->GetAttribute("WorldStart")),
                          StrToPointLL(child->GetAttribute("WorldEnd"))});
    }
    Changed();
}

void TGBeierNeelyMorph::SaveEnvironment(TGXML_Element& element) const
{
    TGLinearMorph::SaveEnvironment(element);
    for (const TGMorphPair& pair : pairs_) {
        TGXML_Element& child = element.AddElement("Ctrl");
        child.SetAttribute("ImageStart", PointToStr(pair.ImageStart));
        child.SetAttribute("ImageEnd", PointToStr(pair.ImageEnd));
        child.SetAttribute("WorldStart", PointLLToStr(pair.WorldStart));
        child.SetAttribute("WorldEnd", PointLLToStr(pair.WorldEnd));
    }
}

}  // namespace orvane::engine
