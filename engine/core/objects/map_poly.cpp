/*
 * Implements the poly object on top of the point. Its chains are read from the stored record on
 * the first GetChains. When HasChains holds, the centroid, rectangle, hit tests and drawing use
 * the chains; otherwise they fall back to the point's behaviour. Moving the centroid offsets every
 * loaded chain by the same amount. The record also receives the chains, and the XML receives the
 * closed flag and the chains.
 */
#include "engine/core/objects/map_poly.h"

#include <typeinfo>

#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

TGMapPoly::TGMapPoly() = default;

TGMapPoly::~TGMapPoly() = default;

TGRef<IGMapPoint> TGMapPoly::CreateSame() const { return TGRef<IGMapPoint>(MakeInterfaced<TGMapPoly>()); }

TGChainStore& TGMapPoly::GetChains()
{
    // The store is created once, and the link is read only at creation. The stream is rewound
    // after ReadChains fills it, so that LoadFromStream reads from its start.
    if (!chains_) {
        chains_ = std::make_unique<TGChainStore>();
        if (TGDataLink* link = GetDataLink()) {
            TGMemoryStream stream;
            link->ReadChains(stream);
            stream.SetPosition(0);
            chains_->LoadFromStream(stream);
        }
    }
    return *chains_;
}

void TGMapPoly::SetChains(std::unique_ptr<TGChainStore> chains)
{
    // The object owns one store at a time: a store given in place of the current one replaces it.
    if (chains.get() != chains_.get())
        chains_ = std::move(chains);
}

TGPointLL TGMapPoly::GetCentroid()
{
    // A centroid not yet computed becomes the chains' centroid, or, without chains, the stored
    // position at height 0. StoreCentroidOnly leaves the rectangle and the modified mark alone.
    if (!CentroidComputed()) {
        if (HasChains())
            StoreCentroidOnly(chains_->Centroid());
        else
            StoreCentroidOnly({RawCentroid().Longitude, RawCentroid().Latitude, 0});
    }
    return RawCentroid();
}

void TGMapPoly::SetCentroid(const TGPointLL& point)
{
    // Example: a centroid of (10, 20, 0) moved to (13, 18, 0) offsets every chain by (3, -2, 0).
    const TGPointLL current = GetCentroid();
    if (chains_) {
        for (std::int32_t index = 0; index < chains_->Count(); ++index)
            chains_->GetChain(index).Offset(point.Longitude - current.Longitude, point.Latitude - current.Latitude,
                                            point.Height - current.Height);
    }
    StoreCentroid(point);
    // The next GetMER measures the moved chains.
    CacheMER({});
}

TGMER TGMapPoly::GetMER()
{
    if (MERIsEmpty(CachedMER())) {
        // Without chains, or when the first chain has no points, the rectangle falls back to a 1 x
        // 1 one at the centroid.
        if (!HasChains() || chains_->Chain(0).Count() == 0) {
            const TGPointLL centroid = GetCentroid();
            CacheMER(MakeMER(centroid.Longitude, centroid.Latitude, 1, 1));
        } else {
            CacheMER(chains_->GetMER());
        }
    }
    return CachedMER();
}

TGDrawingFacts TGMapPoly::DrawingFacts()
{
    // A class of its own may answer any of the questions itself.
    return typeid(*this) == typeid(TGMapPoly) ? ownDrawingFacts() : IGMapPoint::DrawingFacts();
}

TGDrawingFacts TGMapPoly::ownDrawingFacts()
{
    // One object returned on every path: it is built where the caller wants it.
    TGDrawingFacts facts;
    facts.Hidden = TGMapPoint::GetHidden();
    if (!facts.Hidden) {
        // Measured once, then read as it is kept.
        const TGMER& kept = CachedMER();
        // A rectangle already kept is read as it is; only an empty one is measured.
        facts.MER = MERIsEmpty(kept) ? TGMapPoly::GetMER() : kept;
        facts.PresenterID = TGMapPoint::GetPresenterID();
        facts.Selected = TGMapPoint::GetSelected();
        facts.Chains = chains_.get();
        facts.Closed = TGMapPoly::GetClosed();
    }
    return facts;
}

bool TGMapPoly::PolygonHitTest(const TGPointLL& point, std::int32_t tolerance)
{
    // PointInMER gives where the point lies in the grown rectangle (0 outside), and that location
    // is handed to each chain's polygon test. Hidden chains are skipped, and any visible chain
    // containing the point is a hit.
    const int side = PointInMER(point, tolerance);
    if (side == 0 || !HasChains())
        return false;
    for (std::int32_t index = 0; index < chains_->Count(); ++index) {
        const TGPointStore& chain = chains_->Chain(index);
        if (!chain.Hidden() &&
            chain.PointInPolygon(point.Longitude, point.Latitude, static_cast<MERLocation>(side)))
            return true;
    }
    return false;
}

bool TGMapPoly::PolylineHitTest(const TGPointLL& point, std::int32_t tolerance, bool closed)
{
    if (PointInMER(point, tolerance) == 0 || !HasChains())
        return false;
    for (std::int32_t index = 0; index < chains_->Count(); ++index) {
        const TGPointStore& chain = chains_->Chain(index);
        // A result of 0 or more from HitTestSegment counts as a hit.
        if (!chain.Hidden() && chain.HitTestSegment(point.Longitude, point.Latitude, tolerance, closed) >= 0)
            return true;
    }
    return false;
}

bool TGMapPoly::PointInObject(const TGPointLL& point, std::int32_t tolerance)
{
    // Open polys are tested as polylines with `closed` false.
    return GetClosed() ? PolygonHitTest(point, tolerance) : PolylineHitTest(point, tolerance, false);
}

bool TGMapPoly::InMER(const TGMER& mer)
{
    // A closed poly containing the rectangle's centre counts as inside even when none of its
    // points lie in the rectangle, as with a small rectangle wholly within a large polygon.
    // Otherwise any chain point in the rectangle decides, or the centroid when there are no
    // chains.
    if (GetClosed()) {
        TGPointLL center;
        MERCenter(mer, center);
        if (PointInObject(center, 0))
            return true;
    }
    if (HasChains())
        return chains_->AnyPointInMER(mer);
    return MERContainsPoint(mer, GetCentroid());
}

void TGMapPoly::Render(TGGlobeContext& globe)
{
    // Without chains the poly is drawn as the point's small ellipse at the centroid.
    if (HasChains())
        globe.RenderChainStore(*chains_, GetClosed(), {});
    else
        TGMapPoint::Render(globe);
}

std::int64_t TGMapPoly::DataSize() const
{
    // Adds the poly's own fields beyond the point's, plus the chains' memory when they are loaded.
    return TGMapPoint::DataSize() + static_cast<std::int64_t>(sizeof(*this) - sizeof(TGMapPoint)) +
           (chains_ ? chains_->MemorySize() : 0);
}

void TGMapPoly::Assign(IGMapPoint& other)
{
    TGMapPoint::Assign(other);
    // Only another poly supplies closedness and a copy of its chains, which GetChains may first
    // read from that poly's record. The rectangle is invalidated again because the chains changed
    // after the point's Assign.
    if (auto* poly = dynamic_cast<IGMapPoly*>(&other)) {
        SetClosed(poly->GetClosed());
        chains_ = std::make_unique<TGChainStore>(poly->GetChains());
        InvalidateMER();
    }
}

void TGMapPoly::SaveKindData(TGDataLink& link)
{
    // A poly whose chains were never loaded writes no chain data.
    if (!chains_)
        return;
    TGMemoryStream stream;
    chains_->SaveToStream(stream);
    stream.SetPosition(0);
    link.WriteChains(stream);
}

void TGMapPoly::SaveEnvironment(TGXML_Element& element)
{
    TGMapPoint::SaveEnvironment(element);
    element.SetBoolAttribute("Closed", GetClosed(), false);
    // GetChains loads the chains first when needed, so the element always carries a Chains child.
    GetChains().SaveToXML(element.AddElement("Chains"));
}

void TGMapPoly::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    TGMapPoint::LoadEnvironment(element);
    SetClosed(element->GetBoolAttribute("Closed", false));
    // Without a Chains element the current chains stay as they are.
    if (const TGXML_Element* chains = element->FindElement("Chains"))
        GetChains().LoadFromXML(chains);
}

}  // namespace orvane::engine
