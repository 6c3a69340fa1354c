/*
 * Owns search hits through unique_ptr and keeps a flag telling whether they are in offset order,
 * which Find's binary search relies on. Add and the name, score and distance sorts clear the flag;
 * SortByOffset and Clear set it. Each sort first builds every full name once, sorts name and
 * pointer pairs with a full tie-break, then moves the pointers back into place.
 */
#include "places/place_db_results.h"

#include <algorithm>
#include <stdexcept>

#include "places/place_db_format.h"

namespace orvane::places {

std::string TPlaceDBSearchResult::GetFullName() const
{
    std::string full;
    // Empty Names gives an empty string.
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (i > 0)
            full += ", ";
        full += Names[i];
    }
    return full;
}

bool TPlaceDBSearchResult::IsArea() const
{
    // Kinds below 150 are countries and divisions. A populated place with unknown size (255) is
    // still not an area.
    return Kind < static_cast<std::uint8_t>(placedb::PlaceKind::PopulatedPlace);
}

void TPlaceDBSearchResults::Add(std::unique_ptr<TPlaceDBSearchResult> result)
{
    items_.push_back(std::move(result));
    // An appended result may break offset order, so the next Find sorts first.
    sortedByOffset_ = false;
}

void TPlaceDBSearchResults::Insert(std::size_t index, std::unique_ptr<TPlaceDBSearchResult> result)
{
    // An index equal to Count() appends at the end.
    if (index > items_.size())
        throw std::out_of_range("TPlaceDBSearchResults.Insert: index out of range");
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(result));
}

std::unique_ptr<TPlaceDBSearchResult> TPlaceDBSearchResults::Delete(std::size_t index)
{
    if (index >= items_.size())
        throw std::out_of_range("TPlaceDBSearchResults.Delete: index out of range");
    // The pointer is moved out before the erase, so the result outlives its slot and the caller
    // owns it.
    auto taken = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

void TPlaceDBSearchResults::Clear()
{
    items_.clear();
    sortedByOffset_ = true;
}

TPlaceDBSearchResults::Position TPlaceDBSearchResults::Find(std::uint32_t offset)
{
    // This sort reorders the list, so indices the caller held from an earlier order no longer
    // point at the same results.
    if (!sortedByOffset_)
        SortByOffset();
    // Lower bound that also reports an exact hit: the first result with that offset.
    const auto first = std::lower_bound(items_.begin(), items_.end(), offset,
        [](const auto& item, std::uint32_t wanted) { return item->Offset < wanted; });
    // Example: offsets 3, 5, 5, 9 give {1, true} for 5 and {3, false} for 6.
    const bool found = first != items_.end() && (*first)->Offset == offset;
    return {static_cast<std::size_t>(first - items_.begin()), found};
}

namespace {

// Every order is a full one that ends in the full name or the offset, so that equal scores
// never leave the order to chance. Full names are built once per sort, not per comparison.
struct SortEntry {
    std::string fullName;
    std::unique_ptr<TPlaceDBSearchResult> result;
};

template <typename Less>
void sortItems(std::vector<std::unique_ptr<TPlaceDBSearchResult>>& items, Less less)
{
    std::vector<SortEntry> entries;
    entries.reserve(items.size());
    // The items are moved out into the entries and back in sorted order, so the vector keeps its
    // size.
    for (auto& item : items) {
        auto name = item->GetFullName();
        entries.push_back({std::move(name), std::move(item)});
    }
    std::sort(entries.begin(), entries.end(), less);
    for (std::size_t i = 0; i < entries.size(); ++i)
        items[i] = std::move(entries[i].result);
}

}  // namespace

void TPlaceDBSearchResults::SortByName()
{
    // Full name first, then the higher score, then the higher quality, then the lower offset.
    sortItems(items_, [](const SortEntry& a, const SortEntry& b) {
        if (a.fullName != b.fullName)
            return a.fullName < b.fullName;
        if (a.result->Score != b.result->Score)
            return a.result->Score > b.result->Score;
        if (a.result->Quality != b.result->Quality)
            return a.result->Quality > b.result->Quality;
        return a.result->Offset < b.result->Offset;
    });
    sortedByOffset_ = false;
}

void TPlaceDBSearchResults::SortByOffset()
{
    sortItems(items_, [](const SortEntry& a, const SortEntry& b) {
        // Results with the same offset come in order of better score, then quality, then name.
        if (a.result->Offset != b.result->Offset)
            return a.result->Offset < b.result->Offset;
        if (a.result->Score != b.result->Score)
            return a.result->Score > b.result->Score;
        if (a.result->Quality != b.result->Quality)
            return a.result->Quality > b.result->Quality;
        return a.fullName < b.fullName;
    });
    sortedByOffset_ = true;
}

void TPlaceDBSearchResults::SortByScore()
{
    sortItems(items_, [](const SortEntry& a, const SortEntry& b) {
        if (a.result->Score != b.result->Score)
            return a.result->Score > b.result->Score;
        // At equal scores an unfolded match comes first: a sorts first exactly when b is the
        // folded one.
        if (a.result->Folded != b.result->Folded)
            return b.result->Folded;
        if (a.result->Quality != b.result->Quality)
            return a.result->Quality > b.result->Quality;
        if (a.fullName != b.fullName)
            return a.fullName < b.fullName;
        return a.result->Offset < b.result->Offset;
    });
    sortedByOffset_ = false;
}

void TPlaceDBSearchResults::SortByDistance()
{
    sortItems(items_, [](const SortEntry& a, const SortEntry& b) {
        // Ascending order, because in a nearby search Score holds the distance and Quality the
        // bearing: nearest first, then the smaller bearing.
        if (a.result->Score != b.result->Score)
            return a.result->Score < b.result->Score;
        if (a.result->Quality != b.result->Quality)
            return a.result->Quality < b.result->Quality;
        if (a.fullName != b.fullName)
            return a.fullName < b.fullName;
        return a.result->Offset < b.result->Offset;
    });
    sortedByOffset_ = false;
}

}  // namespace orvane::places
