#pragma once

// The interfaces through which everything drawn from an object source is handed around: a point
// (IGMapPoint) and a polyline or polygon (IGMapPoly). They are reference counted (TGRef), so the
// application's own marker objects can take part as map objects too.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/interfaced.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"

namespace orvane::engine {

class TGChainStore;
class TGDataLink;
class TGGlobeContext;
class TGLayer;
class TGObjectSource;
class TGXML_Element;

// An object id: the position plus 1 in a memory source, the record's row in a database layer;
// 0 names no object.
using TGObjectID = std::uint32_t;

// Bits of a map object's flags byte, which is also stored as its record's state.
namespace MapObjectFlags {
inline constexpr std::uint8_t Closed = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
}  // namespace MapObjectFlags

class IGMapPoly;

// What a layer asks first of every object it draws, in every frame.
struct TGDrawingFacts {
    bool Hidden = false;
    // The rest only for an object that is not hidden.
    TGMER MER{};
    std::int32_t PresenterID = 0;
    bool Selected = false;
    // A poly's chains when they are in memory (null for any other object), and its closed flag.
    const TGChainStore* Chains = nullptr;
    bool Closed = false;
};

class IGMapPoint : public virtual IGInterface {
public:
    // This object as a poly, or null. Drawing asks this of every object of every frame, where a
    // cast through the virtual bases would search the class hierarchy each time.
    virtual IGMapPoly* AsMapPoly() { return nullptr; }
    // GetHidden, then GetMER, GetPresenterID, and a poly's GetSelected, LoadedChains and GetClosed,
    // in one call (only polys are drawn in batches, for which a layer asks the selection here).
    virtual TGDrawingFacts DrawingFacts();
    // A height still not computed reads as 0 (and is stored so).
    virtual TGPointLL GetCentroid() = 0;
    virtual void SetCentroid(const TGPointLL& point) = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool GetHidden() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool GetModified() const = 0;
    virtual void SetObjectID(TGObjectID id) = 0;
    virtual TGObjectID GetObjectID() const = 0;
    virtual void SetObjectDataCSL(const std::string& text) = 0;
    // The attribute values as a comma list; a stored object reads them on first use.
    virtual std::string GetObjectDataCSL() = 0;
    virtual void SetPresenterID(std::int32_t id) = 0;
    virtual std::int32_t GetPresenterID() const = 0;
    // Selection lives in the selection of the layer of the object's source.
    virtual void SetSelected(bool selected) = 0;
    virtual bool GetSelected() const = 0;
    virtual TGMER GetMER() = 0;
    virtual void SetMER(const TGMER& mer) = 0;
    virtual TGObjectSource* GetObjectSource() const = 0;
    virtual void SetObjectSource(TGObjectSource* source) = 0;
    virtual std::string GetColumnText(int column) = 0;
    virtual void SetColumnText(int column, const std::string& text) = 0;
    // NaN for an item that is not a number.
    virtual double GetColumnFloat(int column) = 0;
    virtual void SetColumnFloat(int column, double value) = 0;
    virtual std::string GetUserID() const = 0;
    virtual void SetUserID(const std::string& id) = 0;
    virtual TGDataLink* GetDataLink() const = 0;
    // The object owns the link from then on.
    virtual void SetDataLink(std::unique_ptr<TGDataLink> link) = 0;
    virtual void SetXML(const std::string& text) = 0;
    virtual std::string GetXML() = 0;
    virtual void Assign(IGMapPoint& other) = 0;
    virtual std::string GetClassName() const = 0;
    virtual TGRef<IGMapPoint> Clone() = 0;
    virtual TGLayer* GetLayer() const = 0;
    // Unselects the object, deletes its stored record and takes it out of its source.
    virtual void Delete() = 0;
    virtual std::int64_t DataSize() const = 0;
    virtual bool IsCacheable() const = 0;
    virtual void LoadFromDataLink(std::unique_ptr<TGDataLink> link) = 0;
    // Writes the object into its link (after taking `link` when one is given).
    virtual void SaveToDataLink(std::unique_ptr<TGDataLink> link) = 0;
    virtual void LoadEnvironment(const TGXML_Element* element) = 0;
    virtual void SaveEnvironment(TGXML_Element& element) = 0;
    virtual void EndEdit() = 0;
    virtual void BeginEdit() = 0;
    virtual void CancelEdit() = 0;
    // Draws the object without a presenter.
    virtual void Render(TGGlobeContext& globe) = 0;
    virtual bool PointInObject(const TGPointLL& point, std::int32_t tolerance) = 0;
    // 0 outside the rectangle grown by the tolerance (and always for a hidden object), else the
    // MERLocation of the point in it.
    virtual int PointInMER(const TGPointLL& point, std::int32_t tolerance) = 0;
    virtual bool InMER(const TGMER& mer) = 0;
    virtual void InvalidateMER() = 0;

protected:
    ~IGMapPoint() = default;
};

class IGMapPoly : public virtual IGMapPoint {
public:
    IGMapPoly* AsMapPoly() final { return this; }
    // Created empty on first use (and filled from the stored record when there is one).
    virtual TGChainStore& GetChains() = 0;
    // The chains when they are in memory already, else null: for looks that must not read them.
    virtual const TGChainStore* LoadedChains() const { return nullptr; }
    virtual void SetChains(std::unique_ptr<TGChainStore> chains) = 0;
    virtual void SetClosed(bool closed) = 0;
    virtual bool GetClosed() const = 0;
    virtual bool PolylineHitTest(const TGPointLL& point, std::int32_t tolerance, bool closed) = 0;
    virtual bool PolygonHitTest(const TGPointLL& point, std::int32_t tolerance) = 0;

protected:
    ~IGMapPoly() = default;
};

using TGMapObjectRef = TGRef<IGMapPoint>;

}  // namespace orvane::engine
