#include "atlas/core/util/csv_line.h"

#include <algorithm>

namespace orvane::atlas {

namespace {

enum class State { FieldStart, Plain, Quoted, AfterQuote };

// A quote followed by a comma or the line's end, with blanks at most between, stands alone as a
// field (a ditto mark): it opens no quoted field that runs on to the next line.
bool IsLoneQuote(std::string_view line, std::size_t quote)
{
    for (std::size_t at = quote + 1; at < line.size(); ++at) {
        if (line[at] == ',')
            return true;
        if (line[at] != ' ' && line[at] != '\t')
            return false;
    }
    return true;
}

// Whether the blanks at `blank` lead to a quote that opens a quoted field: `"Label", "Latitude"`
// as people and some scripts write it. A ditto mark after blanks stays one.
bool BlanksBeforeOpeningQuote(std::string_view record, std::size_t blank)
{
    const std::size_t quote = record.find_first_not_of(" \t", blank);
    return quote != std::string_view::npos && record[quote] == '"' && !IsLoneQuote(record, quote);
}

}  // namespace

TCSVScan ScanCSVRecord(std::string_view record, std::vector<std::string>& fields, const TCSVScanRules& rules)
{
    if (record.empty() || fields.size() >= rules.FieldLimit)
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
                if (fields.size() + 1 == rules.FieldLimit) {
                    i = size;  // the field in progress is the last: the rest is not read
                    break;
                }
                fields.push_back(std::move(field));
                field.clear();
                state = State::FieldStart;
            } else if (c == '"' && state == State::FieldStart && !(i == 0 && rules.FirstQuotePlain)) {
                state = State::Quoted;
                openQuote = i;
                spansLines = false;
            } else if (state == State::FieldStart && (c == ' ' || c == '\t') && BlanksBeforeOpeningQuote(record, i)) {
                i = record.find('"', i) - 1;  // the blanks belong to no field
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
                // A quote standing alone between commas on either side of the field is a ditto
                // mark: `",",` is two ditto marks, not a cell of a comma, `"," ,x",` a ditto mark
                // and `" ,x"`, and `","Dover, Kent"` no quoted comma with text after it.
                const bool textAfter = i + 1 < size && record[i + 1] != ',';
                const auto afterAComma = [&field] {
                    const std::size_t lastLetter = field.find_last_not_of(" \t");
                    return lastLetter != std::string::npos && field[lastLetter] == ',';
                };
                if (!doubled && IsLoneQuote(record, openQuote) && (textAfter || afterAComma())) {
                    field.assign(1, '"');
                    i = openQuote;
                    state = State::Plain;
                    break;
                }
                const bool mustClose = rules.CloseEveryField || (rules.CloseAfterLineBreaks && spansLines);
                if (mustClose && !doubled && textAfter)
                    return {TCSVScan::State::Broken, openQuote};
                // A comma right after the closing quote ends the field as in an unquoted one.
                state = i + 1 < size && record[i + 1] == ',' ? State::Plain : State::AfterQuote;
            } else {
                const std::size_t end = std::min(record.find('"', i), size);
                const std::string_view run = record.substr(i, end - i);
                if (rules.CloseAfterLineBreaks && !spansLines)
                    spansLines = run.find('\n') != std::string_view::npos;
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
        return {TCSVScan::State::Open, openQuote};
    fields.push_back(std::move(field));
    return {};
}

void SplitCSVLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields,
                  const TCSVRecordContinuation& continueRecord)
{
    TCSVScanRules rules;
    rules.FieldLimit = maxFields > std::numeric_limits<std::size_t>::max() - fields.size()
                           ? std::numeric_limits<std::size_t>::max()
                           : fields.size() + maxFields;
    // A quote that stays open is an ordinary character and the line is read on from it: the
    // fields before it stand, so each round reads only the rest of the line. Only the first quote
    // that is not a ditto mark may continue the record; if it cannot, no later one can either,
    // since from the line's end on every open quote reads the following lines alike.
    bool offered = !continueRecord;
    std::size_t from = 0;
    while (true) {
        const TCSVScan scan = ScanCSVRecord(line.substr(from), fields, rules);
        if (scan.Result != TCSVScan::State::Open)
            return;
        const std::size_t quote = from + scan.OpenQuote;
        if (!offered && !IsLoneQuote(line, quote)) {
            offered = true;
            if (continueRecord(line, quote, fields))
                return;
        }
        from = quote;
        rules.FirstQuotePlain = true;
    }
}

void SplitCSVLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields)
{
    SplitCSVLine(line, fields, maxFields, nullptr);
}

std::vector<std::string> SplitCSVLine(std::string_view line)
{
    std::vector<std::string> fields;
    SplitCSVLine(line, fields);
    return fields;
}

}  // namespace orvane::atlas
