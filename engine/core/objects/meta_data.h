#pragma once

// TGMetaData: the name=value lines an object source or data reader keeps about its data
// ("ColumnNames", "PresenterXML", "SourceName"). Names compare ignoring ASCII case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::engine {

class TGMetaData {
public:
    // The text after the first "=" of the first line with that name; empty when there is none.
    std::string Value(std::string_view name) const;
    // Replaces the line of that name, or appends one; an empty value removes the line.
    void SetValue(std::string_view name, std::string_view value);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Replaces every line, as given (a line without "=" is a name with an empty value).
    void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    void Clear() { lines_.clear(); }
    bool Empty() const { return lines_.empty(); }
    friend bool operator==(const TGMetaData&, const TGMetaData&) = default;

private:
    std::vector<std::string>::const_iterator find(std::string_view name) const;

    std::vector<std::string> lines_;
};

}  // namespace orvane::engine
