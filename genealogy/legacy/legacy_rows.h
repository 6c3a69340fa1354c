#pragma once

// The rows the Legacy importer reads: tables by name, each row's columns as text. Any store that
// answers with the same rows serves: the Access file through libmdb (legacy_mdb_source.h), or
// tables held in memory for tests.
//
// Names of tables and columns are matched without regard to ASCII case, as Access matches them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

// What a store says of a table it read, to set against the rows read from it.
struct TLegacyTableCheck {
    std::size_t DeclaredRows = 0;              // the row count the table's definition gives
    std::vector<std::uint32_t> UnreadPages;    // pages listed as the table's that hold none of its rows
};

// The rows of one table, read forward once.
class TLegacyRows {
public:
    virtual ~TLegacyRows() = default;

    // After the last row: what the store says the table holds; nothing when it cannot tell.
    virtual std::optional<TLegacyTableCheck> Check() const { return std::nullopt; }

    // Moves to the next row (the first on the first call); false when there is none.
    virtual bool Next() = 0;
    // The column's text in the current row, UTF-8; empty for a null value. `column` counts
    // the columns as they were asked for, from 0.
    virtual std::string Text(std::size_t column) const = 0;

    // The column's text read as a number; 0 when it is not one.
    std::int32_t Integer(std::size_t column) const;
    double Number(std::size_t column) const;
};

class TLegacyRowSource {
public:
    virtual ~TLegacyRowSource() = default;

    // The rows of `table` with these columns. Throws std::runtime_error naming the table when the
    // source has no such table, and naming the column when the table lacks one.
    virtual std::unique_ptr<TLegacyRows> Select(std::string_view table, const std::vector<std::string>& columns) = 0;
};

// Tables held in memory: each a list of column names and rows of texts.
class TLegacyMemorySource final : public TLegacyRowSource {
public:
    struct Table {
        std::vector<std::string> Columns;
        std::vector<std::vector<std::string>> Rows;  // a row shorter than Columns reads empty texts
    };

    void AddTable(std::string name, Table table);
    std::unique_ptr<TLegacyRows> Select(std::string_view table, const std::vector<std::string>& columns) override;

private:
    std::vector<std::pair<std::string, Table>> tables_;
};

// A number from text as Access would give it: leading and trailing blanks allowed, a decimal
// point; NaN-free (anything else gives 0).
double LegacyNumberFromText(std::string_view text);

}  // namespace orvane::genealogy
