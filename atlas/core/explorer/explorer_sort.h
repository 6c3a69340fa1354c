#pragma once

// The orders in which the Family Explorer lists items. Texts compare with the letters A to Z
// folded to upper case and every other byte by its code; dates compare by CompareFlexDates.
// Each order is a key made once per item, so that sorting a hundred thousand people builds
// their names once instead of at every comparison; the Compare... functions compare two items
// by the same keys.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "genealogy/flex_date.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {

struct TExplorerSortKey {
    bool DateFirst = false;  // the date decides first, then Text1
    bool UsesDate = false;
    genealogy::TFlexDate Date;
    std::string Text1;  // upper-cased A to Z
    std::string Text2;
};

// Below, equal to or above zero as a sorts before, with or after b.
int CompareSortKeys(const TExplorerSortKey& a, const TExplorerSortKey& b);

TExplorerSortKey IndivNameKey(const genealogy::TGenIndiv& indiv);        // surname, then given names
TExplorerSortKey FamilyNameKey(const genealogy::TGenFamily& family);     // display name, then marriage date
TExplorerSortKey FamilyDateKey(const genealogy::TGenFamily& family);     // marriage date, then display name
TExplorerSortKey EventDateKey(const genealogy::TGenEvent& event);        // date, then event type name
TExplorerSortKey PlaceNameKey(const genealogy::TGenPlace& place);        // full name
TExplorerSortKey EventTypeNameKey(const genealogy::TGenEventType& type); // name
TExplorerSortKey NameTextKey(const genealogy::TGenText& name);           // text

int CompareIndivsByName(const genealogy::TGenIndiv* a, const genealogy::TGenIndiv* b);
int CompareFamiliesByName(const genealogy::TGenFamily* a, const genealogy::TGenFamily* b);
int CompareFamiliesByDate(const genealogy::TGenFamily* a, const genealogy::TGenFamily* b);
int CompareEventsByDate(const genealogy::TGenEvent* a, const genealogy::TGenEvent* b);
int ComparePlacesByName(const genealogy::TGenPlace* a, const genealogy::TGenPlace* b);
int CompareEventTypesByName(const genealogy::TGenEventType* a, const genealogy::TGenEventType* b);
int CompareNamesByText(const genealogy::TGenText* a, const genealogy::TGenText* b);

// A sorted copy of the list's references; the list itself keeps its order. Items with equal
// keys keep the list's order.
template <typename T, typename KeyOf>
std::vector<T*> SortedItems(const genealogy::TGenList<T>& source, KeyOf keyOf)
{
    std::vector<std::pair<TExplorerSortKey, T*>> keyed;
    keyed.reserve(source.GetCount());
    for (T* item : source)
        keyed.emplace_back(keyOf(*item), item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return CompareSortKeys(a.first, b.first) < 0; });
    std::vector<T*> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed)
        sorted.push_back(entry.second);
    return sorted;
}

// The items at positions [first, first + count) of SortedItems(source, keyOf), clipped to the
// list, found without sorting the rest: a list page of 500 rows out of a hundred thousand only
// orders its own rows. Ties are broken by list position, which gives the stable sort's order.
template <typename T, typename KeyOf>
std::vector<T*> SortedItemsRange(const genealogy::TGenList<T>& source, KeyOf keyOf, std::size_t first,
                                 std::size_t count)
{
    const std::size_t size = source.GetCount();
    if (first >= size)
        return {};
    const std::size_t last = first + std::min(count, size - first);
    std::vector<TExplorerSortKey> keys;
    keys.reserve(size);
    for (T* item : source)
        keys.push_back(keyOf(*item));
    std::vector<std::uint32_t> order(size);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const auto before = [&keys](std::uint32_t a, std::uint32_t b) {
        const int compared = CompareSortKeys(keys[a], keys[b]);
        return compared < 0 || (compared == 0 && a < b);
    };
    if (first > 0)
        std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end(), before);
    std::partial_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.begin() + static_cast<std::ptrdiff_t>(last),
                      order.end(), before);
    std::vector<T*> range;
    range.reserve(last - first);
    for (std::size_t at = first; at < last; ++at)
        range.push_back(source.GetItem(order[at]));
    return range;
}

// SortedItemsRange(individuals, IndivNameKey, first, count), with each surname folded once
// instead of once for every individual, and the given names folded only for the individuals whose
// surname can fall in the range: the first page of a hundred thousand people builds no name text
// for most of them.
std::vector<genealogy::TGenIndiv*> SortedIndivsByNameRange(const genealogy::TGenList<genealogy::TGenIndiv>& indivs,
                                                           std::size_t first, std::size_t count);

// SortedItemsRange(events, EventDateKey, first, count), with each event type's name folded once
// instead of once for every event.
std::vector<genealogy::TGenEvent*> SortedEventsByDateRange(const genealogy::TGenList<genealogy::TGenEvent>& events,
                                                           std::size_t first, std::size_t count);

}  // namespace orvane::atlas
