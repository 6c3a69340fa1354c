/*
 * Owns an atlas's marker sets, each of which has its own layer under one group layer. The list
 * adds that group layer to the globe's root layer, or keeps it itself when there is no globe. The
 * list listens to the globe so that it takes its group layer back before the globe's layer tree is
 * destroyed. An item is made through its class for this list before Add takes it. Saving first
 * checks the file's count limits and then writes one "mapitem" per set; loading checks sizes
 * before building the document tree and makes each element into an item of the class its
 * "itemtype" names.
 */
#include "atlas/core/markers/map_item_list.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/util/app_xml.h"
#include "engine/core/base/ascii_text.h"
#include "engine/core/base/file_replacement.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"

namespace orvane::atlas {
namespace {

// The class a "mapitem" element's item type names; the plain item for any other word.
const TOVMapItemClass& ClassOfItemType(std::string_view itemType)
{
    // The first of the three classes whose stored word equals itemType is used; a missing or
    // unknown word gives the plain item, which reads only the title.
    for (const TOVMapItemClass* itemClass :
         {&TOVGenealogyMarkers::Class(), &TOVPlaceMarkers::Class(), &TOVMarker::Class()})
        if (itemClass->ItemType == itemType)
            return *itemClass;
    return TOVMapItem::Class();
}

// What a set holds more of than a file may keep; nothing when it keeps within the limit.
std::optional<std::string_view> OverSetLimit(const TOVMapItem& item)
{
    // A place set counts its places. A genealogy set counts people and event types only while it
    // lists them: with AllPeople set, the People list is not counted, whatever it holds.
    if (const auto* places = dynamic_cast<const TOVPlaceMarkers*>(&item);
        places && static_cast<std::size_t>(places->PlaceCount()) > TOVMapItemList::kMaxSetMembers)
        return "markers";
    if (const auto* genealogy = dynamic_cast<const TOVGenealogyMarkers*>(&item)) {
        if (!genealogy->AllPeople && genealogy->People.GetCount() > TOVMapItemList::kMaxSetMembers)
            return "people";
        if (!genealogy->AllEventTypes && genealogy->EventTypes.GetCount() > TOVMapItemList::kMaxSetMembers)
            return "event types";
    }
    return std::nullopt;
}

}  // namespace

TOVMapItemList::TOVMapItemList(genealogy::TGenDatabase* database, engine::TGGlobe* globe)
    : database_(database), globe_(globe)
{
    // The group layer exists in both cases, so items made for a list without a globe still have a
    // layer to add theirs under.
    auto layer = std::make_unique<engine::TGLayer>(globe);
    layer_ = layer.get();
    if (globe_) {
        globe_->RootLayer()->Layers().Add(std::move(layer));
        globe_->AddListener(*this);
    } else {
        heldLayer_ = std::move(layer);
    }
}

TOVMapItemList::~TOVMapItemList()
{
    // The items go first, each deleting its layer from the group layer while that layer still
    // exists; only then is the group layer taken from the root. After the globe has gone, globe_
    // is null and heldLayer_ frees the group layer together with the list.
    Clear();
    if (globe_) {
        globe_->RemoveListener(*this);
        globe_->RootLayer()->Layers().Delete(layer_);
    }
}

void TOVMapItemList::GlobeNotify(engine::TGGlobe& globe, engine::TGGlobeNotification code)
{
    // The globe is being destroyed, and its layer tree with it: the group layer comes here.
    if (code != engine::TGGlobeNotification::Destroyed || &globe != globe_)
        return;
    // Remove hands the group layer, with the items' layers below it, back to the list; the null
    // globe_ then makes the destructor skip the globe.
    heldLayer_ = globe_->RootLayer()->Layers().Remove(layer_);
    globe_ = nullptr;
}

TOVMapItem& TOVMapItemList::Items(int index) const
{
    // Valid indexes run from 0 to Count() - 1; any other index throws std::out_of_range.
    if (index < 0 || index >= Count())
        throw std::out_of_range("TOVMapItemList: index " + std::to_string(index) + " out of range");
    return *items_[static_cast<std::size_t>(index)];
}

int TOVMapItemList::IndexOf(const TOVMapItem* item) const
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [item](const std::unique_ptr<TOVMapItem>& held) { return held.get() == item; });
    // Gives -1 for a null item or for one this list does not hold.
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TOVMapItemList::Clear()
{
    // Last first, so the layers leave their store from its end.
    while (!items_.empty())
        items_.pop_back();
    FilterMinYear = kOpenMinYear;
    FilterMaxYear = kOpenMaxYear;
}

TOVMapItem& TOVMapItemList::Add(std::unique_ptr<TOVMapItem> item)
{
    // Refuses a null item and an item made for another list, because that item's layer sits under
    // the other list's group layer.
    if (!item || &item->Owner() != this)
        throw std::invalid_argument("TOVMapItemList: an item is added only to the list it was made for");
    items_.push_back(std::move(item));
    return *items_.back();
}

void TOVMapItemList::Delete(const TOVMapItem* item)
{
    const int index = IndexOf(item);
    // Erasing destroys the item and its layer; for an item the list does not hold, nothing
    // happens.
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

TOVMapItem& TOVMapItemList::AddItem(const TOVMapItemClass& itemClass) { return Add(itemClass.Create(*this)); }

void TOVMapItemList::GetYearRange(std::int32_t& minYear, std::int32_t& maxYear) const
{
    minYear = kOpenMinYear;
    maxYear = kOpenMaxYear;
    // Only visible sets count; with none visible, both ends stay open.
    for (const auto& item : items_)
        if (item->Visible())
            ExtendYearRange(minYear, maxYear, item->MinYear(), item->MaxYear());
}

// --- MapItems.xml ------------------------------------------------------------------------------

void TOVMapItemList::SaveTo(const TAppXMLWriter::TSink& sink) const
{
    // What the file could not be read back with is refused before a byte is written.
    if (Count() > kMaxItems)
        throw EAppXMLError("The atlas holds more than " + std::to_string(kMaxItems) +
                           " marker sets, more than an atlas file can hold");
    for (const auto& item : items_)
        if (const std::optional<std::string_view> what = OverSetLimit(*item))
            throw EAppXMLError(TooManySetMembersMessage(item->Title(), *what));
    // The total over all place sets is checked as well, since each set can keep within its own
    // limit while their sum goes beyond the file's.
    if (PlaceMarkerCount() > kMaxPlaceMarkers)
        throw EAppXMLError(TooManyPlaceMarkersMessage());
    TAppXMLWriter out(sink, "root");
    out.Open("mapitems");
    for (const auto& item : items_) {
        out.Open("mapitem");
        item->SaveToXML(out);
        out.Close();
    }
    out.Close();
    out.Finish();
}

std::vector<std::string> TOVMapItemList::LoadFromDocument(const TAppXMLDocument& document)
{
    const TAppXMLElement mapItems = document.Root().FindFirst("mapitems");
    CheckMarkerSetSizes(mapItems);
    for (const TAppXMLElement& element : mapItems.Elements()) {
        if (element.Name() != "mapitem")
            continue;
        // Items are appended to those already in the list, because loading does not clear it
        // first. Each item is added before it reads its element, so if LoadFromXML throws, the
        // item stays in the list.
        AddItem(ClassOfItemType(element.ReadText("itemtype"))).LoadFromXML(element);
    }
    std::vector<std::string> warnings;
    // Only the document's own warning about what it did not read is passed on, under the name
    // "MapItems.xml".
    if (std::optional<std::string> warning = document.UnreadWarning("MapItems.xml"))
        warnings.push_back(std::move(*warning));
    return warnings;
}

std::string TOVMapItemList::SaveToBytes() const
{
    std::string bytes;
    SaveTo([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

std::vector<std::string> TOVMapItemList::LoadFromBytes(std::string_view bytes)
{
    // Refused before the document's tree is made, which costs far more than its bytes.
    CheckMarkerSetSizes(bytes);
    return LoadFromDocument(TAppXMLDocument::FromBytes(bytes));
}

TFileResult TOVMapItemList::SaveToFile(const std::filesystem::path& fileName) const
{
    try {
        // Commit is reached only when SaveTo finished without throwing. Any exception, including
        // the limit errors thrown before writing, becomes a failed result instead of leaving this
        // method.
        engine::TGFileReplacement file(fileName);
        SaveTo([&file](std::string_view piece) { file.Write(piece); });
        file.Commit();
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(error.what());
    }
}

TFileResult TOVMapItemList::LoadFromFile(const std::filesystem::path& fileName)
{
    std::string bytes;
    try {
        bytes = TAppXMLDocument::ReadFileBytes(fileName);
    } catch (const std::exception& error) {
        // A failure to read the file is reported with the exception's message alone; a failure to
        // load is reported below with the file's name in front of it.
        return TFileResult::Failed(error.what());
    }
    try {
        const std::vector<std::string> warnings = LoadFromBytes(bytes);
        TFileResult result;
        // Only the first warning reaches the result.
        if (!warnings.empty())
            result.Warning = warnings.front();
        return result;
    } catch (const std::exception& error) {
        return TFileResult::Failed(fileName.filename().string() + ": " + error.what());
    }
}

std::size_t TOVMapItemList::PlaceMarkerCount() const
{
    std::size_t count = 0;
    for (const auto& item : items_)
        if (const auto* places = dynamic_cast<const TOVPlaceMarkers*>(item.get()))
            count += static_cast<std::size_t>(places->PlaceCount());
    return count;
}

std::size_t TOVMapItemList::PlaceMarkerRoom() const
{
    const std::size_t count = PlaceMarkerCount();
    // The room is held at zero when the list is already over the limit, so the unsigned
    // subtraction cannot wrap around.
    return count < kMaxPlaceMarkers ? kMaxPlaceMarkers - count : 0;
}

}  // namespace orvane::atlas
