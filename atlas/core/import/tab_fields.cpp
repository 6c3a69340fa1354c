/*
 * Splits one line of tab-delimited text into fields and tells whether a line's last field seems to
 * open a quoted cell, or its first field to close one. All three functions judge a field with its
 * surrounding spaces trimmed by WithoutBlanks, which trims spaces only, not tabs.
 */
#include "atlas/core/import/tab_fields.h"

#include <algorithm>

namespace orvane::atlas {

namespace {

std::string_view WithoutBlanks(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') + 1 - first);
}

}  // namespace

void SplitTabLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields)
{
    std::size_t position = 0;
    for (std::size_t count = 0; count < maxFields; ++count) {
        // A missing tab gives npos, which is capped at the line's size, so the last field runs to
        // the line's end; after a trailing tab that last field is empty.
        const std::size_t tab = std::min(line.find('\t', position), line.size());
        std::string_view field = line.substr(position, tab - position);
        if (const std::string_view quoted = WithoutBlanks(field);
            quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"')
            field = quoted.substr(1, quoted.size() - 2);
        fields.emplace_back(field);
        if (tab == line.size())
            return;
        position = tab + 1;
    }
}

bool OpensQuotedCell(std::string_view line)
{
    const std::size_t tab = line.rfind('\t');
    const std::string_view field = WithoutBlanks(tab == std::string_view::npos ? line : line.substr(tab + 1));
    // A field that is a single quote, a ditto mark, fails the size test.
    return field.size() >= 2 && field.front() == '"' && field.back() != '"';
}

bool ClosesQuotedCell(std::string_view line)
{
    const std::string_view field = WithoutBlanks(line.substr(0, line.find('\t')));
    return field.size() >= 2 && field.back() == '"' && field.front() != '"';
}

}  // namespace orvane::atlas
