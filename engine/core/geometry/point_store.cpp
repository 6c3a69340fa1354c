/*
 * Keeps points in one flat int32 array with two values per point, or three when the StoreHeight
 * flag is set, so every index is multiplied by stride(). Three derived arrays are built on demand
 * from those values: 3D points, Mercator northings and double-precision vectors. Each is rebuilt
 * under its own flag (stale_, northingsStale_, vectorsStale_). Methods that change coordinates
 * call markStale. MemorySize reports the array and these caches to the object cache.
 */
#include "engine/core/geometry/point_store.h"

#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/mercator.h"

#include <string>

namespace orvane::engine {
namespace {

// Sizes the stored block reports to the object cache: its header and 30 bytes per cached vector.
constexpr std::int64_t blockHeaderBytes = 12;
constexpr std::int64_t bytesPerCachedVector = 30;

// Adds without overflow trapping: moved points keep two's-complement int32 values, as stored
// coordinates always have.
std::int32_t addWrapping(std::int32_t value, std::int32_t delta)
{
    // The sum is exact in int64, and the narrowing conversion keeps the low 32 bits. Example:
    // 2,147,483,647 + 1 gives -2,147,483,648.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(value) + delta);
}

}  // namespace

std::int32_t TGPointStore::Count() const
{
    return static_cast<std::int32_t>(coordinates_.size() / stride());
}

void TGPointStore::SetCount(std::int32_t count)
{
    // A negative count throws before hasBlock_ or the array is touched.
    if (count < 0)
        throw EGException("TGPointStore.SetCount: Invalid count " + std::to_string(count));
    hasBlock_ = true;
    // Existing values are kept and new slots are zero. Even a count of 0 marks the store as owning
    // a block, which MemorySize counts.
    coordinates_.resize(static_cast<std::size_t>(count) * stride(), 0);
    markStale();
}

std::size_t TGPointStore::checkedOffset(std::int32_t index, const char* operation) const
{
    if (index < 0 || index >= Count())
        throw EGException(std::string("TGPointStore.") + operation + ": Index out of range " + std::to_string(index));
    return static_cast<std::size_t>(index) * stride();
}

TGPointLL TGPointStore::GetPoint(std::int32_t index) const
{
    const std::size_t at = checkedOffset(index, "GetPoint");
    // A store without heights gives every point height 0.
    return {coordinates_[at], coordinates_[at + 1], StoreHeight() ? coordinates_[at + 2] : 0};
}

void TGPointStore::SetPoint(std::int32_t index, const TGPointLL& point)
{
    const std::size_t at = checkedOffset(index, "SetPoint");
    coordinates_[at] = point.Longitude;
    coordinates_[at + 1] = point.Latitude;
    if (StoreHeight())
        coordinates_[at + 2] = point.Height;
    markStale();
}

std::int32_t TGPointStore::Add(const TGPointLL& point)
{
    const std::int32_t index = Count();
    // The store grows through SetCount, so the new point briefly reads as zeros, and then SetPoint
    // fills it in. Both calls mark the caches stale.
    SetCount(index + 1);
    SetPoint(index, point);
    return index;
}

void TGPointStore::SetStoreHeight(bool storeHeight)
{
    if (storeHeight == StoreHeight())
        return;
    const std::int32_t count = Count();
    const std::size_t oldStride = stride();
    const std::size_t newStride = storeHeight ? 3 : 2;
    std::vector<std::int32_t> rebuilt(static_cast<std::size_t>(count) * newStride, 0);
    // Only longitude and latitude are copied. Turning heights on gives 0 heights, and turning them
    // off drops the stored ones.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        rebuilt[i * newStride] = coordinates_[i * oldStride];
        rebuilt[i * newStride + 1] = coordinates_[i * oldStride + 1];
    }
    coordinates_ = std::move(rebuilt);
    if (storeHeight)
        flags_ |= PointStoreFlags::StoreHeight;
    else
        flags_ &= static_cast<std::uint8_t>(~PointStoreFlags::StoreHeight);
    markStale();
}

void TGPointStore::SetHidden(bool hidden)
{
    if (hidden)
        flags_ |= PointStoreFlags::Hidden;
    else
        flags_ &= static_cast<std::uint8_t>(~PointStoreFlags::Hidden);
}

void TGPointStore::SetFlags(std::uint8_t flags)
{
    // The array is reshaped first, while the old stride is still in force. flags_ is then replaced
    // entirely, which also sets Hidden and any other bits from the argument.
    SetStoreHeight((flags & PointStoreFlags::StoreHeight) != 0);
    flags_ = flags;
}

std::unique_ptr<TGPointStore> TGPointStore::Clone() const
{
    return std::make_unique<TGPointStore>(*this);
}

void TGPointStore::Assign(const TGPointStore& source)
{
    if (&source == this)
        return;
    flags_ = source.flags_;
    hasBlock_ = source.hasBlock_;
    coordinates_ = source.coordinates_;
    // The cached arrays are emptied instead of copied, so they are rebuilt from the new
    // coordinates the next time they are requested.
    points3D_.clear();
    northings_.clear();
    vectors3D_.clear();
    markStale();
}

void TGPointStore::Offset(std::int32_t dx, std::int32_t dy, std::int32_t dz)
{
    const std::size_t step = stride();
    for (std::size_t at = 0; at < coordinates_.size(); at += step) {
        coordinates_[at] = addWrapping(coordinates_[at], dx);
        coordinates_[at + 1] = addWrapping(coordinates_[at + 1], dy);
        // A stride of 3 means heights are stored, so dz is applied only then.
        if (step == 3)
            coordinates_[at + 2] = addWrapping(coordinates_[at + 2], dz);
    }
    markStale();
}

void TGPointStore::CopyPoints(std::vector<TGPointLL>& points) const
{
    const std::size_t step = stride();
    points.resize(coordinates_.size() / step);
    for (std::size_t i = 0, at = 0; i < points.size(); ++i, at += step)
        points[i] = {coordinates_[at], coordinates_[at + 1], step == 3 ? coordinates_[at + 2] : 0};
}

const TGPoint3DArray& TGPointStore::GetPoints3D() const
{
    // An empty cache also triggers a rebuild, so a store with no points runs this branch on every
    // call.
    if (stale_ || points3D_.empty()) {
        const std::int32_t count = Count();
        points3D_.clear();
        points3D_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            points3D_.push_back(PointLLToPoint3D(GetPoint(i)));
        // Only stale_ is cleared here. The northing and vector caches track their freshness
        // separately.
        stale_ = false;
    }
    return points3D_;
}

void TGPointStore::rebuildNorthings() const
{
    const std::size_t step = stride();
    northings_.clear();
    northings_.reserve(coordinates_.size() / step);
    // The loop starts at 1 because that slot is each point's latitude, and the stride then steps
    // from one latitude to the next.
    for (std::size_t at = 1; at < coordinates_.size(); at += step)
        northings_.push_back(MercatorNorthing(coordinates_[at]));
    northingsStale_ = false;
}

void TGPointStore::rebuildVectors3D() const
{
    const std::int32_t count = Count();
    vectors3D_.clear();
    vectors3D_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // The same conversion as GetPoints3D, so the vectors match the 3D points exactly before
        // they are narrowed to double.
        const TGPoint3D vector = PointLLToPoint3D(GetPoint(i));
        vectors3D_.push_back(
            {static_cast<double>(vector.X), static_cast<double>(vector.Y), static_cast<double>(vector.Z)});
    }
    vectorsStale_ = false;
}

std::int64_t TGPointStore::MemorySize() const
{
    std::int64_t size = sizeof(TGPointStore);
    // The block costs 4 bytes per coordinate plus a 12-byte header. Example: 10 points with
    // heights hold 30 values, which gives 12 + 120 = 132 bytes.
    if (hasBlock_)
        size += blockHeaderBytes + static_cast<std::int64_t>(coordinates_.size()) * 4;
    // Each cache is counted by its current length, with 30 bytes per cached 3D point, so empty
    // caches add nothing.
    return size + static_cast<std::int64_t>(points3D_.size()) * bytesPerCachedVector +
           static_cast<std::int64_t>(northings_.size() * sizeof(double)) +
           static_cast<std::int64_t>(vectors3D_.size() * sizeof(TGVector3));
}

}  // namespace orvane::engine
