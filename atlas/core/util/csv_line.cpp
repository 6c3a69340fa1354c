#include "atlas/core/util/csv_line.h"

#include <algorithm>
#include <limits>

namespace orvane::atlas {

namespace {

enum class State { FieldStart, Plain, Quoted, AfterQuote };

}  // namespace

void SplitCSVLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields)
{
    if (line.empty() || maxFields == 0)
        return;
    // The size of `fields` at which the field in progress is the last one read.
    const std::size_t last = maxFields - 1 > std::numeric_limits<std::size_t>::max() - fields.size()
                                 ? std::numeric_limits<std::size_t>::max()
                                 : fields.size() + maxFields - 1;
    // Every state holds one field in progress; the line's end finishes it, whatever the state
    // (after a final comma it is the empty last field, in an unclosed quote the rest of the line).
    State state = State::FieldStart;
    std::string field;
    const std::size_t size = line.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = line[i];
        switch (state) {
        case State::FieldStart:
        case State::Plain:
            if (c == ',') {
                if (fields.size() == last) {
                    i = size;  // the field in progress is the last: the rest is not read
                    break;
                }
                fields.push_back(std::move(field));
                field.clear();
                state = State::FieldStart;
            } else if (c == '"' && state == State::FieldStart) {
                state = State::Quoted;
            } else {
                // Runs of ordinary characters are appended in one step: this is the hot path.
                const std::size_t end = std::min(line.find(',', i), size);
                field.append(line.substr(i, end - i));
                i = end - 1;
                state = State::Plain;
            }
            break;
        case State::Quoted:
            if (c == '"') {
                // A comma right after the closing quote ends the field as in an unquoted one.
                state = i + 1 < size && line[i + 1] == ',' ? State::Plain : State::AfterQuote;
            } else {
                const std::size_t end = std::min(line.find('"', i), size);
                field.append(line.substr(i, end - i));
                i = end - 1;
            }
            break;
        case State::AfterQuote:
            if (c == '"') {
                field.push_back('"');
                state = State::Quoted;
            } else {
                // Text after a closing quote belongs to the field up to the next comma.
                field.push_back(c);
                state = State::Plain;
            }
            break;
        }
    }
    fields.push_back(std::move(field));
}

bool CSVLineEndsInQuote(std::string_view line)
{
    // The states of SplitCSVLine, without collecting the fields.
    State state = State::FieldStart;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (state) {
        case State::FieldStart:
            state = c == '"' ? State::Quoted : c == ',' ? State::FieldStart : State::Plain;
            break;
        case State::Plain:
            if (c == ',')
                state = State::FieldStart;
            break;
        case State::Quoted:
            if (c == '"')
                state = i + 1 < line.size() && line[i + 1] == ',' ? State::Plain : State::AfterQuote;
            break;
        case State::AfterQuote:
            state = c == '"' ? State::Quoted : State::Plain;
            break;
        }
    }
    return state == State::Quoted;
}

std::vector<std::string> SplitCSVLine(std::string_view line)
{
    std::vector<std::string> fields;
    SplitCSVLine(line, fields);
    return fields;
}

}  // namespace orvane::atlas
