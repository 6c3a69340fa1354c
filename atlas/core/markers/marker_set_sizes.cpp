#include "atlas/core/markers/marker_set_sizes.h"

#include <array>
#include <optional>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "engine/core/base/ascii_text.h"
#include "genealogy/gendb_xml_pull.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

namespace orvane::atlas {
namespace {

// The kinds of members a set may hold, by their elements: the `MemberName` children of the set's
// first `ListName` element.
struct MemberKind {
    std::string_view ListName;
    std::string_view MemberName;
    std::string_view What;
};
constexpr std::array<MemberKind, 3> kMemberKinds{
    {{"places", "place", "markers"}, {"people", "person", "people"}, {"eventtypes", "eventtype", "event types"}}};
constexpr std::size_t kPlaceMarkers = 0;

std::optional<std::size_t> KindListedBy(std::string_view element)
{
    for (std::size_t kind = 0; kind < kMemberKinds.size(); ++kind)
        if (kMemberKinds[kind].ListName == element)
            return kind;
    return std::nullopt;
}

// The sets of a document as they are met, held to the limits.
class SetCensus {
public:
    // A "mapitem" begins.
    void StartSet()
    {
        if (++sets_ > TOVMapItemList::kMaxItems)
            throw EAppXMLError(TooManyMarkerSetsMessage());
        members_ = {};
    }
    // The set lists this many members of the kind.
    void Members(std::size_t kind, std::size_t count) { members_[kind] = count; }
    // The set ends; its title and item type are known now.
    void EndSet(std::string_view title, std::string_view itemType)
    {
        for (std::size_t kind = 0; kind < kMemberKinds.size(); ++kind)
            if (members_[kind] > TOVMapItemList::kMaxSetMembers)
                throw EAppXMLError(TooManySetMembersMessage(engine::TrimBlanks(title), kMemberKinds[kind].What));
        if (itemType != TOVPlaceMarkers::Class().ItemType)
            return;
        placeMarkers_ += members_[kPlaceMarkers];
        if (placeMarkers_ > TOVMapItemList::kMaxPlaceMarkers)
            throw EAppXMLError(TooManyPlaceMarkersMessage());
    }

private:
    int sets_ = 0;
    std::array<std::size_t, kMemberKinds.size()> members_{};
    std::size_t placeMarkers_ = 0;
};

// Steps into the first element of that name below the one entered last, depth first (children in
// order, each child's subtree before its next sibling); false when there is none.
bool EnterFirst(genealogy::TXmlPullReader& xml, std::string_view name)
{
    std::size_t depth = 0;
    for (;;) {
        if (xml.NextElement()) {
            xml.Enter();
            if (xml.Name() == name)
                return true;
            ++depth;
        } else if (depth-- == 0 || xml.Fault() != genealogy::TXmlPullFault::None) {
            return false;
        }
    }
}

// The children of that name of the element found last, which is passed over with them.
std::size_t CountChildren(genealogy::TXmlPullReader& xml, std::string_view name)
{
    std::size_t count = 0;
    xml.Enter();
    while (xml.NextElement()) {
        if (xml.Name() == name)
            ++count;
        xml.Skip();
    }
    return count;
}

}  // namespace

std::string TooManyMarkerSetsMessage()
{
    return "The file holds more than " + std::to_string(TOVMapItemList::kMaxItems) +
           " marker sets, more than an atlas can show";
}

std::string TooManySetMembersMessage(std::string_view title, std::string_view what)
{
    return "The marker set \"" + std::string(title) + "\" holds more than " +
           std::to_string(TOVMapItemList::kMaxSetMembers) + " " + std::string(what) + ", more than a marker set can hold";
}

std::string TooManyPlaceMarkersMessage()
{
    return "The marker sets hold more than " + std::to_string(TOVMapItemList::kMaxPlaceMarkers) +
           " place markers together, more than an atlas can hold";
}

std::string PlaceMarkersFullMessage(std::string_view stopped)
{
    return "The marker sets hold " + std::to_string(TOVMapItemList::kMaxPlaceMarkers) +
           " place markers together, as many as an atlas can hold: " + std::string(stopped);
}

void CheckMarkerSetSizes(std::string_view bytes)
{
    // The document read as its bytes stand: its element names are ASCII in every 8-bit form.
    const bool windows1252 = text::isWindows1252Compatible(text::declaredXmlEncoding(bytes));
    genealogy::TXmlPullReader xml(bytes);
    if (!xml.NextElement())
        return;
    xml.Enter();
    if (!EnterFirst(xml, "mapitems"))
        return;
    SetCensus census;
    while (xml.NextElement()) {
        if (xml.Name() != "mapitem") {
            xml.Skip();
            continue;
        }
        census.StartSet();
        xml.Enter();
        std::optional<std::string> itemType;
        std::array<bool, kMemberKinds.size()> listed{};
        while (xml.NextElement()) {
            const std::optional<std::size_t> kind = KindListedBy(xml.Name());
            if (xml.Name() == "itemtype" && !itemType) {
                itemType = std::string(xml.ReadText());
            } else if (kind && !listed[*kind]) {
                listed[*kind] = true;
                census.Members(*kind, CountChildren(xml, kMemberKinds[*kind].MemberName));
            } else {
                xml.Skip();
            }
        }
        if (xml.Fault() != genealogy::TXmlPullFault::None)
            return;
        const std::string_view title = engine::TrimBlanks(xml.LeftText());
        census.EndSet(windows1252 ? text::windows1252ToUtf8(title) : std::string(title), itemType.value_or(""));
        xml.ReleaseTexts();
    }
}

void CheckMarkerSetSizes(const TAppXMLElement& mapItems)
{
    SetCensus census;
    for (const TAppXMLElement& element : mapItems.Elements()) {
        if (element.Name() != "mapitem")
            continue;
        census.StartSet();
        for (std::size_t kind = 0; kind < kMemberKinds.size(); ++kind) {
            std::size_t count = 0;
            const pugi::xml_node list = element.Element(kMemberKinds[kind].ListName).Node();
            for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element && kMemberKinds[kind].MemberName == child.name())
                    ++count;
            census.Members(kind, count);
        }
        census.EndSet(element.Text(), element.ReadText("itemtype"));
    }
}

}  // namespace orvane::atlas
