#include "genealogy/legacy/legacy_mdb_source.h"

#include "engine/core/base/byte_io.h"
#include "genealogy/import_text.h"

#include <mdbtools.h>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <memory>
#include <stdexcept>

namespace orvane::genealogy {
namespace {

constexpr std::uint32_t kCataloguePage = 2;
constexpr std::uint8_t kDataPage = 0x01;
constexpr std::uint8_t kReferenceMap = 0x01;  // a usage map that lists the pages of bitmaps

template <typename T>
T at(std::span<const std::byte> bytes, std::size_t offset)
{
    return engine::readLittleEndian<T>(bytes.data() + offset);
}

// libmdb formats numbers with the C library's current locale: under a comma-decimal locale a
// Double column would read "51,5". Every call into libmdb runs under the "C" locale of this
// thread, which leaves the program's own locale as the user set it.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        return c;
    }
    locale_t previous_;
};

// The page layout of the file's Jet version, as libmdb reads it.
struct PageLayout {
    std::size_t pageSize;
    std::size_t rowCountAt;  // in a data page, then the row offsets
    std::size_t usedPagesAt;  // in a table definition
    std::size_t freePagesAt;

    explicit PageLayout(const MdbFormatConstants& format)
        : pageSize(static_cast<std::size_t>(format.pg_size)), rowCountAt(format.row_count_offset),
          usedPagesAt(format.tab_usage_map_offset), freePagesAt(format.tab_free_map_offset)
    {
    }

    std::size_t pageCount(std::span<const std::byte> file) const { return file.size() / pageSize; }
    std::span<const std::byte> page(std::span<const std::byte> file, std::size_t number) const
    {
        return file.subspan(number * pageSize, pageSize);
    }
};

// The bytes of the row at `pointer` (page << 8 | row), when it lies whole inside its page.
std::optional<std::span<const std::byte>> rowAt(std::span<const std::byte> file, const PageLayout& layout,
                                                std::uint32_t pointer)
{
    const std::size_t pageNumber = pointer >> 8;
    const std::size_t row = pointer & 0xFF;
    if (pageNumber >= layout.pageCount(file))
        return std::nullopt;
    const auto page = layout.page(file, pageNumber);
    const std::size_t rows = at<std::uint16_t>(page, layout.rowCountAt);
    if (row >= rows || layout.rowCountAt + 2 + 2 * rows > layout.pageSize)
        return std::nullopt;
    const std::size_t start = at<std::uint16_t>(page, layout.rowCountAt + 2 + 2 * row) & 0x1FFF;
    const std::size_t end =
        row == 0 ? layout.pageSize : at<std::uint16_t>(page, layout.rowCountAt + 2 * row) & 0x1FFF;
    if (start >= end || end > layout.pageSize)
        return std::nullopt;
    return page.subspan(start, end - start);
}

// Whether the row at `pointer` is a page map libmdb can follow: whole inside its page, at least
// its 5-byte head, and when it lists pages of bitmaps, each of them inside the file (libmdb
// ends the process when one cannot be read).
bool mapRowReadable(std::span<const std::byte> file, const PageLayout& layout, std::uint32_t pointer)
{
    const auto map = rowAt(file, layout, pointer);
    if (!map || map->size() < 5)
        return false;
    if (std::to_integer<std::uint8_t>((*map)[0]) != kReferenceMap)
        return true;
    for (std::size_t entry = 1; entry + 4 <= map->size(); entry += 4) {
        const std::uint32_t page = at<std::uint32_t>(*map, entry);
        if (page != 0 && page >= layout.pageCount(file))
            return false;
    }
    return true;
}

// Throws unless the table definition at `tablePage` names readable page maps.
void checkTableDefinition(std::span<const std::byte> file, const PageLayout& layout, std::uint32_t tablePage,
                          const std::string& name)
{
    if (tablePage >= layout.pageCount(file))
        throw std::runtime_error("The table " + name + " lies outside the file.");
    const auto definition = layout.page(file, tablePage);
    if (definition[0] != std::byte{0x02})
        throw std::runtime_error("The definition of the table " + name + " is damaged.");
    for (const std::size_t offset : {layout.usedPagesAt, layout.freePagesAt})
        if (!mapRowReadable(file, layout, at<std::uint32_t>(definition, offset)))
            throw std::runtime_error("The table " + name + " is damaged: its list of pages cannot be read.");
}

struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// One table's rows through libmdb, each asked-for column bound to a buffer of its own.
class MdbRows final : public TLegacyRows {
public:
    MdbRows(MdbTableDef* table, const std::vector<std::string>& columns, std::string_view tableName,
            std::span<const std::byte> file)
        : table_(table), buffers_(columns.size()), lengths_(columns.size(), 0), file_(file)
    {
        const CLocaleScope cLocale;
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
        const CLocaleScope cLocale;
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

    // The definition's row count, and the pages of the table's page map that libmdb could not
    // read: outside the file (cut off), or no data page of this table. libmdb stops at the first
    // page it cannot read and passes over the others without a word the program could hear.
    std::optional<TLegacyTableCheck> Check() const override
    {
        MdbTableDef& table = *table_;
        MdbHandle* mdb = table.entry->mdb;
        const PageLayout layout(*mdb->fmt);
        TLegacyTableCheck check;
        check.DeclaredRows = table.num_rows;
        const CLocaleScope cLocale;
        std::uint32_t visited = 0;
        for (gint32 page = 0; (page = mdb_map_find_next(mdb, table.usage_map, static_cast<unsigned>(table.map_sz),
                                                        static_cast<guint32>(page))) > 0;) {
            // Each step finds a later page; the count of pages bounds the walk all the same.
            if (++visited > layout.pageCount(file_) + 1)
                break;
            const auto number = static_cast<std::size_t>(page);
            const bool readable = number < layout.pageCount(file_) &&
                                  layout.page(file_, number)[0] == std::byte{kDataPage} &&
                                  at<std::uint32_t>(layout.page(file_, number), 4) == table.entry->table_pg;
            if (!readable)
                check.UnreadPages.push_back(static_cast<std::uint32_t>(page));
        }
        return check;
    }

private:
    std::unique_ptr<MdbTableDef, TableCloser> table_;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
    std::span<const std::byte> file_;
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
    // libmdb reads the file's bytes as mapped here, never the file again.
    open(file_->bytes(), "Cannot open " + fileName + " as an Access database");
    readCatalog(fileName);
}

TLegacyMdbSource::TLegacyMdbSource(std::span<const std::byte> bytes) : buffer_(bytes.begin(), bytes.end())
{
    open(buffer_, "The bytes are not an Access database");
    readCatalog("the database");
}

TLegacyMdbSource::~TLegacyMdbSource() = default;

void TLegacyMdbSource::open(std::span<const std::byte> file, const std::string& refusal)
{
    // libmdb reads a page that the file cuts off as if the rest were zeros, which makes rows of
    // nothing: it sees whole pages only, and a page cut off counts as one it cannot read.
    constexpr std::size_t kVersionAt = 0x14;
    const std::size_t pageSize = file.size() > kVersionAt && file[kVersionAt] == std::byte{MDB_VER_JET3} ? 2048 : 4096;
    pages_ = file.first(file.size() - file.size() % pageSize);
    const CLocaleScope cLocale;
    // libmdb only reads the buffer; its interface takes it without const.
    MdbHandle* opened =
        pages_.empty() ? nullptr
                       : mdb_open_buffer(const_cast<std::byte*>(pages_.data()), pages_.size(), MDB_NOFLAGS);
    if (opened == nullptr)
        throw std::runtime_error(refusal + versionNote(file) + ".");
    handle_ = std::make_unique<Handle>(opened);
}

std::span<const std::byte> TLegacyMdbSource::bytes() const { return pages_; }

std::string TLegacyMdbSource::versionNote(std::span<const std::byte> file)
{
    constexpr std::size_t kVersionAt = 0x14;
    if (file.size() < 0x80 || file[0] != std::byte{0})
        return "";
    const auto version = at<std::uint32_t>(file, kVersionAt);
    if (version > MDB_VER_ACCDB_2019)
        return " (its version, " + std::to_string(version) + ", is unknown)";
    return " (it may be encrypted or damaged)";
}

void TLegacyMdbSource::readCatalog(const std::string& what)
{
    const auto file = bytes();
    const PageLayout layout(*handle_->mdb->fmt);
    if (file.size() < layout.pageSize)
        throw std::runtime_error("This is not a Legacy family file: " + what + " is shorter than one page.");
    checkTableDefinition(file, layout, kCataloguePage, "of tables (MSysObjects)");
    const CLocaleScope cLocale;
    if (mdb_read_catalog(handle_->mdb, MDB_TABLE) == nullptr)
        throw std::runtime_error("Cannot read the list of tables of " + what + ".");
}

std::unique_ptr<TLegacyRows> TLegacyMdbSource::Select(std::string_view table, const std::vector<std::string>& columns)
{
    const std::string name(table);
    const PageLayout layout(*handle_->mdb->fmt);
    // The catalogue entry libmdb will read, checked first.
    const GPtrArray* catalogue = handle_->mdb->catalog;
    for (guint i = 0; catalogue != nullptr && i < catalogue->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalogue, i));
        if (entry->object_type == MDB_TABLE && EqualsIgnoringCase(entry->object_name, name)) {
            checkTableDefinition(bytes(), layout, static_cast<std::uint32_t>(entry->table_pg), name);
            break;
        }
    }
    const CLocaleScope cLocale;
    MdbTableDef* found = mdb_read_table_by_name(handle_->mdb, const_cast<gchar*>(name.c_str()), MDB_TABLE);
    if (found == nullptr)
        throw std::runtime_error("The file has no table " + name + ".");
    std::unique_ptr<MdbTableDef, TableCloser> owned(found);
    if (found->usage_map == nullptr || found->map_sz < 5)
        throw std::runtime_error("The table " + name + " is damaged: its list of pages cannot be read.");
    if (mdb_read_columns(found) == nullptr)
        throw std::runtime_error("Cannot read the columns of the table " + name + ".");
    owned.release();
    return std::make_unique<MdbRows>(found, columns, name, bytes());
}

}  // namespace orvane::genealogy
