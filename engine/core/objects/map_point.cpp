/*
 * Implements the point object. Most setters change a field only when the new value differs, and
 * then mark the object modified. The rectangle and centroid are cached and rebuilt when next asked
 * for, and attribute values stay unread until first used. An edit runs BeginEdit, then the
 * setters, then EndEdit, which writes a modified object into its data link, posts it and tells the
 * source; CancelEdit only clears the mark. The same fields are also written to and read from an
 * XML element.
 */
#include "engine/core/objects/map_point.h"

#include <limits>
#include <typeinfo>

#include "engine/core/base/comma_list.h"
#include "engine/core/base/number_text.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/render/renderer.h"
#include "engine/core/view/projector.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {

namespace {

// A rectangle of size 1 by 1 built at the point, the extent a point object is given.
TGMER unitMERAt(const TGPointLL& point) { return MakeMER(point.Longitude, point.Latitude, 1, 1); }

}  // namespace

TGMapPoint::TGMapPoint() = default;

TGMapPoint::~TGMapPoint() = default;

TGPointLL TGMapPoint::GetCentroid()
{
    // A centroid still marked not computed reports height 0 and keeps it, so later calls see it as
    // computed.
    if (!CentroidComputed())
        centroid_.Height = 0;
    return centroid_;
}

void TGMapPoint::StoreCentroid(const TGPointLL& point)
{
    centroid_ = point;
    // Setting the centroid also replaces the cached rectangle with one at the new position.
    mer_ = unitMERAt(point);
    modified_ = true;
}

void TGMapPoint::SetCentroid(const TGPointLL& point) { StoreCentroid(point); }

void TGMapPoint::SetFlag(std::uint8_t flag, bool on)
{
    // Example: flags 0x01 with Hidden (0x02) turned on give 0x03. Turning it on again yields the
    // same byte, and the object is not marked modified.
    const auto flags = static_cast<std::uint8_t>(on ? flags_ | flag : flags_ & ~flag);
    if (flags == flags_)
        return;
    flags_ = flags;
    modified_ = true;
}

void TGMapPoint::SetHidden(bool hidden) { SetFlag(MapObjectFlags::Hidden, hidden); }

void TGMapPoint::SetObjectDataCSL(const std::string& text)
{
    if (text == objectDataCSL_)
        return;
    objectDataCSL_ = text;
    modified_ = true;
}

std::string TGMapPoint::GetObjectDataCSL()
{
    // The tab marker means the values have not been read. The first call fetches the list from the
    // data link (empty without one) and caches it, so later calls do not reach the link.
    if (objectDataCSL_ == kNotRead)
        objectDataCSL_ = dataLink_ ? dataLink_->GetCSL() : std::string();
    return objectDataCSL_;
}

void TGMapPoint::SetPresenterID(std::int32_t id)
{
    if (id == presenterID_)
        return;
    presenterID_ = id;
    modified_ = true;
}

void TGMapPoint::SetUserID(const std::string& id)
{
    if (id == userID_)
        return;
    userID_ = id;
    modified_ = true;
}

void TGMapPoint::SetSelected(bool selected)
{
    // Selection is held by the source, keyed by id. Without a source nothing happens, and
    // GetSelected reads false.
    if (objectSource_)
        objectSource_->SetObjectSelected(objectID_, selected);
}

TGMER TGMapPoint::GetMER()
{
    // An empty cached rectangle is rebuilt from the centroid, which may itself be computed here.
    if (MERIsEmpty(mer_))
        mer_ = unitMERAt(GetCentroid());
    return mer_;
}

// The generic answer is built from the virtual getters, so an override in any derived class is
// honoured. Polys also report selection, loaded chains and closedness, and a hidden object reports
// only Hidden.
TGDrawingFacts IGMapPoint::DrawingFacts()
{
    TGDrawingFacts facts;
    facts.Hidden = GetHidden();
    if (facts.Hidden)
        return facts;
    facts.MER = GetMER();
    facts.PresenterID = GetPresenterID();
    if (IGMapPoly* poly = AsMapPoly()) {
        facts.Selected = GetSelected();
        facts.Chains = poly->LoadedChains();
        facts.Closed = poly->GetClosed();
    }
    return facts;
}

// Only an object whose exact class is TGMapPoint takes the direct path. A subclass may override
// any getter, so it goes through the generic version.
TGDrawingFacts TGMapPoint::DrawingFacts()
{
    // A class of its own may answer any of the questions itself.
    return typeid(*this) == typeid(TGMapPoint) ? ownDrawingFacts() : IGMapPoint::DrawingFacts();
}

TGDrawingFacts TGMapPoint::ownDrawingFacts()
{
    // One object returned on every path: it is built where the caller wants it.
    TGDrawingFacts facts;
    // Qualified calls bind to this class's getters statically, skipping the virtual lookup for
    // every object of every frame.
    facts.Hidden = TGMapPoint::GetHidden();
    if (!facts.Hidden) {
        facts.MER = TGMapPoint::GetMER();
        facts.PresenterID = presenterID_;
    }
    return facts;
}

void TGMapPoint::SetMER(const TGMER& mer)
{
    mer_ = mer;
    modified_ = true;
}

void TGMapPoint::InvalidateMER()
{
    // Marks the centroid not computed and empties the rectangle, so both are recomputed on next
    // use. For a point, GetCentroid then yields height 0 and GetMER a 1 x 1 rectangle at the
    // stored position.
    centroid_.Height = kHeightNotComputed;
    ClearMER(mer_);
    modified_ = true;
}

std::string TGMapPoint::GetColumnText(int column) { return GetCommaItem(GetObjectDataCSL(), column); }

void TGMapPoint::SetColumnText(int column, const std::string& text)
{
    // Reading through GetObjectDataCSL loads an unread list first, so the other items survive the
    // rewrite of this one.
    SetObjectDataCSL(SetCommaItem(GetObjectDataCSL(), text, column));
    modified_ = true;
}

double TGMapPoint::GetColumnFloat(int column)
{
    // Text that does not parse as a number gives NaN, not 0.
    return StrToFloatPoint(GetColumnText(column), std::numeric_limits<double>::quiet_NaN());
}

void TGMapPoint::SetColumnFloat(int column, double value) { SetColumnText(column, FloatToStrPoint(value)); }

void TGMapPoint::SetDataLink(std::unique_ptr<TGDataLink> link)
{
    if (link.get() != dataLink_.get())
        dataLink_ = std::move(link);
}

TGLayer* TGMapPoint::GetLayer() const { return objectSource_ ? objectSource_->Layer() : nullptr; }

void TGMapPoint::Assign(IGMapPoint& other)
{
    // Copies through the setters, so each changed field marks this object modified. The closing
    // InvalidateMER discards the copied rectangle and centroid height, so both are recomputed from
    // this object's own data.
    SetMER(other.GetMER());
    SetCentroid(other.GetCentroid());
    SetHidden(other.GetHidden());
    SetObjectDataCSL(other.GetObjectDataCSL());
    SetPresenterID(other.GetPresenterID());
    SetUserID(other.GetUserID());
    InvalidateMER();
}

TGRef<IGMapPoint> TGMapPoint::CreateSame() const { return TGRef<IGMapPoint>(MakeInterfaced<TGMapPoint>()); }

TGRef<IGMapPoint> TGMapPoint::Clone()
{
    // CreateSame is virtual, so a derived class clones into its own type, and its own Assign does
    // the copying.
    TGRef<IGMapPoint> copy = CreateSame();
    copy->Assign(*this);
    return copy;
}

void TGMapPoint::Delete()
{
    // Removing the object from its source drops the source's reference, which may be the last.
    const TGRef<IGMapPoint> keepAlive(this);
    // Unselect first while the id and source are still known, then delete the stored record, and
    // take the object out of its source last.
    SetSelected(false);
    if (dataLink_)
        dataLink_->Delete();
    if (objectSource_)
        objectSource_->Remove(*this);
}

std::int64_t TGMapPoint::DataSize() const
{
    // Counts the object itself plus the capacity of its two strings; the data link is not counted.
    return static_cast<std::int64_t>(sizeof(*this) + userID_.capacity() + objectDataCSL_.capacity());
}

void TGMapPoint::BeginEdit()
{
    if (objectSource_)
        objectSource_->BeginEdit(*this);
    // BeginEdit sets the mark whatever happens, so an EndEdit after it writes the record when a
    // link exists, unless the mark is cleared in between.
    modified_ = true;
}

void TGMapPoint::EndEdit()
{
    // Without a data link nothing is written and the source is not told, though the mark is
    // cleared either way. Invalidating first makes the saved centroid and rectangle freshly
    // computed.
    if (modified_ && dataLink_) {
        InvalidateMER();
        SaveToDataLink(nullptr);
        dataLink_->Post();
        if (objectSource_)
            objectSource_->EndEdit(*this);
    }
    modified_ = false;
}

void TGMapPoint::CancelEdit()
{
    modified_ = false;
    // Fields already changed are not restored; only the mark is cleared, and the source is told
    // the edit ended.
    if (objectSource_)
        objectSource_->EndEdit(*this);
}

void TGMapPoint::LoadFromDataLink(std::unique_ptr<TGDataLink> link)
{
    SetDataLink(std::move(link));
    if (!dataLink_)
        return;
    // Fields are assigned directly rather than through the setters, so loading does not mark the
    // object modified.
    presenterID_ = dataLink_->GetPresenterID();
    flags_ = dataLink_->GetState();
    objectID_ = dataLink_->GetID();
    mer_ = dataLink_->GetMER();
    centroid_ = dataLink_->GetCentroid();
    userID_ = dataLink_->GetUserID();
    // The attribute values are then read only when GetObjectDataCSL first asks for them.
    objectDataCSL_.assign(1, kNotRead.front());  // a one-character marker; copying the view trips a false overlap warning of GCC 12
}

void TGMapPoint::SaveToDataLink(std::unique_ptr<TGDataLink> link)
{
    // A null link keeps the current one, which is how EndEdit calls this.
    if (link)
        SetDataLink(std::move(link));
    if (!dataLink_)
        return;
    dataLink_->SetUserID(userID_);
    dataLink_->SetCentroid(GetCentroid());
    dataLink_->SetMER(GetMER());
    dataLink_->SetPresenterID(presenterID_);
    dataLink_->SetState(flags_);
    dataLink_->SetCSL(GetObjectDataCSL());
    // Kind and SaveKindData are the hooks through which a derived class adds its own record kind
    // and data.
    dataLink_->SetKind(static_cast<std::uint8_t>(Kind()));
    SaveKindData(*dataLink_);
}

void TGMapPoint::SaveEnvironment(TGXML_Element& element)
{
    element.SetAttribute("Class", ClassName());
    element.SetAttribute("Centroid", PointLLToStr(GetCentroid()), {}, true);
    element.SetBoolAttribute("Hidden", GetHidden(), false);
    element.SetAttribute("CSL", GetObjectDataCSL());
    element.SetIntegerAttribute("PresenterID", presenterID_, 0);
    element.SetAttribute("UserID", userID_);
}

void TGMapPoint::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    // This goes through the setters, so loading an element marks the object modified, and the
    // centroid setter also resets the rectangle.
    SetCentroid(StrToPointLL(element->GetAttribute("Centroid")));
    SetHidden(element->GetBoolAttribute("Hidden", false));
    SetObjectDataCSL(element->GetAttribute("CSL"));
    SetPresenterID(element->GetIntegerAttribute("PresenterID", 0));
    SetUserID(element->GetAttribute("UserID"));
}

std::string TGMapPoint::GetXML()
{
    TGXML_Document document("MapObject");
    SaveEnvironment(document.Root());
    return document.SaveToString();
}

void TGMapPoint::SetXML(const std::string& text)
{
    TGXML_Document document("MapObject");
    document.LoadFromString(text);
    LoadEnvironment(&document.Root());
}

void TGMapPoint::Render(TGGlobeContext& globe)
{
    const TGPointLL centroid = GetCentroid();
    TPoint screen;
    // A position the projector cannot place is not drawn. Otherwise a 4 x 4 ellipse is drawn
    // centred on the screen point.
    if (!globe.Projector().LLToXY(centroid.Longitude, centroid.Latitude, screen))
        return;
    globe.Renderer().Ellipse({screen.X - 2, screen.Y - 2, screen.X + 2, screen.Y + 2});
}

int TGMapPoint::PointInMER(const TGPointLL& point, std::int32_t tolerance)
{
    if (GetHidden())
        return 0;
    // The rectangle is grown by the tolerance in both directions before the point is located.
    return static_cast<int>(MERLocatePoint(InflateMER(GetMER(), tolerance, tolerance), point));
}

bool TGMapPoint::PointInObject(const TGPointLL& point, std::int32_t tolerance)
{
    // A point object is hit whenever the point falls in its grown rectangle; there is no finer
    // shape test.
    return PointInMER(point, tolerance) != 0;
}

// Only the centroid is tested, not the rectangle.
bool TGMapPoint::InMER(const TGMER& mer) { return MERContainsPoint(mer, GetCentroid()); }

}  // namespace orvane::engine
