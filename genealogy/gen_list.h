#pragma once

// Reference lists of genealogy items. A list never owns what it points to (the database owns
// every item, see gen_database.h). An atlas holds a great many small per-item lists, so a list
// takes no storage until its first item arrives, and Pack gives back what an import left over.
//
// Lookups sort lazily: a list remembers which key it is sorted by, a search sorts it by its own
// key first when needed, and every Add or Insert forgets the order. A reader that inserts at
// the position a search returned may declare the list sorted again (SetSortedBy), so that an
// import never sorts a whole list per lookup.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::genealogy {

enum class TGenSortOrder : std::uint8_t { Unsorted = 0, ByID = 1, ByText = 2 };

// Where a key is, or where it would be inserted to keep the list in order.
struct TGenFindResult {
    std::size_t Index = 0;
    bool Found = false;
};

template <typename T>
class TGenList {
public:
    using ItemType = T;
    using const_iterator = typename std::vector<T*>::const_iterator;

    TGenList() = default;
    TGenList(const TGenList&) = delete;
    TGenList& operator=(const TGenList&) = delete;
    TGenList(TGenList&&) noexcept = default;
    TGenList& operator=(TGenList&&) noexcept = default;
    ~TGenList() = default;

    std::size_t Add(T* item)
    {
        items_.push_back(item);
        sortedBy_ = TGenSortOrder::Unsorted;
        return items_.size() - 1;
    }

    // Room for `count` items in all, for a reader that knows how many links an item will get:
    // the list then grows once instead of doubling its way there.
    void Reserve(std::size_t count) { items_.reserve(count); }

    // An index past the end appends.
    void Insert(std::size_t index, T* item)
    {
        index = std::min(index, items_.size());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        sortedBy_ = TGenSortOrder::Unsorted;
    }

    void Delete(std::size_t index)
    {
        checkIndex(index);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // -1 when the item is not in the list.
    std::ptrdiff_t IndexOf(const T* item) const
    {
        const auto found = std::find(items_.begin(), items_.end(), item);
        return found == items_.end() ? -1 : found - items_.begin();
    }

    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    T* GetItem(std::size_t index) const
    {
        checkIndex(index);
        return items_[index];
    }

    std::size_t GetCount() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }

    // Drops every reference and the storage with them.
    void Clear()
    {
        std::vector<T*>().swap(items_);
        sortedBy_ = TGenSortOrder::Unsorted;
    }

    void ClearTags()
    {
        for (T* item : items_)
            item->SelectionTag = false;
    }

    void Pack()
    {
        if (items_.empty())
            std::vector<T*>().swap(items_);
        else
            items_.shrink_to_fit();
    }

    void CopyTo(std::vector<T*>& target) const { target.assign(items_.begin(), items_.end()); }

    TGenSortOrder SortedBy() const { return sortedBy_; }
    void SetSortedBy(TGenSortOrder order) { sortedBy_ = order; }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

protected:
    void checkIndex(std::size_t index) const
    {
        if (index >= items_.size())
            throw std::out_of_range("TGenList: index " + std::to_string(index) + " out of range");
    }

    // The first position whose key is not below `wanted`, and whether it holds `wanted`.
    template <typename KeyOf, typename Key>
    TGenFindResult binarySearch(KeyOf keyOf, const Key& wanted) const
    {
        std::ptrdiff_t low = 0;
        std::ptrdiff_t high = static_cast<std::ptrdiff_t>(items_.size()) - 1;
        bool found = false;
        while (high >= low) {
            const std::ptrdiff_t middle = low + (high - low) / 2;
            const auto key = keyOf(items_[static_cast<std::size_t>(middle)]);
            if (key < wanted) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (key == wanted) {
                    found = true;
                    low = middle;
                }
            }
        }
        return {static_cast<std::size_t>(low), found};
    }

    // Sorts by a key computed once per item; stable, so equal keys keep their order.
    template <typename KeyOf>
    void sortByKey(KeyOf keyOf)
    {
        using Key = decltype(keyOf(items_.front()));
        std::vector<std::pair<Key, T*>> keyed;
        keyed.reserve(items_.size());
        for (T* item : items_)
            keyed.emplace_back(keyOf(item), item);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            items_[i] = keyed[i].second;
    }

    std::vector<T*> items_;
    TGenSortOrder sortedBy_ = TGenSortOrder::Unsorted;
};

// Items with an ID: individuals, families, event types and places.
template <typename T>
class TGenIDList : public TGenList<T> {
public:
    TGenFindResult Find(std::int32_t id)
    {
        if (this->sortedBy_ != TGenSortOrder::ByID)
            SortByID();
        return this->binarySearch([](const T* item) { return item->ID; }, id);
    }

    T* FindByID(std::int32_t id)
    {
        const TGenFindResult result = Find(id);
        return result.Found ? this->items_[result.Index] : nullptr;
    }

    // IDs 1..n in list order, which leaves the list in order of ID.
    void Renumber()
    {
        std::int32_t next = 0;
        for (T* item : this->items_)
            item->ID = ++next;
        this->sortedBy_ = TGenSortOrder::ByID;
    }

    void SortByID()
    {
        this->sortByKey([](const T* item) { return item->ID; });
        this->sortedBy_ = TGenSortOrder::ByID;
    }
};

// Name parts: given names, surnames and place-name parts, kept unique by their text. Texts
// compare byte by byte, case-sensitive.
template <typename T>
class TGenTextList : public TGenList<T> {
public:
    TGenFindResult Find(std::string_view text)
    {
        if (this->sortedBy_ != TGenSortOrder::ByText)
            SortByText();
        return this->binarySearch([](const T* item) { return std::string_view(item->Text); }, text);
    }

    T* FindName(std::string_view text)
    {
        const TGenFindResult result = Find(text);
        return result.Found ? this->items_[result.Index] : nullptr;
    }

    void SortByText()
    {
        this->sortByKey([](const T* item) { return std::string_view(item->Text); });
        this->sortedBy_ = TGenSortOrder::ByText;
    }
};

}  // namespace orvane::genealogy
