#pragma once

// The base of everything stored by name in a spatial database file: tables, indexes and layers.
// Each object has a small binary header that the catalogue keeps in the row table of its class.

#include "engine/core/base/byte_io.h"

#include <cstdint>
#include <string>

namespace orvane::engine {

class TGSDBSysRoot;
class TGXML_Element;

// A row id: the page id in the low 24 bits and the slot in the high 8; 0 is no row.
using RowId = std::uint32_t;

class TGSDBObject {
public:
    // Where the object's header lives: 0 not stored yet, the table "Root" keeps its own in the
    // file header, anything else is a row of a catalogue table.
    static constexpr std::int64_t kNotStored = 0;
    static constexpr std::int64_t kInFileHeader = -1;

    TGSDBObject(TGSDBSysRoot& root, std::string name);
    TGSDBObject(const TGSDBObject&) = delete;
    TGSDBObject& operator=(const TGSDBObject&) = delete;
    virtual ~TGSDBObject() = default;

    // The registered class name, which names the catalogue table the object is listed in.
    virtual const char* ClassName() const = 0;
    virtual void LoadHeader(ByteReader& reader) = 0;
    virtual void SaveHeader(ByteWriter& writer) = 0;
    // Deletes all content.
    virtual void Clear() = 0;
    // Writes the header to the catalogue when it changed.
    virtual void Flush();
    virtual void DumpXML(TGXML_Element& element);

    TGSDBSysRoot& Root() const { return *root_; }
    const std::string& Name() const { return name_; }
    std::int64_t CatalogueRow() const { return catalogueRow_; }
    void SetCatalogueRow(std::int64_t row) { catalogueRow_ = row; }
    // The catalogue table holding the object's row: that of its class, or of the alias it was
    // found under, or "Root" for the class tables; empty until the object is first stored.
    const std::string& CatalogueTable() const { return catalogueTable_; }
    void SetCatalogueTable(std::string table) { catalogueTable_ = std::move(table); }
    bool Modified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

protected:
    // For destructors of concrete classes: flushes, logging instead of raising.
    void FlushOnDestruction() noexcept;

private:
    TGSDBSysRoot* root_;
    std::string name_;
    std::int64_t catalogueRow_ = kNotStored;
    std::string catalogueTable_;
    bool modified_ = false;
};

}  // namespace orvane::engine
