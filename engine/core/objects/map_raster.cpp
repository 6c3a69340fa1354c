/*
 * Loads, places and draws one raster image on the globe. The image name picks which kind of raster
 * data is made, and that data loads the image and draws it in Render. A warp made on first use
 * maps image pixels to globe points, and the centroid, the bounding rectangle, hit tests and every
 * triangle corner all go through it. Changing the warp or the image clears the cached rectangle,
 * so GetMER samples the border again. SaveKindData writes the raster record (warp, name, alpha,
 * colour, first name), and LoadFromDataLink reads it back in the same order while keeping the
 * stored centroid and rectangle.
 */
#include "engine/core/objects/map_raster.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/objects/raster_bitmap_data.h"
#include "engine/core/objects/raster_xmr_data.h"
#include "engine/core/render/bitmap.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

// Compares the last four characters ignoring ASCII case, so "world.xmr" and "WORLD.XMR" both
// match; a name shorter than the extension never does.
bool isMultiResolutionName(const std::string& name)
{
    constexpr std::string_view extension = ".XMR";
    return name.size() >= extension.size()
        && EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

}  // namespace

TGMapRaster::TGMapRaster() = default;

TGMapRaster::~TGMapRaster() = default;

TGRef<IGMapPoint> TGMapRaster::CreateSame() const { return TGRef<IGMapPoint>(MakeInterfaced<TGMapRaster>()); }

std::string TGMapRaster::GetImageName() const { return rasterData_ ? rasterData_->Name() : std::string(); }

void TGMapRaster::SetImageName(const std::string& name)
{
    // The same name keeps the loaded data, and with no data an empty name makes none.
    if (rasterData_ && name == rasterData_->Name())
        return;
    if (!rasterData_ && name.empty())
        return;
    // A name is remembered only while none is; later names leave it as it is.
    if (firstImageName_.empty())
        firstImageName_ = name;
    // The old data is freed before the new data is made.
    rasterData_.reset();
    std::unique_ptr<TGRasterData> data;
    if (isMultiResolutionName(name))
        data = std::make_unique<TGRasterXMRData>(*this);
    else
        data = std::make_unique<TGRasterBitmapData>(*this);
    data->SetName(name);
    rasterData_ = std::move(data);
    // The loaded size decides the warped border, so the cached rectangle is cleared after loading.
    rasterData_->Load();
    InvalidateMER();
}

const TGBeierNeelyMorph& TGMapRaster::GetMorph() const
{
    // Made on the first call, even from const code; morph_ is mutable, and the callback needs a
    // non-const self so every warp change clears the cached rectangle.
    if (!morph_) {
        morph_ = std::make_unique<TGBeierNeelyMorph>();
        auto* self = const_cast<TGMapRaster*>(this);
        morph_->SetOnChange([self] { self->InvalidateMER(); });
    }
    return *morph_;
}

TGBeierNeelyMorph& TGMapRaster::GetMorph()
{
    // Goes through the const overload so the warp is made in one place.
    return const_cast<TGBeierNeelyMorph&>(static_cast<const TGMapRaster&>(*this).GetMorph());
}

std::int32_t TGMapRaster::ImageWidth() const { return rasterData_ ? rasterData_->Width() : 0; }

std::int32_t TGMapRaster::ImageHeight() const { return rasterData_ ? rasterData_->Height() : 0; }

// An image is empty only when both sides are zero; a 0 by 5 image is not.
bool TGMapRaster::IsEmpty() const { return !rasterData_ || (rasterData_->Width() == 0 && rasterData_->Height() == 0); }

TGPointLL TGMapRaster::GetCentroid()
{
    // Without a computed centroid, the warp's offsets stand for it; SetCentroid moves those same
    // offsets, so the two stay in step.
    if (!CentroidComputed())
        StoreCentroidOnly(MakePointLL(GetMorph().OffsetX(), GetMorph().OffsetY()));
    return RawCentroid();
}

void TGMapRaster::SetCentroid(const TGPointLL& point)
{
    TGMapPoint::SetCentroid(point);
    GetMorph().SetOffsets(point.Longitude, point.Latitude);
}

TGMER TGMapRaster::GetMER()
{
    // A cached rectangle is reused; an empty image has no border to sample and takes the base
    // class's answer.
    if (!MERIsEmpty(CachedMER()) || IsEmpty())
        return TGMapPoint::GetMER();
    const double width = ImageWidth();
    const double height = ImageHeight();
    TGPointStore border;
    // Samples five points along the top and the bottom, then three more down each side, 16 in all.
    // For a 1000 by 600 image, x takes 0, 250, 500, 750, 1000 and y takes 150, 300, 450.
    for (int i = 0; i <= 4; ++i) {
        const double x = std::round(i * width / 4);
        border.Add(warped(x, 0));
        border.Add(warped(x, height));
    }
    for (int j = 1; j <= 3; ++j) {
        const double y = std::round(j * height / 4);
        border.Add(warped(0, y));
        border.Add(warped(width, y));
    }
    CacheMER(border.GetMER());
    return CachedMER();
}

bool TGMapRaster::InMER(const TGMER& mer) { return MERIntersects(GetMER(), mer); }

bool TGMapRaster::PointInObject(const TGPointLL& point, std::int32_t)
{
    // A point outside the rectangle is rejected before any warping; the side found is handed on to
    // the polygon test. The tolerance is not used.
    const int side = PointInMER(point, 0);
    if (side == 0)
        return false;
    const double width = ImageWidth();
    const double height = ImageHeight();
    TGPointStore outline;
    // The outline goes round once: the top from left to right, down the right side, the bottom
    // from right to left, up the left side; 11 + 9 + 11 + 9 = 40 points, each corner listed once.
    for (int i = 0; i <= 10; ++i)
        outline.Add(warped(i * width / 10, height));
    for (int j = 1; j <= 9; ++j)
        outline.Add(warped(width, height - j * height / 10));
    for (int i = 0; i <= 10; ++i)
        outline.Add(warped(width - i * width / 10, 0));
    for (int j = 1; j <= 9; ++j)
        outline.Add(warped(0, j * height / 10));
    return outline.PointInPolygon(point.Longitude, point.Latitude, static_cast<MERLocation>(side));
}

void TGMapRaster::Render(TGGlobeContext& globe)
{
    if (rasterData_)
        rasterData_->Render(globe);
}

void TGMapRaster::RenderTile(TGGlobeContext& globe, TGBitmap& bitmap, const TRect& bitmapRect, const TRect& imageRect)
{
    const TGLayer* layer = GetLayer();
    // The layer's alpha scales the object's: a layer at 128 and an object at 200 give 128 * 200 /
    // 255 = 100.
    const int layerAlpha = layer ? TGGlobeContext::LayerAlpha(*layer) : 255;
    bitmap.SetAlphaBlend(static_cast<std::uint8_t>(layerAlpha * alphaBlend_ / 255));
    bitmap.SetTransparentColor(transparentColor_);

    const TGPointLL first = warped(imageRect.Left, imageRect.Top);
    const TGPointLL last = warped(imageRect.Right, imageRect.Bottom);
    const std::int64_t bitmapWidth = std::int64_t{bitmapRect.Right} - bitmapRect.Left;
    const std::int64_t bitmapHeight = std::int64_t{bitmapRect.Bottom} - bitmapRect.Top;
    // The span across: the wrapped difference of the corners, but at least what the linear
    // placement spans, so that a picture around the whole world is not one cell of no width.
    const double linearSpan = std::fabs((static_cast<double>(imageRect.Right) - imageRect.Left) * GetMorph().ScaleX());
    const double span = std::max<double>(std::llabs(LongitudeDiff(first.Longitude, last.Longitude)),
                                         std::min(linearSpan, static_cast<double>(GU360Degrees)));
    // Gives one column per 4 degrees of span plus one, but never more than the bitmap has pixels.
    // A 90-degree span is 486,000,000 units, and 486,000,000 / 21,600,000 = 22 by integer
    // division, plus 1 makes 23 columns.
    const std::int64_t columns
        = std::min<std::int64_t>(bitmapWidth, static_cast<std::int64_t>(span) / kCellSpan + 1);
    // Rows come from the latitude difference of the two corners in the same way.
    const std::int64_t rows = std::min<std::int64_t>(
        bitmapHeight, std::llabs(std::int64_t{last.Latitude} - first.Latitude) / kCellSpan + 1);
    // An edge piece whose bitmap extent truncated to nothing has no cells to step through.
    if (columns <= 0 || rows <= 0)
        return;

    // The extra half pixel lets the last edge, truncated by texel, land on the far side of the
    // rectangle: 256 pixels in 23 columns give dx of about 11.152, and 23 * dx = 256.5 truncates
    // to 256.
    const double dx = (static_cast<double>(bitmapWidth) + 0.5) / static_cast<double>(columns);
    const double dy = (static_cast<double>(bitmapHeight) + 0.5) / static_cast<double>(rows);
    // These are image pixels per cell, so imageX and imageY walk the image rectangle in step with
    // the bitmap cells.
    const double sx = (static_cast<double>(imageRect.Right) - imageRect.Left) / static_cast<double>(columns);
    const double sy = (static_cast<double>(imageRect.Bottom) - imageRect.Top) / static_cast<double>(rows);
    const bool selected = GetSelected();
    const auto texel = [](double value) { return static_cast<std::int32_t>(value); };
    const auto imageX = [&](std::int64_t c) { return imageRect.Left + static_cast<double>(c) * sx; };
    const auto imageY = [&](std::int64_t r) { return imageRect.Top + static_cast<double>(r) * sy; };
    // Neighbouring cells share their corners, and the warp is the costly part (it visits every
    // control pair): each corner is warped once, a column edge at a time, the right edge of one
    // column becoming the left edge of the next.
    std::vector<TGPointLL> leftEdge(static_cast<std::size_t>(rows + 1));
    std::vector<TGPointLL> rightEdge(leftEdge.size());
    const auto warpEdge = [&](std::vector<TGPointLL>& edge, double x) {
        for (std::int64_t r = 0; r <= rows; ++r)
            edge[static_cast<std::size_t>(r)] = warped(x, imageY(r));
    };
    // The first left edge is warped before the loop; each pass then warps only its right edge.
    warpEdge(leftEdge, imageX(0));
    for (std::int64_t c = 0; c < columns; ++c) {
        const auto left = texel(bitmapRect.Left + static_cast<double>(c) * dx);
        const auto right = texel(bitmapRect.Left + static_cast<double>(c + 1) * dx);
        warpEdge(rightEdge, imageX(c + 1));
        for (std::int64_t r = 0; r < rows; ++r) {
            const auto top = texel(bitmapRect.Top + static_cast<double>(r) * dy);
            const auto bottom = texel(bitmapRect.Top + static_cast<double>(r + 1) * dy);
            const auto at = static_cast<std::size_t>(r);
            const TGPointLL& topLeft = leftEdge[at];
            const TGPointLL& topRight = rightEdge[at];
            const TGPointLL& bottomLeft = leftEdge[at + 1];
            const TGPointLL& bottomRight = rightEdge[at + 1];
            // Each cell is two triangles that share the top-right to bottom-left diagonal; texture
            // corners and globe corners are listed in the same order, so they pair up.
            globe.RenderTextureTriangle(MakeTriangle(left, top, right, top, left, bottom), {topLeft, topRight, bottomLeft},
                                        bitmap, selected);
            globe.RenderTextureTriangle(MakeTriangle(right, bottom, right, top, left, bottom),
                                        {bottomRight, topRight, bottomLeft}, bitmap, selected);
        }
        // The right edge becomes the next column's left edge, and the old left buffer is
        // overwritten by the next warpEdge.
        leftEdge.swap(rightEdge);
    }
}

void TGMapRaster::Assign(IGMapPoint& other)
{
    TGMapPoint::Assign(other);
    // Only another raster supplies the image fields, and assigning an object to itself copies
    // nothing beyond the base class.
    auto* raster = dynamic_cast<IGMapRaster*>(&other);
    if (!raster || raster == this)
        return;
    // Setting the name reloads the image data unless the name already matches.
    SetImageName(raster->GetImageName());
    SetTransparentColor(raster->GetTransparentColor());
    SetAlphaBlend(raster->GetAlphaBlend());
    GetMorph().Assign(raster->GetMorph());
}

void TGMapRaster::SaveKindData(TGDataLink& link)
{
    TGMemoryStream stream;
    GetMorph().SaveToStream(stream);
    TGStreamWriter writer(stream);
    const TGObjectSource* source = GetObjectSource();
    // With a source, the name is stored as AddFile returns it.
    writer.WriteString(source ? GetObjectSource()->AddFile(GetImageName()) : GetImageName());
    writer.WriteByte(alphaBlend_);
    writer.WriteInteger(static_cast<std::int32_t>(transparentColor_));
    writer.WriteString(firstImageName_);
    // The stream is rewound so WriteChains gets the whole record from its start; the field order
    // must match LoadFromDataLink.
    stream.SetPosition(0);
    link.WriteChains(stream);
}

void TGMapRaster::LoadFromDataLink(std::unique_ptr<TGDataLink> link)
{
    TGMapPoint::LoadFromDataLink(std::move(link));
    TGDataLink* stored = GetDataLink();
    // Without a stored link there is no raster record to read.
    if (!stored)
        return;
    TGMemoryStream stream;
    stored->ReadChains(stream);
    stream.SetPosition(0);
    // These are saved first because loading the warp and setting the image name both clear the
    // cached rectangle; the saved values are put back at the end.
    const bool modified = GetModified();
    const TGPointLL centroid = RawCentroid();
    const TGMER mer = CachedMER();
    GetMorph().LoadFromStream(stream);
    TGStreamReader reader(stream);
    const std::string imageName = reader.ReadString();
    alphaBlend_ = reader.ReadByte();
    transparentColor_ = static_cast<TColor>(reader.ReadInteger());
    firstImageName_ = reader.ReadString();
    // A short or damaged record leaves alpha and colour at their defaults (opaque, no transparent
    // colour); the warp and the names read so far are kept.
    if (!reader.Ok()) {
        alphaBlend_ = 255;
        transparentColor_ = kNoTransparentColor;
    }
    SetImageName(imageName);
    // The stored rectangle and centroid stay: the warp's notifications do not make the record
    // modified.
    StoreCentroidOnly(centroid);
    CacheMER(mer);
    SetModified(modified);
}

void TGMapRaster::SaveEnvironment(TGXML_Element& element)
{
    TGMapPoint::SaveEnvironment(element);
    element.SetAttribute("ImageName", GetImageName());
    element.SetIntegerAttribute("TransparentColor", static_cast<std::int32_t>(transparentColor_),
                                static_cast<std::int32_t>(kNoTransparentColor));
    element.SetIntegerAttribute("Alpha", alphaBlend_, 255);
    GetMorph().SaveEnvironment(element.AddElement("Morph"));
}

void TGMapRaster::LoadEnvironment(const TGXML_Element* element)
{
    // A null element changes nothing, not even the base class's settings.
    if (!element)
        return;
    TGMapPoint::LoadEnvironment(element);
    SetImageName(element->GetAttribute("ImageName"));
    SetTransparentColor(static_cast<TColor>(
        element->GetIntegerAttribute("TransparentColor", static_cast<std::int32_t>(kNoTransparentColor))));
    // The value is clamped before narrowing, so 300 loads as 255 and -5 as 0 instead of wrapping.
    SetAlphaBlend(static_cast<std::uint8_t>(std::clamp(element->GetIntegerAttribute("Alpha", 255), 0, 255)));
    // Without a Morph element, the current warp is left as it is.
    if (const TGXML_Element* morph = element->FindElement("Morph"))
        GetMorph().LoadEnvironment(morph);
}

}  // namespace orvane::engine
