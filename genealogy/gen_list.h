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
#include <limits>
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

namespace detail {

// The blocks of lists with more items than a list holds in itself: small ones from the heap,
// larger ones in shared huge pages, and the largest mapped apart, so that a list of hundreds of
// thousands of items grows in place, without copying or touching fresh memory for every doubling.
void* AllocateListBlock(std::size_t bytes);
// Keeps the first `usedBytes` of the block (the rest holds nothing).
void* ResizeListBlock(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t usedBytes);
void FreeListBlock(void* block, std::size_t bytes) noexcept;

}  // namespace detail

template <typename T>
class TGenList {
public:
    using ItemType = T;
    using const_iterator = T* const*;

    TGenList() noexcept = default;
    TGenList(const TGenList&) = delete;
    TGenList& operator=(const TGenList&) = delete;
    TGenList(TGenList&& other) noexcept { take(other); }
    TGenList& operator=(TGenList&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~TGenList() { release(); }

    std::size_t Add(T* item)
    {
        if (size_ == capacity())
            grow(size_ + 1);
        data()[size_] = item;
        sortedBy_ = TGenSortOrder::Unsorted;
        return size_++;
    }

    // Room for `count` items in all, for a reader that knows how many links an item will get:
    // the list then grows once instead of doubling its way there.
    void Reserve(std::size_t count)
    {
        if (count > capacity())
            reallocate(count);
    }

    // An index past the end appends.
    void Insert(std::size_t index, T* item)
    {
        index = std::min<std::size_t>(index, size_);
        if (size_ == capacity())
            grow(size_ + 1);
        T** items = data();
        std::move_backward(items + index, items + size_, items + size_ + 1);
        items[index] = item;
        ++size_;
        sortedBy_ = TGenSortOrder::Unsorted;
    }

    void Delete(std::size_t index)
    {
        checkIndex(index);
        T** items = data();
        std::move(items + index + 1, items + size_, items + index);
        --size_;
    }

    // -1 when the item is not in the list.
    std::ptrdiff_t IndexOf(const T* item) const
    {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : found - begin();
    }

    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    T* GetItem(std::size_t index) const
    {
        checkIndex(index);
        return data()[index];
    }

    std::size_t GetCount() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }

    // Drops every reference and the storage with them.
    void Clear()
    {
        release();
        sortedBy_ = TGenSortOrder::Unsorted;
    }

    void ClearTags()
    {
        for (T* item : *this)
            item->SelectionTag = false;
    }

    // Gives back the room no item uses.
    void Pack()
    {
        if (!onHeap_ || size_ == capacity())
            return;
        if (size_ <= kInline) {
            const HeapItems heap = storage_.heap;
            std::copy(heap.items, heap.items + size_, storage_.inline_);
            detail::FreeListBlock(heap.items, heap.capacity * sizeof(T*));
            onHeap_ = false;
        } else {
            reallocate(size_);
        }
    }

    void CopyTo(std::vector<T*>& target) const { target.assign(begin(), end()); }

    TGenSortOrder SortedBy() const { return sortedBy_; }
    void SetSortedBy(TGenSortOrder order) { sortedBy_ = order; }

    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }

protected:
    void checkIndex(std::size_t index) const
    {
        if (index >= size_)
            throw std::out_of_range("TGenList: index " + std::to_string(index) + " out of range");
    }

    T** data() { return onHeap_ ? storage_.heap.items : storage_.inline_; }
    T* const* data() const { return onHeap_ ? storage_.heap.items : storage_.inline_; }
    T** mutableEnd() { return data() + size_; }

    // Removes the items for which `doomed` holds, keeping the order of the rest.
    template <typename Predicate>
    void removeIf(Predicate doomed)
    {
        T** items = data();
        size_ = static_cast<std::uint32_t>(std::remove_if(items, items + size_, doomed) - items);
    }

    // The first position whose key is not below `wanted`, and whether it holds `wanted`.
    template <typename KeyOf, typename Key>
    TGenFindResult binarySearch(KeyOf keyOf, const Key& wanted) const
    {
        T* const* items = data();
        std::ptrdiff_t low = 0;
        std::ptrdiff_t high = static_cast<std::ptrdiff_t>(size_) - 1;
        bool found = false;
        while (high >= low) {
            const std::ptrdiff_t middle = low + (high - low) / 2;
            const auto key = keyOf(items[static_cast<std::size_t>(middle)]);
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
        using Key = decltype(keyOf(std::declval<T*>()));
        std::vector<std::pair<Key, T*>> keyed;
        keyed.reserve(size_);
        for (T* item : *this)
            keyed.emplace_back(keyOf(item), item);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        T** items = data();
        for (std::size_t i = 0; i < keyed.size(); ++i)
            items[i] = keyed[i].second;
    }

private:
    // Most lists of a person or family hold one to three items, so that many live in the list
    // itself; a longer list takes one block (gen_list.cpp). Lists are as large as a vector with
    // its sort order, and most of them never allocate.
    static constexpr std::size_t kInline = 3;

    std::size_t capacity() const { return onHeap_ ? storage_.heap.capacity : kInline; }

    void grow(std::size_t needed) { reallocate(std::max(needed, capacity() * 2)); }

    // Moves the items to a block with room for `count`, which is at least the size.
    void reallocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("TGenList: too many items");
        if (onHeap_) {
            storage_.heap.items = static_cast<T**>(detail::ResizeListBlock(
                storage_.heap.items, storage_.heap.capacity * sizeof(T*), count * sizeof(T*), size_ * sizeof(T*)));
        } else {
            auto* items = static_cast<T**>(detail::AllocateListBlock(count * sizeof(T*)));
            std::copy(storage_.inline_, storage_.inline_ + size_, items);
            storage_.heap.items = items;
            onHeap_ = true;
        }
        storage_.heap.capacity = count;
    }

    void release() noexcept
    {
        if (onHeap_)
            detail::FreeListBlock(storage_.heap.items, storage_.heap.capacity * sizeof(T*));
        onHeap_ = false;
        size_ = 0;
    }

    void take(TGenList& other) noexcept
    {
        storage_ = other.storage_;
        size_ = other.size_;
        onHeap_ = other.onHeap_;
        sortedBy_ = other.sortedBy_;
        other.onHeap_ = false;
        other.size_ = 0;
        other.sortedBy_ = TGenSortOrder::Unsorted;
    }

    struct HeapItems {
        T** items;
        std::size_t capacity;
    };
    union Storage {
        T* inline_[kInline];
        HeapItems heap;
    } storage_{};
    std::uint32_t size_ = 0;
    bool onHeap_ = false;

protected:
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
        return result.Found ? this->data()[result.Index] : nullptr;
    }

    // IDs 1..n in list order, which leaves the list in order of ID.
    void Renumber()
    {
        std::int32_t next = 0;
        for (T* item : *this)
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
        return result.Found ? this->data()[result.Index] : nullptr;
    }

    void SortByText()
    {
        this->sortByKey([](const T* item) { return std::string_view(item->Text); });
        this->sortedBy_ = TGenSortOrder::ByText;
    }
};

}  // namespace orvane::genealogy
