/*
 * Serves Legacy tables held in memory and turns column texts into numbers for any row store.
 * Select finds a table by name, ignoring case, maps the asked-for column names to positions in
 * that table, and returns a MemoryRows that walks the table's rows by index. Next must be called
 * before the first Text. Integer and Number both read through LegacyNumberFromText, so every
 * store's texts give the same numbers.
 */
#include "genealogy/legacy/legacy_rows.h"

#include "genealogy/gen_text.h"
#include "genealogy/import_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace orvane::genealogy {
namespace {

class MemoryRows final : public TLegacyRows {
public:
    MemoryRows(const TLegacyMemorySource::Table& table, std::vector<std::size_t> columns)
        : table_(table), columns_(std::move(columns))
    {
    }

    // row_ starts at the largest size_t, so the first increment wraps it to 0, the first row.
    bool Next() override { return ++row_ < table_.Rows.size(); }

    std::string Text(std::size_t column) const override
    {
        // Before the first Next, after the last row, or for a column that was not asked for, the
        // text is empty.
        if (row_ >= table_.Rows.size() || column >= columns_.size())
            return {};
        const auto& row = table_.Rows[row_];
        const std::size_t index = columns_[column];
        return index < row.size() ? row[index] : std::string();
    }

private:
    const TLegacyMemorySource::Table& table_;
    std::vector<std::size_t> columns_;
    std::size_t row_ = static_cast<std::size_t>(-1);
};

}  // namespace

std::int32_t TLegacyRows::Integer(std::size_t column) const
{
    const double value = LegacyNumberFromText(Text(column));
    // Values outside the int32 range give 0 rather than a wrapped number. Inside it the cast
    // truncates toward zero, so "12.7" gives 12 and "-3.9" gives -3.
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

double TLegacyRows::Number(std::size_t column) const { return LegacyNumberFromText(Text(column)); }

double LegacyNumberFromText(std::string_view text)
{
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each of these gives 0: an empty text, anything after the number such as "12abc", a number
    // beyond double's range, and an infinity.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return 0;
    return value;
}

void TLegacyMemorySource::AddTable(std::string name, Table table) { tables_.emplace_back(std::move(name), std::move(table)); }

std::unique_ptr<TLegacyRows> TLegacyMemorySource::Select(std::string_view table,
                                                         const std::vector<std::string>& columns)
{
    // The tables are scanned in the order they were added, so of two tables whose names differ
    // only in case, the first is the one found.
    for (const auto& [name, stored] : tables_) {
        if (!EqualsIgnoringCase(name, table))
            continue;
        std::vector<std::size_t> indexes;
        for (const std::string& column : columns) {
            std::size_t index = 0;
            while (index < stored.Columns.size() && !EqualsIgnoringCase(stored.Columns[index], column))
                ++index;
            if (index == stored.Columns.size())
                throw std::runtime_error("The table " + name + " has no column " + column + ".");
            indexes.push_back(index);
        }
        // The rows keep a reference to the stored table, so they must not outlive this source.
        return std::make_unique<MemoryRows>(stored, std::move(indexes));
    }
    throw std::runtime_error("The file has no table " + std::string(table) + ".");
}

}  // namespace orvane::genealogy
