/*
 * Builds the genealogy's markers from the people and event types chosen, either all or a listed
 * few. Rebuild clears the database's SelectionTag flags, tags the chosen types, and walks each
 * chosen person's own and spouse-family events, tagging the events kept with their owners and
 * places. When connectors are drawn, it links each person's dated, geocoded events in date order.
 * It then makes one symbol per tagged geocoded place, with one label line per tagged event there.
 * LDSCutOffDate and IsEventIncluded can drop "LDS " events dated after a person's death, or after
 * birth plus 110 years. SaveToXML and LoadFromXML keep each choice as "all" or a list of ids.
 */
#include "atlas/core/markers/genealogy_markers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "atlas/core/markers/label_template.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_connector.h"
#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/util/app_xml.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;

constexpr std::int32_t kYearsToProxyAge = 110;

// year + 110 in 32 bits, kept within what a date's year holds.
// A year before the common era (negative) passes over the missing year 0.
std::int16_t AddProxyAge(std::int16_t year)
{
    // Worked: 1900 gives 2010; -50 gives 60, stepped to 61 for the missing year 0; -200 gives -90.
    std::int32_t later = std::int32_t{year} + kYearsToProxyAge;
    if (year < 0 && later >= 0)
        ++later;
    // Only the upper end is clamped: 32700 + 110 becomes 32767.
    return static_cast<std::int16_t>(std::min<std::int32_t>(later, std::numeric_limits<std::int16_t>::max()));
}

// An id attribute, 0 when missing or not a number.
std::int32_t IdOf(const TAppXMLElement& element)
{
    // AppXMLStrToInt may throw on text that is not a number; that too reads as 0.
    try {
        return AppXMLStrToInt(element.Attribute("id"), 0);
    } catch (const EAppXMLError&) {
        return 0;
    }
}

// Reads "people" or "eventtypes": "all" sets the flag (and when true empties the list and ends
// the element); each known id clears the flag and joins the list. A present element starts
// from false and an empty list.
template <class List>
void LoadChoice(const TAppXMLElement& parent, std::string_view memberName, bool& all, List& list,
                typename List::ItemType* (*find)(TGenDatabase&, std::int32_t), TGenDatabase* database)
{
    all = false;
    list.Clear();
    // An id named twice is one member: the list never grows past the genealogy, whatever the
    // file repeats.
    std::unordered_set<const typename List::ItemType*> members;
    for (const TAppXMLElement& child : parent.Elements()) {
        // A false "all" leaves the members read so far in place; a true one returns at once, so
        // members after it are never read.
        if (child.Name() == "all") {
            all = child.TextAsBool(false);
            if (all) {
                list.Clear();
                return;
            }
        } else if (child.Name() == memberName && database) {
            // An id the database does not hold, and every id when there is no database, adds
            // nothing.
            if (auto* item = find(*database, IdOf(child)); item && members.insert(item).second) {
                all = false;
                list.Add(item);
            }
        }
    }
}

// The element `name` with "all" or one `memberName` per member.
template <class List>
void SaveChoice(TAppXMLWriter& out, std::string_view name, std::string_view memberName, bool all, const List& list)
{
    out.Open(name);
    out.WriteBool("all", all, false);
    if (!all) {
        for (const auto* item : list) {
            out.Open(memberName);
            // An item with ID 0 is written without an id attribute, and reads back through IdOf as
            // 0.
            if (item->ID != 0)
                out.SetAttribute("id", std::to_string(item->ID));
            out.Close();
        }
    }
    out.Close();
}

// Copies the item pointers, so both lists point at the same database items.
template <class List>
void CopyMembers(List& target, const List& source)
{
    target.Clear();
    for (auto* item : source)
        target.Add(item);
}

}  // namespace

// A death date, when there is one, is the cut-off itself; otherwise the birth date plus 110 years.
TFlexDate LDSCutOffDate(const TGenIndiv& person)
{
    if (person.Death)
        return person.Death->Date;
    if (!person.Birth)
        return {};
    TFlexDate cutOff = person.Birth->Date;
    // A birth without a year gives no cut-off: adding to an unknown year would make one up.
    if (FlexDatePartIsEmpty(cutOff.Date1) || cutOff.Date1.Year == 0)
        return {};
    // A birth range 1850 to 1855 gives a cut-off range 1960 to 1965; a Date2 year of 0 is left
    // unset.
    cutOff.Date1.Year = AddProxyAge(cutOff.Date1.Year);
    if (cutOff.Date2.Year != 0)
        cutOff.Date2.Year = AddProxyAge(cutOff.Date2.Year);
    return cutOff;
}

const TOVMapItemClass& TOVGenealogyMarkers::Class()
{
    static const TOVMapItemClass itemClass{
        "genealogy", "TOVGenealogyMarkers", [](TOVMapItemList& owner) -> std::unique_ptr<TOVMapItem> {
            return std::make_unique<TOVGenealogyMarkers>(owner);
        }};
    return itemClass;
}

TOVGenealogyMarkers::TOVGenealogyMarkers(TOVMapItemList& owner) : TOVMarker(owner)
{
    LabelSettings().Template = "[Short Place]";
}

bool TOVGenealogyMarkers::IsEventIncluded(const TGenEvent& event, const TFlexDate& cutOff) const
{
    // Every event is kept when the option is off, when there is no cut-off or when the event has
    // no type.
    if (!NoLDSProxyEvents || FlexDateIsEmpty(cutOff) || !event.EventType)
        return true;
    if (!event.EventType->Name.starts_with("LDS "))
        return true;
    if (FlexDateIsEmpty(event.Date))
        return true;
    // An LDS event is kept only when the cut-off is strictly later, so one dated on the cut-off
    // itself is dropped.
    return CompareFlexDates(cutOff, event.Date) > 0;
}

void TOVGenealogyMarkers::Assign(const TOVMapItem& source)
{
    TOVMarker::Assign(source);
    const auto* set = dynamic_cast<const TOVGenealogyMarkers*>(&source);
    if (!set)
        return;
    AllPeople = set->AllPeople;
    CopyMembers(People, set->People);
    AllEventTypes = set->AllEventTypes;
    CopyMembers(EventTypes, set->EventTypes);
    NoLDSProxyEvents = set->NoLDSProxyEvents;
}

void TOVGenealogyMarkers::Rebuild()
{
    // With no database the base rebuild is all there is, and the globe is only redrawn.
    TOVMarker::Rebuild();
    TGenDatabase* database = Owner().Database();
    if (!database) {
        RedrawGlobe();
        return;
    }
    // Tags left by an earlier rebuild would otherwise let its people, places and events leak into
    // this one.
    database->EventTypes.ClearTags();
    database->Individuals.ClearTags();
    database->Families.ClearTags();
    database->Places.ClearTags();
    database->Events.ClearTags();

    // Either the whole database or the chosen members; the two passes below use only the tags, not
    // these lists.
    const TGenIndivList& persons = AllPeople ? database->Individuals : People;
    const TGenEventTypeList& types = AllEventTypes ? database->EventTypes : EventTypes;
    for (TGenEventType* type : types)
        type->SelectionTag = true;

    const bool connect = SymbolArtist().ConnectorSize > 0;
    TGenEventList personEvents;
    for (TGenIndiv* person : persons) {
        personEvents.Clear();
        const TFlexDate cutOff = LDSCutOffDate(*person);
        const auto consider = [&](TGenEvent* event, TGenIDItem& owner) {
            // Skips events of untagged types and LDS events past the person's cut-off.
            if (!event->EventType || !event->EventType->SelectionTag || !IsEventIncluded(*event, cutOff))
                return;
            // The person, or the family for a spouse-family event, is tagged as owning a kept
            // event.
            owner.SelectionTag = true;
            if (event->Place)
                event->Place->SelectionTag = true;
            personEvents.Add(event);
            event->SelectionTag = true;
            ExtendYearRange(event->Date);
        };
        for (TGenEvent* event : person->Events)
            consider(event, *person);
        for (TGenFamily* family : person->SpouseFamilies)
            for (TGenEvent* event : family->Events)
                consider(event, *family);
        // With no connector size, or no kept events for this person, no connector is made.
        if (!connect || personEvents.IsEmpty())
            continue;
        // Sorted so that the connector visits the person's places in time order.
        personEvents.SortByDate();
        const auto connector = TMarkerConnector::Create(this, &ConnectorLayer(), ConnectorPresenter().PresenterID());
        // Only dated events at geocoded places join the connector.
        for (const TGenEvent* event : personEvents)
            if (event->Place && event->Place->IsGeocoded() && !FlexDateIsEmpty(event->Date))
                connector->AddPlace(event);
    }

    const TLabelTemplate labelTemplate(LabelSettings().Template);
    // A label of the place alone ("[Short Place]", the default) is made once for the place rather
    // than again for each of its events.
    const bool onePerPlace = labelTemplate.DependsOnlyOnPlace();
    std::vector<TMarkerSymbolEvent> lines;
    // A place gets a symbol only when it is geocoded and an event kept above tagged it.
    for (const TGenPlace* place : database->Places) {
        if (!place->SelectionTag || !place->IsGeocoded())
            continue;
        const auto symbol = TMarkerSymbol::CreateForGenPlace(this, &SymbolLayer(), SymbolPresenter().PresenterID(), *place);
        lines.clear();
        std::optional<std::string> placeLabel;
        for (const TGenEvent* event : place->Events) {
            if (!event->SelectionTag)
                continue;
            const FlexYearRange years = FlexDateYearRange(event->Date);
            // For a place-only template, the first tagged event's expansion is stored in
            // placeLabel and reused for the rest of the place's events.
            if (!onePerPlace)
                lines.push_back({labelTemplate.Expand(*event), years.firstYear, years.lastYear});
            else
                lines.push_back({placeLabel ? *placeLabel : *(placeLabel = labelTemplate.Expand(*event)),
                                 years.firstYear, years.lastYear});
        }
        // The lines are moved into the symbol, and cleared again at the next place.
        if (!lines.empty())
            symbol->AddEvents(std::move(lines));
    }
    RedrawGlobe();
}

// --- MapItems.xml ------------------------------------------------------------------------------

void TOVGenealogyMarkers::SaveToXML(TAppXMLWriter& out) const
{
    TOVMarker::SaveToXML(out);
    SaveChoice(out, "people", "person", AllPeople, People);
    SaveChoice(out, "eventtypes", "eventtype", AllEventTypes, EventTypes);
}

void TOVGenealogyMarkers::LoadFromXML(const TAppXMLElement& element)
{
    TOVMarker::LoadFromXML(element);
    // Without a database, LoadChoice still empties the lists and reads "all", but can find no
    // members.
    TGenDatabase* database = Owner().Database();
    // A missing element leaves the current choice as it was.
    if (const TAppXMLElement people = element.Element("people"))
        LoadChoice(
            people, "person", AllPeople, People,
            [](TGenDatabase& db, std::int32_t id) { return db.Individuals.FindByID(id); }, database);
    if (const TAppXMLElement types = element.Element("eventtypes"))
        LoadChoice(
            types, "eventtype", AllEventTypes, EventTypes,
            [](TGenDatabase& db, std::int32_t id) { return db.EventTypes.FindByID(id); }, database);
}

}  // namespace orvane::atlas
