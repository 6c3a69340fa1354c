#include "genealogy/legacy/legacy_mdb_source.h"

#include "engine/core/base/byte_io.h"
#include "genealogy/import_text.h"

#include <mdbtools.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace orvane::genealogy {
namespace {

constexpr std::size_t kJet4PageSize = 4096;
constexpr std::size_t kVersionOffset = 0x14;
constexpr std::uint8_t kJet4 = 0x01;
constexpr std::uint32_t kCataloguePage = 2;
constexpr std::size_t kUsedPagesOffset = 55;  // in a Jet 4 table definition
constexpr std::size_t kFreePagesOffset = 59;
constexpr std::size_t kRowCountOffset = 12;  // in a Jet 4 data page, then the row offsets

template <typename T>
T at(std::span<const std::byte> bytes, std::size_t offset)
{
    return engine::readLittleEndian<T>(bytes.data() + offset);
}

// Whether the row at `pointer` (page << 8 | row) lies whole inside its page and holds at least
// the 5-byte head of a page map.
bool mapRowReadable(std::span<const std::byte> file, std::uint32_t pointer)
{
    const std::size_t pageNumber = pointer >> 8;
    const std::size_t row = pointer & 0xFF;
    if (pageNumber >= file.size() / kJet4PageSize)
        return false;
    const auto page = file.subspan(pageNumber * kJet4PageSize, kJet4PageSize);
    const std::size_t rows = at<std::uint16_t>(page, kRowCountOffset);
    if (row >= rows || kRowCountOffset + 2 + 2 * rows > kJet4PageSize)
        return false;
    const std::size_t start = at<std::uint16_t>(page, kRowCountOffset + 2 + 2 * row) & 0x1FFF;
    const std::size_t end =
        row == 0 ? kJet4PageSize : at<std::uint16_t>(page, kRowCountOffset + 2 * row) & 0x1FFF;
    return start < end && end - start >= 5;
}

// Throws unless the table definition at `tablePage` names readable page maps.
void checkTableDefinition(std::span<const std::byte> file, std::uint32_t tablePage, const std::string& name)
{
    if (tablePage >= file.size() / kJet4PageSize)
        throw std::runtime_error("The table " + name + " lies outside the file.");
    const auto definition = file.subspan(std::size_t{tablePage} * kJet4PageSize, kJet4PageSize);
    if (definition[0] != std::byte{0x02})
        throw std::runtime_error("The definition of the table " + name + " is damaged.");
    for (const std::size_t offset : {kUsedPagesOffset, kFreePagesOffset})
        if (!mapRowReadable(file, at<std::uint32_t>(definition, offset)))
            throw std::runtime_error("The table " + name + " is damaged: its list of pages cannot be read.");
}

struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// One table's rows through libmdb, each asked-for column bound to a buffer of its own.
class MdbRows final : public TLegacyRows {
public:
    MdbRows(MdbTableDef* table, const std::vector<std::string>& columns, std::string_view tableName)
        : table_(table), buffers_(columns.size()), lengths_(columns.size(), 0)
    {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            buffers_[i].assign(MDB_BIND_SIZE, '\0');
            if (mdb_bind_column_by_name(table_.get(), const_cast<gchar*>(columns[i].c_str()), buffers_[i].data(),
                                        &lengths_[i]) == -1)
                throw std::runtime_error("The table " + std::string(tableName) + " has no column " + columns[i] +
                                         ".");
        }
        mdb_rewind_table(table_.get());
    }

    bool Next() override
    {
        for (auto& buffer : buffers_)
            buffer[0] = '\0';
        return mdb_fetch_row(table_.get()) != 0;
    }

    std::string Text(std::size_t column) const override
    {
        if (column >= buffers_.size())
            return {};
        const std::vector<char>& buffer = buffers_[column];
        const void* end = std::memchr(buffer.data(), '\0', buffer.size());
        const auto length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer.data()) : buffer.size();
        return CheckedUtf8({buffer.data(), length});
    }

private:
    std::unique_ptr<MdbTableDef, TableCloser> table_;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
};

}  // namespace

struct TLegacyMdbSource::Handle {
    explicit Handle(MdbHandle* opened) : mdb(opened) {}
    ~Handle() { mdb_close(mdb); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    MdbHandle* mdb;
};

TLegacyMdbSource::TLegacyMdbSource(const std::string& fileName) : file_(std::in_place, fileName)
{
    MdbHandle* opened = mdb_open(fileName.c_str(), MDB_NOFLAGS);
    if (opened == nullptr)
        throw std::runtime_error("Cannot open " + fileName + " as an Access database.");
    handle_ = std::make_unique<Handle>(opened);
    readCatalog(fileName);
}

TLegacyMdbSource::TLegacyMdbSource(std::span<const std::byte> bytes) : buffer_(bytes.begin(), bytes.end())
{
    MdbHandle* opened = mdb_open_buffer(buffer_.data(), buffer_.size(), MDB_NOFLAGS);
    if (opened == nullptr)
        throw std::runtime_error("The bytes are not an Access database.");
    handle_ = std::make_unique<Handle>(opened);
    readCatalog("the database");
}

TLegacyMdbSource::~TLegacyMdbSource() = default;

std::span<const std::byte> TLegacyMdbSource::bytes() const { return file_ ? file_->bytes() : std::span(buffer_); }

void TLegacyMdbSource::readCatalog(const std::string& what)
{
    const auto file = bytes();
    if (file.size() < kJet4PageSize || file[kVersionOffset] != std::byte{kJet4})
        throw std::runtime_error("This is not a Legacy family file: " + what + " is not an Access 2000 (Jet 4) database.");
    checkTableDefinition(file, kCataloguePage, "of tables (MSysObjects)");
    if (mdb_read_catalog(handle_->mdb, MDB_TABLE) == nullptr)
        throw std::runtime_error("Cannot read the list of tables of " + what + ".");
}

std::unique_ptr<TLegacyRows> TLegacyMdbSource::Select(std::string_view table, const std::vector<std::string>& columns)
{
    const std::string name(table);
    // The catalogue entry libmdb will read, checked first.
    const GPtrArray* catalogue = handle_->mdb->catalog;
    for (guint i = 0; catalogue != nullptr && i < catalogue->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalogue, i));
        if (entry->object_type == MDB_TABLE && EqualsIgnoringCase(entry->object_name, name)) {
            checkTableDefinition(bytes(), static_cast<std::uint32_t>(entry->table_pg), name);
            break;
        }
    }
    MdbTableDef* found = mdb_read_table_by_name(handle_->mdb, const_cast<gchar*>(name.c_str()), MDB_TABLE);
    if (found == nullptr)
        throw std::runtime_error("The file has no table " + name + ".");
    std::unique_ptr<MdbTableDef, TableCloser> owned(found);
    if (found->usage_map == nullptr || found->map_sz < 5)
        throw std::runtime_error("The table " + name + " is damaged: its list of pages cannot be read.");
    if (mdb_read_columns(found) == nullptr)
        throw std::runtime_error("Cannot read the columns of the table " + name + ".");
    owned.release();
    return std::make_unique<MdbRows>(found, columns, name);
}

}  // namespace orvane::genealogy
