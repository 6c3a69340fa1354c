#pragma once

// TGPointStore: the points of one chain of a polyline or polygon, kept flat (8 bytes a point, 12
// with heights), with its enclosing rectangle, centroid, hit tests, a cache of the points as 3D
// vectors for the spherical projection, and its binary and XML forms.

#include "engine/core/base/root.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/vector3d.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace orvane::engine {

class TGStreamReader;
class TGStreamWriter;
class TGXML_Element;

// The bits of a point store's Flags byte. They are stored in the binary form and are not the
// flag bits of map objects or layer files.
namespace PointStoreFlags {
inline constexpr std::uint8_t LongCount = 0x01;    // the binary form holds a 32-bit count
inline constexpr std::uint8_t Coarse = 0x02;       // the binary form counts in arc minutes
inline constexpr std::uint8_t LayerFile = 0x04;    // only while reading layer files
inline constexpr std::uint8_t StoreHeight = 0x08;  // points carry a height
inline constexpr std::uint8_t Hidden = 0x10;       // the chain is not drawn and not hit-tested
}  // namespace PointStoreFlags

// A point's 3D vector in double precision, as the spherical projection rotates it.
struct TGVector3 {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct PointStoreCentroid {
    TGPointLL point;
    // Signed area in square radians of longitude and latitude: positive for counter-clockwise
    // vertices, 0 for fewer than three points.
    long double area = 0;
};

class TGPointStore : public TGRoot {
public:
    TGPointStore() = default;
    TGPointStore(const TGPointStore&) = default;
    TGPointStore& operator=(const TGPointStore&) = default;

    std::string_view ClassName() const override { return "TGPointStore"; }

    std::int32_t Count() const;
    // New points are (0, 0, 0). Throws EGException for a negative count.
    void SetCount(std::int32_t count);

    // The point at an index below Count (throws EGException otherwise); height 0 unless heights
    // are stored.
    TGPointLL GetPoint(std::int32_t index) const;
    void SetPoint(std::int32_t index, const TGPointLL& point);
    // Appends the point and returns its index.
    std::int32_t Add(const TGPointLL& point);

    // The coordinates as kept, Stride() of them a point: longitude, latitude and, when heights
    // are stored, height. For readers of many small chains, without a call per point.
    std::span<const std::int32_t> Coordinates() const { return coordinates_; }
    std::size_t Stride() const { return stride(); }

    bool StoreHeight() const { return (flags_ & PointStoreFlags::StoreHeight) != 0; }
    // Switching keeps longitudes and latitudes; new heights are 0, dropped heights are lost.
    void SetStoreHeight(bool storeHeight);
    bool Hidden() const { return (flags_ & PointStoreFlags::Hidden) != 0; }
    void SetHidden(bool hidden);
    bool Coarse() const { return (flags_ & PointStoreFlags::Coarse) != 0; }
    std::uint8_t Flags() const { return flags_; }
    // Takes every flag bit as given; a change of StoreHeight rebuilds the points as
    // SetStoreHeight does. Readers of older records set Coarse and the layer-file bit this way.
    void SetFlags(std::uint8_t flags);

    virtual std::unique_ptr<TGPointStore> Clone() const;
    // Takes a copy of the other store's flags and points.
    void Assign(const TGPointStore& source);

    // Moves every point; with heights also every height. Nothing is wrapped.
    void Offset(std::int32_t dx, std::int32_t dy, std::int32_t dz);

    bool AnyPointInMER(const TGMER& mer) const;
    // The enclosing rectangle; it crosses the 180-degree meridian when that is the narrower way
    // to hold the points. Empty (all zero) without points.
    TGMER GetMER() const;
    PointStoreCentroid Centroid() const;
    // Even-odd test of (x, y) against the chain as a closed polygon; `side` is where the point
    // lies in the shape's rectangle and says which half of a shape crossing the 180-degree
    // meridian to test.
    bool PointInPolygon(std::int32_t x, std::int32_t y, MERLocation side) const;
    // The index of the end point of the first segment within `tolerance` of (x, y), Count for the
    // closing segment when `closed`, or -1.
    std::int32_t HitTestSegment(std::int32_t x, std::int32_t y, double tolerance, bool closed) const;

    // Replaces `points` by a copy of every point, in order (heights 0 when the store keeps none).
    void CopyPoints(std::vector<TGPointLL>& points) const;

    // The points as 3D vectors, rebuilt only after the points changed.
    const TGPoint3DArray& GetPoints3D() const;
    // The points' Mercator northings (MercatorNorthing of each latitude), cached the same way:
    // a Mercator map would otherwise compute a logarithm for every point of every frame.
    // Drawing reads these for every chain of every frame: the check stays inline.
    const std::vector<double>& GetMercatorNorthings() const
    {
        if (northingsStale_ || northings_.size() * stride() != coordinates_.size())
            rebuildNorthings();
        return northings_;
    }
    // The vectors of GetPoints3D in double precision, cached the same way: what the spherical
    // projection reads, at half the memory and without converting on every frame.
    const std::vector<TGVector3>& GetVectors3D() const
    {
        if (vectorsStale_ || vectors3D_.size() * stride() != coordinates_.size())
            rebuildVectors3D();
        return vectors3D_;
    }

    // An estimate of the memory held, for the object cache.
    std::int64_t MemorySize() const;

    // The binary form: the flags byte, the count (16 bits, or 32 bits with the LongCount flag
    // once it passes 65,535), the first point in full and every further point as a delta from
    // the one before as the reader rebuilds it, or as an escape followed by the point in full.
    void WritePoints(TGStreamWriter& writer) const;
    // Replaces flags and points with those of a record. Bytes missing before the first point
    // read as zero, so an absent record gives an empty store; a record that ends before its last
    // point, or whose count its bytes cannot hold, throws EGException and leaves the store
    // without points.
    void ReadPoints(TGStreamReader& reader);
    // The points of a chain of a layer file, whose flags come from outside the record: the count
    // (32 bits with LongCount, else 16), the first point in full, then, with the LayerFile bit,
    // deltas as in the binary form, else every point in full. The LayerFile bit is not kept.
    // Errors as ReadPoints.
    void ReadLayerFilePoints(TGStreamReader& reader, std::uint8_t flags);

    // One child "LL" per point. Hidden and Coarse are not part of the XML form.
    void SaveToXML(TGXML_Element& element) const;
    // Empties the store, then reads the points of the "LL" children (heights only when the store
    // keeps them). Without an element the store is left empty.
    void LoadFromXML(const TGXML_Element* element);

private:
    std::size_t stride() const { return StoreHeight() ? 3 : 2; }
    std::size_t checkedOffset(std::int32_t index, const char* operation) const;
    void readPointsAfterFlags(TGStreamReader& reader, bool readerWasOk, bool deltas);
    void markStale()
    {
        stale_ = true;
        northingsStale_ = true;
        vectorsStale_ = true;
    }
    void rebuildNorthings() const;
    void rebuildVectors3D() const;

    std::uint8_t flags_ = 0;
    bool hasBlock_ = false;                 // no point block until the count is first set
    std::vector<std::int32_t> coordinates_;  // longitude, latitude[, height] per point
    mutable TGPoint3DArray points3D_;
    mutable bool stale_ = true;
    mutable std::vector<double> northings_;
    mutable bool northingsStale_ = true;
    mutable std::vector<TGVector3> vectors3D_;
    mutable bool vectorsStale_ = true;
};

}  // namespace orvane::engine
