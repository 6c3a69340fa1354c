#include "genealogy/gen_reader.h"

#include "genealogy/gen_text.h"
#include "genealogy/temples.h"

#include <vector>

namespace orvane::genealogy {
namespace {

// Finds the item with this text in a name list kept sorted by text, or inserts a new one where
// it belongs and declares the list still sorted, so the next lookup needs no sort.
template <typename List>
typename List::Item* findOrAddText(List& list, std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    const TGenFindResult found = list.Find(trimmed);
    if (found.Found)
        return list.GetItem(found.Index);
    auto* item = list.InsertNew(found.Index);
    item->Text = std::string(trimmed);
    list.SetSortedBy(TGenSortOrder::ByText);
    return item;
}

// The same, asking `known` first when there is one and keeping what the list gives there. The
// key is a view of the item's own text, which lives as long as the item and equals the trimmed
// text the list was searched for.
template <typename List>
typename List::Item* findOrAddText(List& list, std::string_view text, TGenTextIndex<typename List::Item>* known)
{
    if (known == nullptr)
        return findOrAddText(list, text);
    const std::string_view trimmed = TrimBlanks(text);
    const std::uint32_t hash = known->HashOf(trimmed);
    if (auto* found = known->Find(trimmed, hash))
        return found;
    auto* item = findOrAddText(list, trimmed);
    known->Add(item->Text, hash, item);
    return item;
}

// Calls `visit` with each part of the text between separators. Every part is visited when
// `keepEmpty`; otherwise empty parts are skipped except the last, which is always visited.
// Visiting in place keeps the hot import path free of a list per name.
template <typename Visit>
void forEachPart(std::string_view text, char separator, bool keepEmpty, Visit visit)
{
    std::size_t start = 0;
    for (auto found = text.find(separator); found != std::string_view::npos; found = text.find(separator, start)) {
        const auto part = text.substr(start, found - start);
        if (keepEmpty || !part.empty())
            visit(part);
        start = found + 1;
    }
    visit(text.substr(start));
}

// The full name of a place as its trimmed parts give it, so that a place found by this name
// and a place made from it agree.
std::string normalizedPlaceName(std::string_view name)
{
    std::vector<std::string_view> parts;
    forEachPart(name, ',', true, [&](std::string_view part) { parts.push_back(TrimBlanks(part)); });
    if (!parts.empty() && parts.front().empty())
        parts.erase(parts.begin());
    return JoinNameParts(parts);
}

}  // namespace

bool TGenReader::Read(const std::string& /*fileName*/) { return Fail("This reader reads no files"); }

bool TGenReader::Fail(std::string message)
{
    errorMessage_ = std::move(message);
    return false;
}

void TGenReader::Warn(std::string text)
{
    if (warnings_.size() < kMaxWarnings) {
        warnings_.push_back(std::move(text));
        return;
    }
    // The last line counts what is not listed: the one it replaced and every one after it.
    unlistedWarnings_ += unlistedWarnings_ == 0 ? 2 : 1;
    warnings_.back() = std::to_string(unlistedWarnings_) + " more warnings are not listed.";
}

TGenGivenName* TGenReader::FindOrAddGivenName(std::string_view text)
{
    return findOrAddText(Database.GivenNames, text, nameIndex_ ? &nameIndex_->GivenNames : nullptr);
}

TGenSurname* TGenReader::FindOrAddSurname(std::string_view text)
{
    return findOrAddText(Database.Surnames, text, nameIndex_ ? &nameIndex_->Surnames : nullptr);
}

TGenPlaceName* TGenReader::FindOrAddPlaceName(std::string_view text)
{
    return findOrAddText(Database.PlaceNames, text);
}

void TGenReader::AddGivenNames(std::string_view text, TGenIndiv& indiv)
{
    // Room for every name at once: a large import has a list like this for everyone, and
    // growing it name by name would take an allocation per step and leave room to trim.
    std::size_t words = 0;
    forEachPart(text, ' ', false, [&](std::string_view) { ++words; });
    indiv.GivenNames.Reserve(indiv.GivenNames.GetCount() + words);
    forEachPart(text, ' ', false, [&](std::string_view word) {
        TGenGivenName* name = FindOrAddGivenName(word);
        // A name that occurs twice ("John John") lists the person once.
        if (!indiv.GivenNames.Contains(name))
            name->Individuals.Add(&indiv);
        indiv.GivenNames.Add(name);
    });
}

void TGenReader::AddPlaceNames(std::string_view text, TGenPlace& place)
{
    forEachPart(text, ',', true, [&](std::string_view partText) {
        TGenPlaceName* part = FindOrAddPlaceName(partText);
        if (!place.Names.Contains(part))
            part->Places.Add(&place);
        place.Names.Add(part);
    });
}

void TGenReader::UsePlaceIndex(TGenPlaceIndex* index)
{
    sortAppendedPlaces();
    placeIndex_ = index;
}

void TGenReader::sortAppendedPlaces()
{
    if (placeIndex_ != nullptr && placeIndex_->appended) {
        Database.Places.SortByName();
        placeIndex_->appended = false;
    }
}

TGenPlace* TGenReader::FindOrAddPlace(std::string_view name, std::int32_t id)
{
    if (placeIndex_ != nullptr && !placeIndex_->bypassed)
        return findOrAddIndexedPlace(name, id);
    const std::string fullName = normalizedPlaceName(name);
    const TGenFindResult found = Database.Places.FindFullName(fullName);
    if (found.Found)
        return Database.Places.GetItem(found.Index);
    TGenPlace* place = Database.Places.InsertNew(found.Index);
    place->ID = id;
    Database.Places.SetSortedBy(TGenSortOrder::ByText);
    AddPlaceNames(fullName, *place);
    return place;
}

// FindOrAddPlace through the index. The index holds each place under the full name the list
// is sorted by, the first of equal names as the sorted list's search finds it; a new place is
// appended and the list sorted when the index goes.
TGenPlace* TGenReader::findOrAddIndexedPlace(std::string_view name, std::int32_t id)
{
    TGenPlaceIndex& index = *placeIndex_;
    auto& places = Database.Places;
    if (!index.filled) {
        if (places.SortedBy() != TGenSortOrder::ByText)
            places.SortByName();
        for (TGenPlace* place : places)
            index.ByFullName.emplace(place->GetFullName(), place);
        index.filled = true;
        if (index.ByFullName.size() != places.GetCount()) {
            index.bypassed = true;
            return FindOrAddPlace(name, id);
        }
    }
    const std::string fullName = normalizedPlaceName(name);
    if (const auto found = index.ByFullName.find(fullName); found != index.ByFullName.end())
        return found->second;
    TGenPlace* place = places.AddNew();
    place->ID = id;
    AddPlaceNames(fullName, *place);
    index.ByFullName.emplace(place->GetFullName(), place);
    index.appended = true;
    return place;
}

TGenPlace* TGenReader::AddPlace(std::int32_t id, std::string_view name, bool isTemple, bool mergeByName)
{
    return AddPlaceWithCoords(id, name, 0, 0, isTemple, mergeByName);
}

TGenPlace* TGenReader::AddPlaceWithCoords(std::int32_t id, std::string_view name, double latitude,
                                          double longitude, bool isTemple, bool mergeByName)
{
    if (isTemple) {
        if (const TTemple* temple = LookupTemple(name)) {
            name = temple->Name;
            latitude = temple->Latitude / 10'000'000.0;
            longitude = temple->Longitude / 10'000'000.0;
        }
    }
    TGenPlace* place = nullptr;
    if (mergeByName) {
        place = FindOrAddPlace(name, id);
    } else {
        // A place that may share its name with another: the index can no longer tell which of
        // them a search finds.
        if (placeIndex_ != nullptr && !placeIndex_->bypassed) {
            sortAppendedPlaces();
            placeIndex_->bypassed = true;
        }
        place = Database.Places.AddNew();
        place->ID = id;
        AddPlaceNames(name, *place);
    }
    if (latitude != 0 || longitude != 0) {
        place->SetLatitude(latitude);
        place->SetLongitude(longitude);
    }
    return place;
}

TGenIndiv* TGenReader::AddIndividual(std::int32_t id, std::string_view givenNames, std::string_view surname,
                                     TGenSex sex)
{
    TGenIndiv* indiv = Database.Individuals.AddNew();
    indiv->ID = id;
    AddGivenNames(givenNames, *indiv);
    TGenSurname* name = FindOrAddSurname(surname);
    indiv->Surname = name;
    name->Individuals.Add(indiv);
    indiv->Sex = sex;
    return indiv;
}

TGenFamily* TGenReader::AddFamily(std::int32_t id, TGenIndiv* husband, TGenIndiv* wife)
{
    TGenFamily* family = Database.Families.AddNew();
    family->ID = id;
    family->Husband = husband;
    family->Wife = wife;
    if (husband)
        husband->SpouseFamilies.Add(family);
    if (wife && wife != husband)
        wife->SpouseFamilies.Add(family);
    return family;
}

void TGenReader::AddChild(TGenFamily* family, TGenIndiv* child)
{
    if (!family || !child)
        return;
    family->Children.Add(child);
    child->ParentFamilies.Add(family);
}

void TGenReader::AddSpouse(TGenFamily* family, TGenIndiv* indiv)
{
    if (!family || !indiv || indiv->Sex == TGenSex::Unknown)
        return;
    TGenIndiv*& spouse = indiv->Sex == TGenSex::Male ? family->Husband : family->Wife;
    if (spouse == indiv)
        return;
    // The spouse replaced no longer lists the family, so that the links stay true both ways.
    if (spouse) {
        const auto index = spouse->SpouseFamilies.IndexOf(family);
        const bool stillSpouse = family->Husband == spouse && family->Wife == spouse;
        if (index >= 0 && !stillSpouse)
            spouse->SpouseFamilies.Delete(static_cast<std::size_t>(index));
    }
    spouse = indiv;
    if (!indiv->SpouseFamilies.Contains(family))
        indiv->SpouseFamilies.Add(family);
}

TGenEventType* TGenReader::AddEventType(std::int32_t id, std::string_view name, std::string_view sentence)
{
    TGenEventType* type = Database.EventTypes.AddNew();
    type->ID = id;
    type->Name = std::string(name);
    type->Sentence = sentence.empty() ? std::string(kDefaultSentence) : std::string(sentence);
    return type;
}

TGenEvent* TGenReader::AddEvent(TGenEventType* eventType, TGenIDItem* owner, const TFlexDate& date,
                                TGenPlace* place, std::string_view description, std::string_view /*note*/)
{
    TGenEvent* event = Database.Events.AddNew();
    event->EventType = eventType;
    event->Owner = owner;
    event->Date = date;
    event->Place = place;
    event->Description = description;
    if (Database.DefersEventLinks())
        return event;
    if (eventType)
        eventType->Events.Add(event);
    if (place)
        place->Events.Add(event);
    return event;
}

TGenEvent* TGenReader::AddIndivEvent(TGenEventType* eventType, TGenIndiv* indiv, const TFlexDate& date,
                                     TGenPlace* place, std::string_view description, std::string_view note,
                                     bool isBirth, bool isChristening, bool isDeath, bool isBurial)
{
    TGenEvent* event = AddEvent(eventType, indiv, date, place, description, note);
    if (!indiv)
        return event;
    indiv->Events.Add(event);
    if (isBirth || (isChristening && !indiv->Birth))
        indiv->Birth = event;
    if (isDeath || (isBurial && !indiv->Death))
        indiv->Death = event;
    return event;
}

TGenEvent* TGenReader::AddFamilyEvent(TGenEventType* eventType, TGenFamily* family, const TFlexDate& date,
                                      TGenPlace* place, std::string_view description, std::string_view note,
                                      bool isMarriage)
{
    TGenEvent* event = AddEvent(eventType, family, date, place, description, note);
    if (!family)
        return event;
    family->Events.Add(event);
    if (isMarriage)
        family->Marriage = event;
    return event;
}

bool TGenWriter::Write(const std::string& /*fileName*/) { return Fail("This writer writes no files"); }

bool TGenWriter::WriteItem(const TGenItem& item) const
{
    if (!Database.OnWriteItem)
        return true;
    bool stop = false;
    Database.OnWriteItem(*this, item, stop);
    return !stop;
}

bool TGenWriter::Fail(std::string message)
{
    errorMessage_ = std::move(message);
    return false;
}

}  // namespace orvane::genealogy
