#include "genealogy/legacy/legacy_mdb_source.h"

#include "genealogy/import_text.h"

#include <mdbtools.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace orvane::genealogy {
namespace {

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

TLegacyMdbSource::TLegacyMdbSource(const std::string& fileName)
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

void TLegacyMdbSource::readCatalog(const std::string& what)
{
    if (mdb_read_catalog(handle_->mdb, MDB_TABLE) == nullptr)
        throw std::runtime_error("Cannot read the list of tables of " + what + ".");
}

std::unique_ptr<TLegacyRows> TLegacyMdbSource::Select(std::string_view table, const std::vector<std::string>& columns)
{
    const std::string name(table);
    MdbTableDef* found = mdb_read_table_by_name(handle_->mdb, const_cast<gchar*>(name.c_str()), MDB_TABLE);
    if (found == nullptr)
        throw std::runtime_error("The file has no table " + name + ".");
    std::unique_ptr<MdbTableDef, TableCloser> owned(found);
    if (mdb_read_columns(found) == nullptr)
        throw std::runtime_error("Cannot read the columns of the table " + name + ".");
    owned.release();
    return std::make_unique<MdbRows>(found, columns, name);
}

}  // namespace orvane::genealogy
