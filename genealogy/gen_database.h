#pragma once

// The in-memory genealogy of one atlas. An importer or the GenDB.xml reader fills it through
// the reader base (gen_reader.h), CleanUp prunes it, and from then on it is only read.

#include "genealogy/gen_items.h"
#include "genealogy/gen_list.h"
#include "genealogy/memory/huge_page_block.h"

#include <functional>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvane::genealogy {

class TGenDatabase;
class TGenReader;
class TGenWriter;

// How a database makes the reader or writer of a file format.
using TGenReaderClass = std::function<std::unique_ptr<TGenReader>(TGenDatabase&)>;
using TGenWriterClass = std::function<std::unique_ptr<TGenWriter>(TGenDatabase&)>;

template <typename Reader>
TGenReaderClass GenReaderClass()
{
    return [](TGenDatabase& database) { return std::make_unique<Reader>(database); };
}

template <typename Writer>
TGenWriterClass GenWriterClass()
{
    return [](TGenDatabase& database) { return std::make_unique<Writer>(database); };
}

using TGenDatabaseStatusEvent = std::function<void(const TGenDatabase& sender, const std::string& status)>;
using TGenDatabaseProgressMaxEvent = std::function<void(const TGenDatabase& sender, int progressMax)>;
using TGenDatabaseProgressChangeEvent = std::function<void(const TGenDatabase& sender, int progress)>;
using TGenDatabaseWriteItemEvent = std::function<void(const TGenWriter& sender, const TGenItem& item, bool& stop)>;
using TGenDatabaseErrorEvent = std::function<void(const TGenDatabase& sender, const std::string& message)>;

namespace detail {

// Item blocks of up to this size come from the heap; larger ones are chunks of shared huge pages
// (huge_page_block.h): an import of a large file fills hundreds of megabytes, and taking them in
// 4 KB page faults was a large share of its time.
inline constexpr std::size_t kSmallItemBlock = std::size_t{128} << 10;

// Room for a block of database items, aligned for any item: from the heap, or a chunk.
void* AllocateItemBlock(std::size_t bytes);
void FreeItemBlock(void* block, std::size_t bytes) noexcept;

}  // namespace detail

// A database list, which unlike every other list owns its items. Items are made here, never
// handed in, so that nothing outside can slip an item into a list it does not belong to.
//
// An import makes millions of small items, so they are made in blocks of many items rather than
// one allocation each; an item freed on its own (FreeItemsWhere) is destroyed and its room stays
// unused until the whole list is freed. The items in the list are exactly the living ones.
template <typename List>
class TGenOwningList : public List {
public:
    using Item = typename List::ItemType;

    TGenOwningList() = default;
    TGenOwningList(const TGenOwningList&) = delete;
    TGenOwningList& operator=(const TGenOwningList&) = delete;
    ~TGenOwningList() { FreeItems(); }

    Item* AddNew()
    {
        Item* item = make();
        try {
            List::Add(item);
        } catch (...) {
            std::destroy_at(item);
            throw;
        }
        return item;
    }

    Item* InsertNew(std::size_t index)
    {
        Item* item = make();
        try {
            List::Insert(index, item);
        } catch (...) {
            std::destroy_at(item);
            throw;
        }
        return item;
    }

    // Frees every item, then clears the list.
    void FreeItems()
    {
        for (Item* item : *this)
            std::destroy_at(item);
        List::Clear();
        for (const Block& block : blocks_)
            detail::FreeItemBlock(block.items, block.capacity * sizeof(Item));
        std::vector<Block>().swap(blocks_);
        left_ = 0;
    }

    // Frees and removes every item for which `doomed` holds, keeping the order of the rest.
    template <typename Predicate>
    void FreeItemsWhere(Predicate doomed)
    {
        std::vector<Item*> freed;
        this->removeIf([&](Item* item) {
            if (!doomed(*item))
                return false;
            freed.push_back(item);
            return true;
        });
        for (Item* item : freed)
            std::destroy_at(item);
    }

private:
    using List::Add;
    using List::Clear;
    using List::Delete;
    using List::Insert;

    struct Block {
        Item* items;
        std::size_t capacity;
    };

    // A new item in the room left in the newest block; blocks grow with the list, so a small
    // database stays small and a large one takes few allocations.
    Item* make()
    {
        static_assert(alignof(Item) <= alignof(std::max_align_t));
        if (left_ == 0) {
            const std::size_t capacity = blocks_.empty() ? 8 : nextCapacity(blocks_.back().capacity);
            blocks_.reserve(blocks_.size() + 1);  // so that keeping the block cannot fail
            blocks_.push_back({static_cast<Item*>(detail::AllocateItemBlock(capacity * sizeof(Item))), capacity});
            left_ = capacity;
        }
        const Block& block = blocks_.back();
        Item* item = std::construct_at(block.items + (block.capacity - left_));
        --left_;
        return item;
    }

    // Blocks double up to the largest the heap gives; a list that outgrows that is a large one,
    // and takes a chunk of shared huge pages at a time: doubling on through the sizes between
    // would fault in another megabyte and more page by page.
    static std::size_t nextCapacity(std::size_t last)
    {
        return (last * 2 * sizeof(Item) <= detail::kSmallItemBlock) ? last * 2 : ChunkCapacity;
    }

    static constexpr std::size_t ChunkCapacity = kHugePageChunkSize / sizeof(Item);
    static_assert(ChunkCapacity * sizeof(Item) > detail::kSmallItemBlock, "a chunk is larger than any heap block");
    std::vector<Block> blocks_;
    std::size_t left_ = 0;  // unused items at the end of the newest block
};

class TGenDatabase {
public:
    TGenDatabase();
    TGenDatabase(const TGenDatabase&) = delete;
    TGenDatabase& operator=(const TGenDatabase&) = delete;
    ~TGenDatabase();

    std::string FileName;
    TGenReaderClass ReaderClass;  // the base reader, which reads nothing, until Open names another
    TGenWriterClass WriterClass;
    // The order of day and month in which readers take all-numeric dates ("5/1/1900"): the
    // user's, which the program sets before an import.
    DateOrder ImportDateOrder = DateOrder::DayMonth;

    TGenOwningList<TGenIndivList> Individuals;
    TGenOwningList<TGenFamilyList> Families;
    TGenOwningList<TGenEventTypeList> EventTypes;
    TGenOwningList<TGenEventList> Events;
    TGenOwningList<TGenSurnameList> Surnames;
    TGenOwningList<TGenGivenNameList> GivenNames;
    TGenOwningList<TGenPlaceList> Places;
    TGenOwningList<TGenPlaceNameList> PlaceNames;

    TGenDatabaseStatusEvent OnStatus;
    TGenDatabaseProgressMaxEvent OnProgressMax;
    TGenDatabaseProgressChangeEvent OnProgressChange;
    // Asked by a writer before each item; setting stop leaves the item out.
    TGenDatabaseWriteItemEvent OnWriteItem;
    // Told why an Open or Save failed, for the application to show.
    TGenDatabaseErrorEvent OnError;

    // Empties the database and forgets the file and the reader and writer last used.
    void Clear();
    // IDs 1..n in list order for individuals, families, event types and places.
    void RenumberIDs();
    void ClearTags();
    // Drops event types, places and name parts that nothing refers to, and trims storage. Links
    // deferred events first, so that it never frees a type or place an event names, however the
    // reading that added them ended.
    void CleanUp();

    // An import of a large file may leave the events it adds out of the event lists of their
    // types and places until it has read them all: linking them then in one pass touches the
    // lists one after another rather than at random while the file is read. Events added from
    // now on are not linked until LinkDeferredEvents (or CleanUp), which links them in the order
    // they were added, as adding them one by one does.
    void DeferEventLinks();
    bool DefersEventLinks() const { return deferredLinksFrom_.has_value(); }
    void LinkDeferredEvents();

    // Reads a file with a reader made by `readerClass`, then cleans up. On failure the reason is
    // in LastError (and told to OnError); what was read before the failure stays. What the reader
    // warned of (TGenReader::Warn) is in ImportWarnings, after a failure too.
    bool Open(const std::string& fileName, TGenReaderClass readerClass);
    // Cleans up, then writes the file with a writer made by `writerClass`.
    bool Save(const std::string& fileName, TGenWriterClass writerClass);
    const std::string& LastError() const { return lastError_; }
    // The warnings of the last Open, one short text each; emptied by the next Open and by Clear.
    const std::vector<std::string>& ImportWarnings() const { return importWarnings_; }

    void DoStatus(const std::string& text) const;
    void DoProgressMax(int max) const;
    void DoProgressChange(int position) const;

private:
    void fail(std::string message);
    // Adds the event to the lists of its type and place: to both or, when a list cannot grow,
    // to neither (and throws).
    void linkEvent(TGenEvent& event);

    std::string lastError_;
    std::vector<std::string> importWarnings_;
    // While links are deferred: the events from this index of Events on are in no event list of
    // a type or place.
    std::optional<std::size_t> deferredLinksFrom_;
};

}  // namespace orvane::genealogy
