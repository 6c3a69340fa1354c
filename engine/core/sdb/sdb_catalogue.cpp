/*
 * Keeps the catalogue of a database file: a "Root" table, whose place is kept in the file header,
 * lists one table per object class, and each class table holds one row per stored object, made of
 * the object's name, a zero byte, then its saved header. Class tables are opened on demand by
 * finding their name in "Root" and stay open, keyed by upper-cased name, until flushed or dropped.
 * Objects are read by creating them through the class registry and loading the header from their
 * row. The root listens to the page cache, so closing flushes the open tables and a rollback
 * discards them.
 */
#include "engine/core/sdb/sdb_catalogue.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/sdb/sdb_class_registry.h"
#include "engine/core/base/log.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>

namespace orvane::engine {
namespace {

constexpr const char* kRootName = "Root";
constexpr const char* kTableClass = "TGSDBTable";
// The catalogue table of the class tables, which "Root" lists.
constexpr std::string_view kListedInRoot = "Root";

// A row matches only when its bytes up to the first zero byte spell exactly `name`, ignoring ASCII
// case; with no zero byte among the bytes read it never matches, so callers read at least
// name.size() + 1 bytes. Example: "Layer" matches a row whose zero byte sits at index 5.
bool nameMatches(std::span<const std::byte> row, std::string_view name)
{
    const auto end = std::find(row.begin(), row.end(), std::byte{0});
    if (end == row.end() || static_cast<std::size_t>(end - row.begin()) != name.size())
        return false;
    return EqualsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(row.data()), name.size()), name);
}

}  // namespace

TGSDBSysRoot::TGSDBSysRoot(TGPageCache& cache) : cache_(&cache) { cache_->AddListener(*this); }

TGSDBSysRoot::~TGSDBSysRoot()
{
    // Flushing can throw; the error is logged here so that it never leaves the destructor.
    try {
        if (cache_->Active())
            FlushAll();
    } catch (const std::exception& error) {
        LogError(std::string("SDB catalogue could not be written: ") + error.what());
    }
    // Marks every table unmodified before freeing it, so nothing more is written for them.
    DropTables();
    cache_->RemoveListener(*this);
}

TGSDBTable& TGSDBSysRoot::GetRootTable()
{
    // Made on first use; kInFileHeader marks that its first page, last page and row count live in
    // the file header rather than in a catalogue row.
    if (!rootTable_) {
        auto root = std::make_unique<TGSDBTable>(*this, kTableClass, kRootName);
        root->SetCatalogueRow(TGSDBObject::kInFileHeader);
        const auto firstPage = cache_->GetRootFirstPage();
        root->SetPlace(firstPage, cache_->Header().RootLastPage(), cache_->Header().RootRowCount());
        rootTable_ = std::move(root);
    }
    return *rootTable_;
}

TGSDBTable& TGSDBSysRoot::GetClassTable(std::string_view className)
{
    // The key is upper-cased so that lookups ignore ASCII case, as nameMatches does.
    const auto key = ToUpperAscii(className);
    if (const auto open = openTables_.find(key); open != openTables_.end())
        return *open->second;

    auto& root = GetRootTable();
    RowId found = 0;
    root.ForEachRow([&](RowId row) {
        // Only the first matching row in walk order is used; later rows are skipped.
        if (found != 0)
            return;
        std::array<std::byte, 64> start{};
        // Reads just the name and its zero byte, capped at the 64-byte buffer.
        const auto read = root.ReadRowBuf(row, start, std::min<std::size_t>(start.size(), className.size() + 1));
        if (nameMatches(std::span<const std::byte>(start.data(), read), className))
            found = row;
    });

    const std::string name(className);
    auto table = std::make_unique<TGSDBTable>(*this, name, name);
    table->SetCatalogueTable(std::string(kListedInRoot));
    if (found != 0) {
        const auto row = ReadCatalogueRow(root, found);
        ByteReader reader(row.header);
        table->LoadHeader(reader);
        table->SetCatalogueRow(found);
    } else if (!cache_->GetReadOnly()) {
        WriteObject(*table);
    }
    auto& result = *table;
    openTables_.emplace(key, std::move(table));
    return result;
}

TGSDBSysRoot::CatalogueRow TGSDBSysRoot::ReadCatalogueRow(TGSDBTable& table, RowId row)
{
    const auto bytes = table.ReadRow(row);
    const auto end = std::find(bytes.begin(), bytes.end(), std::byte{0});
    // A row must hold its name's zero byte; everything after it is the header.
    if (end == bytes.end())
        throw EGException("SDB catalogue table " + table.Name() + " is corrupt: row " + std::to_string(row) +
                          " has no name");
    CatalogueRow result;
    result.name.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(end - bytes.begin()));
    result.header.assign(end + 1, bytes.end());
    return result;
}

std::unique_ptr<TGSDBObject> TGSDBSysRoot::MakeObject(std::string_view className, TGSDBTable& table, RowId row)
{
    const SdbClass* sdbClass = FindSDBClass(className);
    // Only classes registered with a creator can be read.
    if (sdbClass == nullptr || sdbClass->create == nullptr)
        throw EGException("ReadObject: class " + std::string(className) + " is not available");
    const auto stored = ReadCatalogueRow(table, row);
    auto object = sdbClass->create(*this, stored.name);
    object->SetCatalogueRow(row);
    object->SetCatalogueTable(table.Name());
    ByteReader reader(stored.header);
    object->LoadHeader(reader);
    // Loading the header must not count as a change, so a freshly read object is not written back.
    object->SetModified(false);
    return object;
}

std::unique_ptr<TGSDBObject> TGSDBSysRoot::ReadObject(std::string_view className, RowId row)
{
    return MakeObject(className, GetClassTable(className), row);
}

std::unique_ptr<TGSDBObject> TGSDBSysRoot::FindObject(std::string_view className, std::string_view name)
{
    auto& table = GetClassTable(className);
    RowId found = 0;
    table.ForEachRow([&](RowId row) {
        if (found != 0)
            return;
        std::vector<std::byte> start(name.size() + 1);
        const auto read = table.ReadRowBuf(row, start, start.size());
        if (nameMatches(std::span<const std::byte>(start.data(), read), name))
            found = row;
    });
    // Answers nullptr when no row carries the name.
    return found == 0 ? nullptr : MakeObject(className, table, found);
}

TGSDBTable& TGSDBSysRoot::CatalogueTableOf(const TGSDBObject& object)
{
    // Class tables are listed in "Root"; any other object goes to its recorded table, or to the
    // table of its class name while none is recorded yet.
    if (object.CatalogueTable() == kListedInRoot)
        return GetRootTable();
    return GetClassTable(object.CatalogueTable().empty() ? object.ClassName() : object.CatalogueTable());
}

void TGSDBSysRoot::WriteObject(TGSDBObject& object)
{
    // In a read-only file the call does nothing and reports nothing.
    if (cache_->GetReadOnly())
        return;
    ByteWriter writer;
    writer.writeBytes(std::as_bytes(std::span<const char>(object.Name().data(), object.Name().size())));
    writer.write<std::uint8_t>(0);
    object.SaveHeader(writer);
    const auto& bytes = writer.bytes();

    // The root table has no row: its place is copied into the file header, and the built bytes are
    // not used.
    if (object.CatalogueRow() == TGSDBObject::kInFileHeader) {
        const auto& table = static_cast<const TGSDBTable&>(object);
        cache_->SetRootFirstPage(table.FirstPage());
        cache_->SetRootLastPage(table.LastPage());
        cache_->SetRootRowCount(table.RowCount());
        return;
    }
    auto& table = CatalogueTableOf(object);
    if (object.CatalogueTable().empty())
        object.SetCatalogueTable(table.Name());
    if (object.CatalogueRow() == TGSDBObject::kNotStored) {
        object.SetCatalogueRow(table.AddRow(bytes, true));
        return;
    }
    const auto row = static_cast<RowId>(object.CatalogueRow());
    // A row of the same size is overwritten in place; otherwise it is deleted and added anew,
    // which changes the object's catalogue row.
    if (table.RowSize(row) == bytes.size()) {
        table.WriteRow(row, bytes);
        return;
    }
    table.DeleteRow(row);
    object.SetCatalogueRow(table.AddRow(bytes, true));
}

void TGSDBSysRoot::DeleteObject(TGSDBObject& object)
{
    if (cache_->GetReadOnly())
        return;
    // The object's contents are cleared first; only a positive catalogue row names a stored row to
    // delete.
    object.Clear();
    if (object.CatalogueRow() > 0) {
        CatalogueTableOf(object).DeleteRow(static_cast<RowId>(object.CatalogueRow()));
        object.SetCatalogueRow(TGSDBObject::kNotStored);
    }
    object.SetModified(false);
}

void TGSDBSysRoot::FlushAll()
{
    // Each class table writes its header into "Root"; freeing them only after all are written
    // keeps "Root" itself open for those writes.
    for (auto& [name, table] : openTables_)
        table->Flush();
    // The class tables are freed here and reopened from "Root" on the next GetClassTable.
    openTables_.clear();
    if (rootTable_)
        rootTable_->Flush();
    cache_->FlushDirty();
}

void TGSDBSysRoot::DropTables() noexcept
{
    for (auto& [name, table] : openTables_)
        table->SetModified(false);
    openTables_.clear();
    if (rootTable_)
        rootTable_->SetModified(false);
    rootTable_.reset();
}

void TGSDBSysRoot::CacheNotify(TGPageCache&, CacheNotifyCode code)
{
    switch (code) {
    case kCacheNewFile:
        // A new file gets a table for each registered class, written into "Root" when the file is
        // writable.
        for (const auto& [name, sdbClass] : RegisteredSDBClasses())
            GetClassTable(name);
        break;
    case kCacheClosed:
    // Both codes flush; only after closing are the tables freed as well.
    case kCacheClosing:
        FlushAll();
        if (code == kCacheClosed)
            DropTables();
        break;
    case kCacheRolledBack:
        // The file is back at its state before the transaction: what is held in memory is stale
        // and is read again on next use.
        DropTables();
        break;
    default:
        break;
    }
}

// ---- dump ------------------------------------------------------------------------------------

TGSDBSysRoot::DumpGuard::DumpGuard(TGSDBSysRoot& root, std::uint32_t firstPage)
    : root_(root), firstPage_(firstPage), expands_(root.dumping_.insert(firstPage).second)
{
}

TGSDBSysRoot::DumpGuard::~DumpGuard()
{
    // Only the guard that first recorded this page removes it, so a nested guard for the same page
    // leaves the entry to the outer one.
    if (expands_)
        root_.dumping_.erase(firstPage_);
}

void TGSDBSysRoot::CountDumpedRow()
{
    // Each dumped row spends one unit; running out is taken as a catalogue listing more objects
    // than the file can hold.
    if (dumpBudget_ == 0)
        throw EGException("SDB catalogue is corrupt: it lists more objects than the file holds");
    --dumpBudget_;
}

void TGSDBSysRoot::DumpRowObject(std::string_view className, TGSDBTable& table, RowId row, TGXML_Element& element)
{
    const SdbClass* sdbClass = FindSDBClass(className);
    if (sdbClass == nullptr || sdbClass->create == nullptr) {
        element.SetAttribute("Name", ReadCatalogueRow(table, row).name);
        return;
    }
    auto object = MakeObject(className, table, row);
    object->DumpXML(element);
}

void TGSDBSysRoot::DumpXML(TGXML_Element& element)
{
    // Cleared so that pages recorded by an earlier dump do not carry over.
    dumping_.clear();
    // Example: a file of 10 pages allows 10 * 256 + 256 = 2816 dumped rows.
    dumpBudget_ = static_cast<std::uint64_t>(cache_->Header().PageCount()) * 256 + 256;
    auto& root = GetRootTable();
    root.DumpXML(element.AddElement(kRootName));
}

}  // namespace orvane::engine
