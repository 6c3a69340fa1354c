/*
 * SplitTabRecord walks the record field by field. At a field opening with a double quote,
 * ReadQuoted tries to close it: only on Closed is its unquoted text kept; otherwise the record is
 * Open or Broken, or the field is reread plainly up to the next tab.
 */
#include "atlas/core/placeimport/tab_fields.h"

#include <algorithm>

namespace orvane::atlas {

namespace {

// Closed: a lone quote followed by a tab or the end; RunsOut: no such quote before the end;
// BadFollower: a lone quote followed by anything else.
enum class QuotedEnd { Closed, RunsOut, BadFollower };

// Reads a quoted field starting at the quote at `start`; leaves `end` at the closing quote or
// where reading stopped.
QuotedEnd ReadQuoted(std::string_view record, std::size_t start, std::string& value, std::size_t& end)
{
    std::size_t i = start + 1;
    const std::size_t size = record.size();
    while (i < size) {
        const std::size_t quote = std::min(record.find('"', i), size);
        value.append(record.substr(i, quote - i));
        i = quote;
        if (i == size)
            break;
        // A doubled quote stands for one, so a record ending in "" has no closing quote and runs
        // out.
        if (i + 1 < size && record[i + 1] == '"') {
            value.push_back('"');
            i += 2;
            continue;
        }
        end = i;
        return i + 1 == size || record[i + 1] == '\t' ? QuotedEnd::Closed : QuotedEnd::BadFollower;
    }
    end = size;
    return QuotedEnd::RunsOut;
}

}  // namespace

TRecordState SplitTabRecord(std::string_view record, std::vector<std::string>& fields, bool alone,
                            std::size_t maxFields)
{
    std::size_t position = 0;
    const std::size_t size = record.size();
    for (std::size_t count = 0;; ++count) {
        if (count == maxFields)
            return TRecordState::Complete;
        if (position < size && record[position] == '"') {
            std::string value;
            std::size_t end = 0;
            const QuotedEnd quoted = ReadQuoted(record, position, value, end);
            if (quoted == QuotedEnd::Closed) {
                fields.push_back(std::move(value));
                position = end + 1;
                if (position == size)
                    return TRecordState::Complete;
                ++position;  // the tab
                continue;
            }
            if (quoted == QuotedEnd::RunsOut && !alone)
                return TRecordState::Open;
            // Only a failed quote spanning a joined line break is Broken; on one line the field is
            // read plainly, opening quote included, so "ab"c is kept as "ab"c.
            if (record.substr(position, end - position).find('\n') != std::string_view::npos)
                return TRecordState::Broken;
        }
        // Read plainly.
        const std::size_t tab = std::min(record.find('\t', position), size);
        std::string_view field = record.substr(position, tab - position);
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        fields.emplace_back(field);
        // A trailing tab leaves position at the size, so a record ending in a tab gets a last
        // empty field.
        if (tab == size)
            return TRecordState::Complete;
        position = tab + 1;
    }
}

}  // namespace orvane::atlas
