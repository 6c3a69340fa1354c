#pragma once

// The catalogue of a spatial database file. Every stored object's header is a row of the table
// of its class ("name", a zero byte, the header); the class tables are rows of the table "Root",
// whose place is kept in the file header.

#include "engine/core/sdb/page_cache.h"
#include "engine/core/sdb/sdb_table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orvane::engine {

class TGSDBSysRoot final : public ICacheListener {
public:
    explicit TGSDBSysRoot(TGPageCache& cache);
    TGSDBSysRoot(const TGSDBSysRoot&) = delete;
    TGSDBSysRoot& operator=(const TGSDBSysRoot&) = delete;
    ~TGSDBSysRoot();

    TGPageCache& Cache() const { return *cache_; }

    TGSDBTable& GetRootTable();
    TGSDBTable& GetClassTable(std::string_view className);
    std::unique_ptr<TGSDBObject> ReadObject(std::string_view className, RowId row);
    // The first object of the class whose name matches ignoring ASCII case, or none.
    std::unique_ptr<TGSDBObject> FindObject(std::string_view className, std::string_view name);
    void WriteObject(TGSDBObject& object);
    void DeleteObject(TGSDBObject& object);
    void FlushAll();
    void CacheNotify(TGPageCache& cache, CacheNotifyCode code) override;

    // The catalogue as elements below `element`: "Root" and through it every class table and
    // every object they list.
    void DumpXML(TGXML_Element& element);

    // Keeps a dump of a damaged file finite: a table is expanded only once along a path, and the
    // whole dump lists no more rows than the file can hold.
    class DumpGuard {
    public:
        DumpGuard(TGSDBSysRoot& root, std::uint32_t firstPage);
        DumpGuard(const DumpGuard&) = delete;
        DumpGuard& operator=(const DumpGuard&) = delete;
        ~DumpGuard();
        bool Expands() const { return expands_; }

    private:
        TGSDBSysRoot& root_;
        std::uint32_t firstPage_;
        bool expands_;
    };
    DumpGuard EnterDump(std::uint32_t firstPage) { return DumpGuard(*this, firstPage); }
    void CountDumpedRow();
    // Dumps the object a catalogue row describes, or only its name when its class is not built in.
    void DumpRowObject(std::string_view className, TGSDBTable& table, RowId row, TGXML_Element& element);

private:
    struct CatalogueRow {
        std::string name;
        std::vector<std::byte> header;
    };
    CatalogueRow ReadCatalogueRow(TGSDBTable& table, RowId row);
    std::unique_ptr<TGSDBObject> MakeObject(std::string_view className, TGSDBTable& table, RowId row);
    TGSDBTable& CatalogueTableOf(const TGSDBObject& object);
    // Forgets the open tables without writing them, for a file restored underneath.
    void DropTables() noexcept;

    TGPageCache* cache_;
    std::unique_ptr<TGSDBTable> rootTable_;
    std::map<std::string, std::unique_ptr<TGSDBTable>> openTables_;  // by upper-case name
    std::unordered_set<std::uint32_t> dumping_;
    std::uint64_t dumpBudget_ = 0;
};

}  // namespace orvane::engine
