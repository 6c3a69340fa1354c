#include "atlas/core/import/tab_fields.h"

#include <algorithm>

namespace orvane::atlas {

void SplitTabLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields)
{
    std::size_t position = 0;
    for (std::size_t count = 0; count < maxFields; ++count) {
        const std::size_t tab = std::min(line.find('\t', position), line.size());
        std::string_view field = line.substr(position, tab - position);
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        fields.emplace_back(field);
        if (tab == line.size())
            return;
        position = tab + 1;
    }
}

}  // namespace orvane::atlas
