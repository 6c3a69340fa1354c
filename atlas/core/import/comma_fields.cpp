#include "atlas/core/import/comma_fields.h"

#include <algorithm>

namespace orvane::atlas {

namespace {

enum class State { FieldStart, Plain, Quoted, AfterQuote };

}  // namespace

TCommaScan SplitCommaRecord(std::string_view record, std::vector<std::string>& fields, bool firstQuotePlain,
                            std::size_t maxFields)
{
    if (record.empty() || fields.size() >= maxFields)
        return {};
    State state = State::FieldStart;
    std::string field;
    std::size_t openQuote = 0;
    bool spansLines = false;  // the quoted field in progress holds a line break
    const std::size_t size = record.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = record[i];
        switch (state) {
        case State::FieldStart:
        case State::Plain:
            if (c == ',') {
                if (fields.size() + 1 == maxFields) {
                    i = size;  // the field in progress is the last: the rest is not read
                    break;
                }
                fields.push_back(std::move(field));
                field.clear();
                state = State::FieldStart;
            } else if (c == '"' && state == State::FieldStart && !(i == 0 && firstQuotePlain)) {
                state = State::Quoted;
                openQuote = i;
                spansLines = false;
            } else {
                // Runs of ordinary characters are appended in one step: this is the hot path.
                const std::size_t end = std::min(record.find(',', i), size);
                field.append(record.substr(i, end - i));
                i = end - 1;
                state = State::Plain;
            }
            break;
        case State::Quoted:
            if (c == '"') {
                const bool doubled = i + 1 < size && record[i + 1] == '"';
                if (spansLines && !doubled && i + 1 < size && record[i + 1] != ',')
                    return {TCommaScan::State::Broken, openQuote};
                // A comma right after the closing quote ends the field as in an unquoted one.
                state = i + 1 < size && record[i + 1] == ',' ? State::Plain : State::AfterQuote;
            } else {
                const std::size_t end = std::min(record.find('"', i), size);
                const std::string_view run = record.substr(i, end - i);
                spansLines = spansLines || run.find('\n') != std::string_view::npos;
                field.append(run);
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
    if (state == State::Quoted)
        return {TCommaScan::State::Open, openQuote};
    fields.push_back(std::move(field));
    return {};
}

bool IsLoneQuote(std::string_view line, std::size_t quote)
{
    return quote + 1 >= line.size() || line[quote + 1] == ',';
}

}  // namespace orvane::atlas
