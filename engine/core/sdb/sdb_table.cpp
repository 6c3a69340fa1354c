/*
 * Keeps variable-length rows in a doubly linked chain of data pages, and adds, reads, overwrites,
 * deletes and walks them. A RowId packs the page in the bits of sdb::kPageIdMask and the slot in
 * the top byte. A head piece opens with 6 bytes: flags, slot count and the signed 32-bit length of
 * the whole row. Any rest goes to fresh pages at slot 1, behind 2 bytes of flags and count. Reads,
 * writes and deletes all go through VisitPieces, which checks each piece, and row iteration goes
 * through Walk.
 */
#include "engine/core/sdb/sdb_table.h"

#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/sdb/sdb_class_registry.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>
#include <limits>

namespace orvane::engine {
namespace {

// With 256 slots, a slot index fits the top byte of a RowId, and a run starting at slot 1 or later
// takes at most 255 slots, which fits the one-byte slot count.
constexpr std::uint32_t kSlots = 256;

std::uint32_t pageOf(RowId row) { return row & sdb::kPageIdMask; }
std::uint32_t slotOf(RowId row) { return row >> 24; }
// For page 5 and slot 3 this gives 0x03000005, from which pageOf answers 5 and slotOf answers 3.
RowId rowIdOf(std::uint32_t page, std::uint32_t slot) { return page | (slot << 24); }

}  // namespace

std::span<std::byte> TGDataPage::Bytes(std::uint32_t slot, std::size_t offset, std::size_t count)
{
    // With 16-byte slots, slot 2 and offset 6, the piece starts at byte 38; a piece running past
    // the page's data is refused rather than cut.
    const std::size_t start = static_cast<std::size_t>(slot) * slotSize_ + offset;
    if (start + count > Data().size())
        throw EGException("TGDataPage: piece outside the page");
    return Data().subspan(start, count);
}

TGSDBTable::TGSDBTable(TGSDBSysRoot& root, std::string storedClassName, std::string name)
    : TGSDBObject(root, std::move(name)), storedClassName_(std::move(storedClassName))
{
    // Cut to 32 bytes so the name fits the fixed-size field that SaveHeader writes.
    if (storedClassName_.size() > kMaxClassNameLength)
        storedClassName_.resize(kMaxClassNameLength);
}

TGSDBTable::~TGSDBTable() { FlushOnDestruction(); }

TGPageCache& TGSDBTable::Cache() const { return Root().Cache(); }

std::uint32_t TGSDBTable::SlotSize() const { return Cache().Capacities().SlotSize; }

[[noreturn]] void TGSDBTable::Corrupt(const std::string& what) const
{
    throw EGException("SDB table " + Name() + " is corrupt: " + what);
}

void TGSDBTable::CheckPage(std::uint32_t page) const
{
    // Page 0 ends a chain and stands for no page, so it never holds rows.
    if (page == 0 || page >= Cache().Header().PageCount())
        Corrupt("page " + std::to_string(page) + " is outside the file");
}

void TGSDBTable::CheckWritable(const char* operation) const
{
    if (Cache().GetReadOnly())
        throw EGException(std::string(operation) + ": SDB is ReadOnly");
}

void TGSDBTable::SetPlace(std::uint32_t firstPage, std::uint32_t lastPage, std::uint32_t rowCount)
{
    firstPage_ = firstPage;
    lastPage_ = lastPage;
    rowCount_ = rowCount;
}

// ---- header ----------------------------------------------------------------------------------

void TGSDBTable::LoadHeader(ByteReader& reader)
{
    // Six 32-bit fields, a length byte and a 32-byte name field make up the 57 bytes of
    // kHeaderSize.
    magic_ = reader.read<std::uint32_t>();
    firstPage_ = reader.read<std::uint32_t>();
    lastPage_ = reader.read<std::uint32_t>();
    pageCount_ = reader.read<std::uint32_t>();
    rowCount_ = reader.read<std::uint32_t>();
    deletedCount_ = reader.read<std::uint32_t>();
    // A damaged length byte is capped at the field size, and the whole field is read either way so
    // the reader ends exactly after the header.
    const auto length = std::min<std::size_t>(reader.read<std::uint8_t>(), kMaxClassNameLength);
    const auto name = reader.readBytes(kMaxClassNameLength);
    if (!reader.ok())
        Corrupt("its header is cut short");
    storedClassName_.assign(reinterpret_cast<const char*>(name.data()), length);
}

void TGSDBTable::SaveHeader(ByteWriter& writer)
{
    // A table without pages gets one here, so the saved header names a first page.
    if (firstPage_ == 0)
        NewPage();
    magic_ = kMagic;
    writer.write(magic_);
    writer.write(firstPage_);
    writer.write(lastPage_);
    writer.write(pageCount_);
    writer.write(rowCount_);
    writer.write(deletedCount_);
    writer.write(static_cast<std::uint8_t>(storedClassName_.size()));
    std::array<std::byte, kMaxClassNameLength> name{};
    std::transform(storedClassName_.begin(), storedClassName_.end(), name.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    writer.writeBytes(name);
}

// ---- pages -----------------------------------------------------------------------------------

std::uint32_t TGSDBTable::NewPage()
{
    CheckWritable("TGSDBTable.NewPage");
    // The new page goes at the end of the chain: the old last page points forward to it, and it
    // points back to the old last page.
    const std::uint32_t page = Cache().NewZeroPage();
    ++pageCount_;
    if (lastPage_ != 0) {
        TGDataPage last(Cache(), lastPage_, SlotSize());
        last.SetNextPage(page);
    }
    {
        TGDataPage added(Cache(), page, SlotSize());
        added.SetPrevPage(lastPage_);
    }
    lastPage_ = page;
    if (firstPage_ == 0)
        firstPage_ = page;
    SetModified();
    return page;
}

void TGSDBTable::Clear()
{
    CheckWritable("TGSDBTable.Clear");
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t page = firstPage_; page != 0;) {
        CheckPage(page);
        // The seen set stops a damaged chain that loops from being followed forever.
        if (!seen.insert(page).second)
            Corrupt("its page chain returns to page " + std::to_string(page));
        std::uint32_t next = 0;
        {
            TGDataPage data(Cache(), page, SlotSize());
            // The next link is read and the page released before the page is deleted.
            next = data.NextPage();
        }
        Cache().DeletePage(page);
        page = next;
    }
    firstPage_ = lastPage_ = pageCount_ = rowCount_ = deletedCount_ = 0;
    SetModified();
    Flush();
}

// ---- rows ------------------------------------------------------------------------------------

RowId TGSDBTable::AddRow(std::span<const std::byte> row, bool catalogue)
{
    CheckWritable("TGSDBTable.AddRow");
    // The length is kept in a signed 32-bit field, so a longer row cannot be recorded.
    if (row.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EGException("TGSDBTable.AddRow: row too long");
    const std::uint32_t slotSize = SlotSize();
    const std::size_t length = row.size();

    std::uint32_t page = lastPage_;
    if (page == 0)
        page = NewPage();
    CheckPage(page);
    {
        TGDataPage last(Cache(), page, slotSize);
        // A head piece needs a slot with room for its 6-byte header and a byte of the row.
        if ((kSlots - last.SlotsUsed()) * slotSize <= 6)
            page = 0;
    }
    if (page == 0)
        page = NewPage();

    std::size_t stored = 0;
    RowId rowId = 0;
    {
        TGDataPage head(Cache(), page, slotSize);
        const std::uint32_t slot = head.SlotsUsed();
        // The run takes what the row plus its 6-byte header needs, capped by the slots left on the
        // page. With 16-byte slots, a 40-byte row needs 46 / 16 + 1 = 3 slots, which hold up to 42
        // bytes, so the whole row fits. With only 2 slots left, 26 bytes go here and 14 continue.
        const std::uint32_t slotCount =
            static_cast<std::uint32_t>(std::min<std::size_t>(kSlots - slot, (length + 6) / slotSize + 1));
        stored = std::min<std::size_t>(length, static_cast<std::size_t>(slotCount) * slotSize - 6);
        std::uint8_t flags = catalogue ? (TGDataPage::kLive | TGDataPage::kCatalogue) : TGDataPage::kLive;
        if (stored == length)
            flags |= TGDataPage::kLastPiece;
        head.SetFlags(slot, flags);
        head.SetSlotCount(slot, slotCount);
        // The head records the whole row's length, not this piece's; VisitPieces reads it back.
        head.SetLength(slot, static_cast<std::int32_t>(length));
        std::copy_n(row.begin(), stored, head.Bytes(slot, 6, stored).begin());
        head.SetSlotsUsed(slot + slotCount);
        rowId = rowIdOf(page, slot);
    }
    // The head sits on the table's last page, so each NewPage here is the page right after the
    // previous piece, which is the order VisitPieces follows through NextPage.
    while (stored < length) {
        const std::size_t remaining = length - stored;
        const std::uint32_t next = NewPage();
        TGDataPage piece(Cache(), next, slotSize);
        // With 16-byte slots and 100 bytes left, a piece takes 102 / 16 + 1 = 7 slots and holds
        // all 100. A full piece of 255 slots holds 255 * 16 - 2 = 4078 bytes.
        const auto slotCount = static_cast<std::uint32_t>(std::min<std::size_t>(255, (remaining + 2) / slotSize + 1));
        const std::size_t count = std::min<std::size_t>(remaining + 2, static_cast<std::size_t>(slotCount) * slotSize) - 2;
        piece.SetFlags(1, count == remaining ? TGDataPage::kLastPiece : TGDataPage::kMorePieces);
        piece.SetSlotCount(1, slotCount);
        std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(stored), count, piece.Bytes(1, 2, count).begin());
        // Later rows may use the slots this piece leaves free on its page.
        piece.SetSlotsUsed(1 + slotCount);
        stored += count;
    }
    ++rowCount_;
    SetModified();
    return rowId;
}

RowId TGSDBTable::AddTextRow(std::string_view text)
{
    return AddRow(std::as_bytes(std::span<const char>(text.data(), text.size())));
}

template <typename Visit>
std::size_t TGSDBTable::VisitPieces(RowId row, std::size_t limit, Visit visit)
{
    const std::uint32_t slotSize = SlotSize();
    std::uint32_t page = pageOf(row);
    const std::uint32_t slot = slotOf(row);
    CheckPage(page);
    std::size_t length = 0;
    std::size_t done = 0;
    {
        TGDataPage head(Cache(), page, slotSize);
        // Slot 0 is the page header and cannot hold a row.
        if (slot == 0 || slot >= head.SlotsUsed())
            Corrupt("row " + std::to_string(row) + " is outside its page");
        if ((head.Flags(slot) & TGDataPage::kLive) == 0)
            throw EGException("SDB table " + Name() + ": row " + std::to_string(row) + " is not a live row");
        const std::uint32_t slotCount = head.SlotCount(slot);
        const std::int64_t room = static_cast<std::int64_t>(slotCount) * slotSize - 6;
        // The run must lie within the page's used slots, and the stored length must not be
        // negative, before either is trusted.
        if (slotCount == 0 || slot + slotCount > head.SlotsUsed() || room < 0 || head.Length(slot) < 0)
            Corrupt("row " + std::to_string(row) + " has a bad head");
        length = static_cast<std::size_t>(head.Length(slot));
        // The head yields at most its room, the row's length or the limit. With limit 0 nothing is
        // visited, and the early return answers the length alone.
        done = std::min({length, static_cast<std::size_t>(room), limit});
        visit(head, slot, head.Bytes(slot, 6, done));
    }
    if (done == std::min(length, limit))
        return length;

    // The row goes on at slot 1 of the following pages; a damaged chain may not loop, and a
    // damaged length can claim no more than the pages really hold.
    std::unordered_set<std::uint32_t> seen{page};
    // Every continuation but the last holds exactly this much, matching AddRow, so the size and
    // flag of each page's piece can be predicted and checked.
    const std::size_t pieceRoom = 255 * static_cast<std::size_t>(slotSize) - 2;
    std::size_t stored = done;
    while (done < std::min(length, limit)) {
        {
            TGDataPage previous(Cache(), page, slotSize);
            page = previous.NextPage();
        }
        CheckPage(page);
        if (!seen.insert(page).second)
            Corrupt("row " + std::to_string(row) + " returns to page " + std::to_string(page));
        TGDataPage piece(Cache(), page, slotSize);
        const std::size_t count = std::min(length - stored, pieceRoom);
        // The flag must equal the expected value exactly, so a piece cleared to 0 by DeleteRow
        // fails the check.
        const std::uint8_t expected = stored + count == length ? TGDataPage::kLastPiece : TGDataPage::kMorePieces;
        if (piece.SlotsUsed() < 2 || piece.Flags(1) != expected || piece.SlotCount(1) == 0)
            Corrupt("row " + std::to_string(row) + " has a bad piece on page " + std::to_string(page));
        // Bytes past the limit are not handed to visit, but stored still advances by the whole
        // piece so the next expected flag stays right.
        const std::size_t taken = std::min(count, limit - done);
        visit(piece, 1, piece.Bytes(1, 2, taken));
        stored += count;
        done += taken;
    }
    return length;
}

std::size_t TGSDBTable::ReadRowBuf(RowId row, std::span<std::byte> buffer, std::size_t count)
{
    // A count of 0 asks for the whole buffer; the answer is smaller than wanted when the row is
    // shorter.
    const std::size_t wanted = count == 0 ? buffer.size() : std::min(count, buffer.size());
    std::size_t done = 0;
    VisitPieces(row, wanted, [&](TGDataPage&, std::uint32_t, std::span<const std::byte> bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
        done += bytes.size();
    });
    return done;
}

std::vector<std::byte> TGSDBTable::ReadRow(RowId row)
{
    // The row grows piece by piece, so a damaged length can only claim what the pages hold.
    std::vector<std::byte> bytes;
    VisitPieces(row, std::numeric_limits<std::size_t>::max(),
                [&](TGDataPage&, std::uint32_t, std::span<const std::byte> part) { bytes.insert(bytes.end(), part.begin(), part.end()); });
    return bytes;
}

std::string TGSDBTable::ReadTextRow(RowId row)
{
    const auto bytes = ReadRow(row);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::uint32_t TGSDBTable::RowSize(RowId row)
{
    // A limit of 0 reads only the head's length and never touches continuation pages.
    return static_cast<std::uint32_t>(VisitPieces(row, 0, [](TGDataPage&, std::uint32_t, std::span<const std::byte>) {}));
}

void TGSDBTable::WriteRow(RowId row, std::span<const std::byte> bytes)
{
    CheckWritable("TGSDBTable.WriteRow");
    // Requiring the exact size keeps the piece layout unchanged, so the bytes go into the existing
    // slots.
    const auto size = RowSize(row);
    if (bytes.size() != size)
        throw EGException("TGSDBTable.WriteRow: the row holds " + std::to_string(size) + " bytes, not " +
                          std::to_string(bytes.size()));
    std::size_t done = 0;
    VisitPieces(row, size, [&](TGDataPage& page, std::uint32_t, std::span<std::byte> part) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), part.size(), part.begin());
        page.SetDirty();
        done += part.size();
    });
}

void TGSDBTable::DeleteRow(RowId row)
{
    CheckWritable("TGSDBTable.DeleteRow");
    // Every piece's flags become 0, so the head is no longer live. Slot counts and SlotsUsed stay
    // as they were, so the slots are not reused and Walk still steps over them.
    VisitPieces(row, std::numeric_limits<std::size_t>::max(),
                [](TGDataPage& page, std::uint32_t slot, std::span<std::byte>) { page.SetFlags(slot, 0); });
    // Guarded so that a count already at 0 does not wrap around.
    if (rowCount_ > 0)
        --rowCount_;
    ++deletedCount_;
    SetModified();
}

RowId TGSDBTable::Walk::Next(RowId row)
{
    const std::uint32_t slotSize = table_.SlotSize();
    std::uint32_t page = pageOf(row);
    std::uint32_t slot = slotOf(row);
    table_.CheckPage(page);
    // seen_ lasts for one Walk only: ForEachRow keeps one Walk for the whole table, while FirstRow
    // and NextRow each start a new Walk.
    seen_.insert(page);
    for (;;) {
        TGDataPage data(table_.Cache(), page, slotSize);
        const std::uint32_t used = data.SlotsUsed();
        if (slot >= used && slot != 0)
            table_.Corrupt("row " + std::to_string(rowIdOf(page, slot)) + " is outside its page");
        // From slot 0 the walk steps to slot 1; from a row it steps over that row's whole run.
        const std::uint32_t step = slot == 0 ? 1 : data.SlotCount(slot);
        if (step == 0)
            table_.Corrupt("a row on page " + std::to_string(page) + " takes no slots");
        const std::uint32_t candidate = slot + step;
        if (candidate < used) {
            slot = candidate;
            // Deleted rows and continuation pieces, whose flags 2 or 4 lack the kLive bit, are
            // passed over.
            if (data.Flags(slot) & TGDataPage::kLive)
                return rowIdOf(page, slot);
            continue;
        }
        const std::uint32_t next = data.NextPage();
        if (next == 0)
            return 0;
        table_.CheckPage(next);
        if (!seen_.insert(next).second)
            table_.Corrupt("its page chain returns to page " + std::to_string(next));
        page = next;
        slot = 0;
    }
}

RowId TGSDBTable::FirstRow()
{
    if (rowCount_ == 0 || firstPage_ == 0)
        return 0;
    // firstPage_ as a RowId is that page at slot 0, so Next answers its first live row.
    return Walk(*this).Next(firstPage_);
}

RowId TGSDBTable::NextRow(RowId row) { return Walk(*this).Next(row); }

// ---- dump ------------------------------------------------------------------------------------

void TGSDBTable::DumpXML(TGXML_Element& element)
{
    TGSDBObject::DumpXML(element);
    element.SetAttribute("Ver", std::to_string(magic_));
    element.SetAttribute("Class", storedClassName_);
    element.SetAttribute("PageCount", std::to_string(pageCount_));
    element.SetAttribute("Rows", std::to_string(rowCount_));
    element.SetAttribute("Deleted", std::to_string(deletedCount_));
    // Rows are dumped only when the stored class is registered and the root's dump guard for this
    // table expands.
    const SdbClass* rowClass = FindSDBClass(storedClassName_);
    if (rowClass == nullptr)
        return;
    auto& root = Root();
    const auto guard = root.EnterDump(firstPage_);
    if (!guard.Expands())
        return;
    ForEachRow([&](RowId row) {
        root.CountDumpedRow();
        auto& child = element.AddElement(Name());
        root.DumpRowObject(storedClassName_, *this, row, child);
    });
}

}  // namespace orvane::engine
