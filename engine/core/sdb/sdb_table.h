#pragma once

// Row tables: variable-length rows stored in a chain of data pages. A page has 256 slots of
// PageSize / 256 bytes; slot 0 is the page header, rows take whole slots from slot 1 on. A row
// too long for the rest of its page continues at slot 1 of the pages that follow in the chain.

#include "engine/core/sdb/page_cache.h"
#include "engine/core/sdb/sdb_object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvane::engine {

// A locked data page of a row table.
class TGDataPage : public TGPage {
public:
    static constexpr std::uint8_t kLive = 1;
    static constexpr std::uint8_t kLastPiece = 2;
    static constexpr std::uint8_t kMorePieces = 4;
    static constexpr std::uint8_t kCatalogue = 8;

    TGDataPage(TGPageCache& cache, std::uint32_t pageId, std::uint32_t slotSize)
        : TGPage(cache, pageId), slotSize_(slotSize) {}

    std::uint32_t NextPage() const { return Get<std::uint32_t>(0); }
    std::uint32_t PrevPage() const { return Get<std::uint32_t>(4); }
    // Slots taken from slot 0 upwards; a page that says 0 has its header slot only.
    std::uint32_t SlotsUsed() const { return std::max<std::uint32_t>(Get<std::uint16_t>(8), 1); }
    void SetNextPage(std::uint32_t page) { Set<std::uint32_t>(0, page); }
    void SetPrevPage(std::uint32_t page) { Set<std::uint32_t>(4, page); }
    void SetSlotsUsed(std::uint32_t count) { Set<std::uint16_t>(8, static_cast<std::uint16_t>(count)); }

    std::uint8_t Flags(std::uint32_t slot) const { return Get<std::uint8_t>(slot * slotSize_); }
    std::uint32_t SlotCount(std::uint32_t slot) const { return Get<std::uint8_t>(slot * slotSize_ + 1); }
    std::int32_t Length(std::uint32_t slot) const { return Get<std::int32_t>(slot * slotSize_ + 2); }
    void SetFlags(std::uint32_t slot, std::uint8_t flags) { Set<std::uint8_t>(slot * slotSize_, flags); }
    void SetSlotCount(std::uint32_t slot, std::uint32_t count)
    {
        Set<std::uint8_t>(slot * slotSize_ + 1, static_cast<std::uint8_t>(count));
    }
    void SetLength(std::uint32_t slot, std::int32_t length) { Set<std::int32_t>(slot * slotSize_ + 2, length); }
    // The bytes of a piece from `offset` within slot `slot`'s first byte on.
    std::span<std::byte> Bytes(std::uint32_t slot, std::size_t offset, std::size_t count);

private:
    std::uint32_t slotSize_;
};

class TGSDBTable : public TGSDBObject {
public:
    static constexpr std::uint32_t kMagic = 0x54420000;
    static constexpr std::size_t kHeaderSize = 57;
    static constexpr std::size_t kMaxClassNameLength = 32;

    TGSDBTable(TGSDBSysRoot& root, std::string storedClassName, std::string name);
    ~TGSDBTable() override;

    const char* ClassName() const override { return "TGSDBTable"; }
    void LoadHeader(ByteReader& reader) override;
    void SaveHeader(ByteWriter& writer) override;
    void Clear() override;
    void DumpXML(TGXML_Element& element) override;

    RowId AddRow(std::span<const std::byte> row, bool catalogue = false);
    RowId AddTextRow(std::string_view text);
    std::vector<std::byte> ReadRow(RowId row);
    std::string ReadTextRow(RowId row);
    // The first `count` bytes of a row (the whole row for 0) into `buffer`; answers how many.
    std::size_t ReadRowBuf(RowId row, std::span<std::byte> buffer, std::size_t count = 0);
    // Overwrites a row in place; the bytes must be exactly as many as the row holds.
    void WriteRow(RowId row, std::span<const std::byte> bytes);
    std::uint32_t RowSize(RowId row);
    void DeleteRow(RowId row);
    RowId FirstRow();
    RowId NextRow(RowId row);
    std::uint32_t NewPage();

    // Calls `visit` with every live row in table order. The walk refuses a page chain that
    // returns to a page it has seen.
    template <typename Visit>
    void ForEachRow(Visit visit);

    std::uint32_t FirstPage() const { return firstPage_; }
    std::uint32_t LastPage() const { return lastPage_; }
    std::uint32_t PageCount() const { return pageCount_; }
    std::uint32_t RowCount() const { return rowCount_; }
    std::uint32_t DeletedCount() const { return deletedCount_; }
    std::uint32_t Magic() const { return magic_; }
    const std::string& StoredClassName() const { return storedClassName_; }
    // For the table "Root", whose place and size are fields of the file header.
    void SetPlace(std::uint32_t firstPage, std::uint32_t lastPage, std::uint32_t rowCount);

protected:
    TGPageCache& Cache() const;
    [[noreturn]] void Corrupt(const std::string& what) const;

private:
    class Walk;
    std::uint32_t SlotSize() const;
    // Calls `visit` (page, slot, bytes) for the pieces of a live row in order, up to `limit` bytes of
    // the row, each while its page is locked; checks every piece against the page formats.
    // Answers the row's length.
    template <typename Visit>
    std::size_t VisitPieces(RowId row, std::size_t limit, Visit visit);
    void CheckPage(std::uint32_t page) const;
    void CheckWritable(const char* operation) const;

    std::uint32_t magic_ = kMagic;
    std::uint32_t firstPage_ = 0;
    std::uint32_t lastPage_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t rowCount_ = 0;
    std::uint32_t deletedCount_ = 0;
    std::string storedClassName_;
};

// Steps from row to row along the table's page chain, remembering the pages it has seen.
class TGSDBTable::Walk {
public:
    explicit Walk(TGSDBTable& table) : table_(table) {}
    // The next live row after `row` (slot 0 of a page starts at its first slot), or 0.
    RowId Next(RowId row);

private:
    TGSDBTable& table_;
    std::unordered_set<std::uint32_t> seen_;
};

template <typename Visit>
void TGSDBTable::ForEachRow(Visit visit)
{
    if (rowCount_ == 0 || firstPage_ == 0)
        return;
    Walk walk(*this);
    for (RowId row = walk.Next(firstPage_); row != 0; row = walk.Next(row))
        visit(row);
}

}  // namespace orvane::engine
