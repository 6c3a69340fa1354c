/*
 * Keeps a list of name=value lines and finds, reads, replaces or drops a line by its name. Every
 * lookup goes through find, which takes the first line whose name matches, so with duplicates only
 * the first is seen or changed.
 */
#include "engine/core/objects/meta_data.h"

#include <algorithm>

#include "engine/core/base/ascii_text.h"

namespace orvane::engine {

std::vector<std::string>::const_iterator TGMetaData::find(std::string_view name) const
{
    return std::find_if(lines_.begin(), lines_.end(), [name](const std::string& line) {
        // A line without "=" never matches, whatever its text.
        const std::size_t equals = line.find('=');
        return equals != std::string::npos && EqualsIgnoringAsciiCase(std::string_view(line).substr(0, equals), name);
    });
}

std::string TGMetaData::Value(std::string_view name) const
{
    const auto line = find(name);
    // Only the first "=" splits the line, so "A=b=c" gives "b=c" for A.
    return line == lines_.end() ? std::string() : line->substr(line->find('=') + 1);
}

void TGMetaData::SetValue(std::string_view name, std::string_view value)
{
    const auto line = find(name);
    if (value.empty()) {
        if (line != lines_.end())
            lines_.erase(line);
        return;
    }
    // The name is written as given, so SetValue("NAME", "y") on the line "name=x" leaves "NAME=y".
    std::string text = std::string(name) + "=" + std::string(value);
    if (line == lines_.end())
        lines_.push_back(std::move(text));
    else
        lines_[static_cast<std::size_t>(line - lines_.begin())] = std::move(text);
}

}  // namespace orvane::engine
