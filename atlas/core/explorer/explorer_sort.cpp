#include "atlas/core/explorer/explorer_sort.h"

#include "engine/core/base/ascii_text.h"

namespace orvane::atlas {

using namespace genealogy;

namespace {

int compareTexts(const std::string& a, const std::string& b)
{
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

TExplorerSortKey textKey(std::string_view text1, std::string_view text2 = {})
{
    TExplorerSortKey key;
    key.Text1 = engine::ToUpperAscii(text1);
    key.Text2 = engine::ToUpperAscii(text2);
    return key;
}

TExplorerSortKey dateKey(const TFlexDate& date, std::string_view text, bool dateFirst)
{
    TExplorerSortKey key = textKey(text);
    key.UsesDate = true;
    key.DateFirst = dateFirst;
    key.Date = date;
    return key;
}

}  // namespace

int CompareSortKeys(const TExplorerSortKey& a, const TExplorerSortKey& b)
{
    const int dates = a.UsesDate ? CompareFlexDates(a.Date, b.Date) : 0;
    if (a.DateFirst && dates != 0)
        return dates;
    if (const int first = compareTexts(a.Text1, b.Text1); first != 0)
        return first;
    if (!a.DateFirst && dates != 0)
        return dates;
    return compareTexts(a.Text2, b.Text2);
}

TExplorerSortKey IndivNameKey(const TGenIndiv& indiv) { return textKey(indiv.GetSurnameText(), indiv.GetGivenNames()); }

TExplorerSortKey FamilyNameKey(const TGenFamily& family)
{
    return dateKey(family.GetMarriageDate(), family.GetDisplayName(), false);
}

TExplorerSortKey FamilyDateKey(const TGenFamily& family)
{
    return dateKey(family.GetMarriageDate(), family.GetDisplayName(), true);
}

TExplorerSortKey EventDateKey(const TGenEvent& event) { return dateKey(event.Date, event.GetTypeName(), true); }

TExplorerSortKey PlaceNameKey(const TGenPlace& place) { return textKey(place.GetFullName()); }

TExplorerSortKey EventTypeNameKey(const TGenEventType& type) { return textKey(type.Name); }

TExplorerSortKey NameTextKey(const TGenText& name) { return textKey(name.Text); }

int CompareIndivsByName(const TGenIndiv* a, const TGenIndiv* b) { return CompareSortKeys(IndivNameKey(*a), IndivNameKey(*b)); }

int CompareFamiliesByName(const TGenFamily* a, const TGenFamily* b)
{
    return CompareSortKeys(FamilyNameKey(*a), FamilyNameKey(*b));
}

int CompareFamiliesByDate(const TGenFamily* a, const TGenFamily* b)
{
    return CompareSortKeys(FamilyDateKey(*a), FamilyDateKey(*b));
}

int CompareEventsByDate(const TGenEvent* a, const TGenEvent* b) { return CompareSortKeys(EventDateKey(*a), EventDateKey(*b)); }

int ComparePlacesByName(const TGenPlace* a, const TGenPlace* b) { return CompareSortKeys(PlaceNameKey(*a), PlaceNameKey(*b)); }

int CompareEventTypesByName(const TGenEventType* a, const TGenEventType* b)
{
    return CompareSortKeys(EventTypeNameKey(*a), EventTypeNameKey(*b));
}

int CompareNamesByText(const TGenText* a, const TGenText* b) { return CompareSortKeys(NameTextKey(*a), NameTextKey(*b)); }

}  // namespace orvane::atlas
