#include "atlas/core/import/text_data_reader.h"

#include "atlas/core/import/xls_text_reader.h"
#include "atlas/core/util/csv_line.h"

#include <algorithm>
#include <system_error>

namespace orvane::atlas {

TTextDataReader::TTextDataReader(const std::filesystem::path& fileName) : fileName_(fileName.string())
{
    const std::filesystem::path folder = fileName.parent_path();
    folder_ = folder.empty() ? std::string() : folder.string();
    if (folder_.empty() || folder_.back() != '/')
        folder_ += '/';
}

bool TTextDataReader::ReadLine(std::vector<std::string>& fields)
{
    fields.clear();
    return false;
}

void TTextDataReader::FailToOpen(const std::string& reason) const
{
    throw ETextDataError("Cannot open " + fileName_ + ": " + reason);
}

void TTextDataReader::Warn(std::string text)
{
    if (warnings_.size() < kMaxWarnings)
        warnings_.push_back(std::move(text));
    else if (warnings_.size() == kMaxWarnings)
        warnings_.push_back("Further warnings were left out.");
}

TTextLineReader::TTextLineReader(const std::filesystem::path& fileName) : TTextDataReader(fileName)
{
    try {
        lines_ = std::make_unique<TTextFileLines>(fileName);
    } catch (const std::system_error& error) {
        FailToOpen(error.code().message());
    }
    WarnOfDroppedNuls();
}

TTextLineReader::TTextLineReader(const std::filesystem::path& fileName, std::string bytes)
    : TTextDataReader(fileName), lines_(std::make_unique<TTextFileLines>(std::move(bytes)))
{
    WarnOfDroppedNuls();
}

void TTextLineReader::WarnOfDroppedNuls()
{
    const std::size_t dropped = lines_->DroppedNuls();
    if (dropped == 1)
        Warn("Line " + std::to_string(lines_->FirstNulLine()) + ": a NUL character was dropped; the rest of the text was kept.");
    else if (dropped > 1)
        Warn(std::to_string(dropped) + " NUL characters were dropped, the first on line " +
             std::to_string(lines_->FirstNulLine()) + "; the rest of the text was kept.");
}

std::optional<std::string_view> TTextLineReader::NextRowLine()
{
    const std::size_t lineNumber = lines_->Mark().Line;
    const std::optional<std::string_view> line = lines_->NextLine();
    if (line)
        rowLine_ = lineNumber;
    return line;
}

namespace {

std::string LineRange(std::size_t first, std::size_t last)
{
    return last == first + 1 ? "Lines " + std::to_string(first) + " and " + std::to_string(last)
                             : "Lines " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

bool TTabTextReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    const std::optional<std::string_view> line = NextRowLine();
    if (!line)
        return false;
    SplitTabLine(*line, fields, kMaxFields);
    FollowQuotedCell(*line);
    return true;
}

void TTabTextReader::FollowQuotedCell(std::string_view line)
{
    // As far as a cell of a comma-separated file may span.
    if (openCellLine_ && RowLine() - *openCellLine_ >= TCommaTextReader::kMaxRecordLines)
        openCellLine_.reset();
    if (openCellLine_ && ClosesQuotedCell(line)) {
        Warn(LineRange(*openCellLine_, RowLine()) +
             " were read as rows: a quoted cell spans them, but a tab-delimited file holds one row a line.");
        openCellLine_.reset();
        return;
    }
    if (OpensQuotedCell(line))
        openCellLine_ = RowLine();
}

bool TCommaTextReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    const std::optional<std::string_view> line = NextRowLine();
    if (!line)
        return false;
    const std::size_t lineNumber = RowLine();
    if (overlongCellLine_)
        FollowOverlongCell(*line, lineNumber);
    // A cell of several lines continues the line's record over the next lines.
    SplitCSVLine(*line, fields, kMaxFields,
                 [this, lineNumber](std::string_view first, std::size_t quote, std::vector<std::string>& row) {
                     return ReadJoined(first, lineNumber, quote, row);
                 });
    if (!headerWidth_)
        headerWidth_ = fields.size();
    return true;
}

namespace {

// Where the quoted field that is open at the start of `line` closes: the first quote that is
// not one of a doubled pair; nothing when it runs on past the line.
std::optional<std::size_t> ClosingQuoteOf(std::string_view line)
{
    for (std::size_t at = line.find('"'); at != std::string_view::npos; at = line.find('"', at + 2)) {
        if (at + 1 >= line.size() || line[at + 1] != '"')
            return at;
    }
    return std::nullopt;
}

// The fields of `line` read by itself, a quote being a letter unless it opens a field that
// closes properly on the line: a stray quote that joins the cells of a line hides no row.
std::size_t FieldCount(std::string_view line)
{
    std::vector<std::string> fields;
    TCSVScanRules rules;
    rules.FieldLimit = TTextDataReader::kMaxFields;
    rules.CloseEveryField = true;
    for (std::size_t from = 0;;) {
        const TCSVScan scan = ScanCSVRecord(line.substr(from), fields, rules);
        if (scan.Result == TCSVScan::State::Complete)
            return fields.size();
        from += scan.OpenQuote;
        rules.FirstQuotePlain = true;
    }
}

std::vector<std::string_view> LinesOf(std::string_view record)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = record.find('\n', from);
        lines.push_back(record.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            return lines;
        from = end + 1;
    }
}

// Whether the quote at `quote` is a field of its own in `line`: blanks at most between it and the
// commas or line ends on either side.
bool StandsAlone(std::string_view line, std::size_t quote)
{
    const std::size_t before = line.find_last_not_of(" \t", quote == 0 ? std::string_view::npos : quote - 1);
    const std::size_t after = line.find_first_not_of(" \t", quote + 1);
    return (quote == 0 || before == std::string_view::npos || line[before] == ',') &&
           (after == std::string_view::npos || line[after] == ',');
}

}  // namespace

bool TCommaTextReader::ReadJoined(std::string_view line, std::size_t lineNumber, std::size_t quote,
                                  std::vector<std::string>& fields)
{
    TTextFileLines& lines = Lines();
    const TTextFileMark afterLine = lines.Mark();
    const std::size_t kept = fields.size();
    std::string record(line.substr(quote));
    std::size_t recordSize = line.size();  // the limit counts the whole first line
    bool overlong = true;
    for (std::size_t joined = 1; joined < kMaxRecordLines; ++joined) {
        const std::optional<std::string_view> next = lines.NextLine();
        if (!next) {
            overlong = false;
            break;
        }
        if (recordSize + 1 + next->size() > kMaxRecordBytes)
            break;
        record += '\n';
        record += *next;
        recordSize += 1 + next->size();
        if (next->find('"') == std::string_view::npos)
            continue;  // no quote closes the field that is open
        fields.resize(kept);
        const TCSVScan::State state = ScanJoinedRecord(record, fields);
        if (state == TCSVScan::State::Open)
            continue;
        overlong = false;
        if (state == TCSVScan::State::Complete) {
            const std::optional<TRowInCell> row = LineReadingAsARow(line, record);
            if (!row)
                return true;
            WarnOfRowsInCell(*row, lineNumber, lineNumber + static_cast<std::size_t>(std::ranges::count(record, '\n')));
            if (row->Why == TRowInCell::Kind::Doubt)
                return true;
        }
        break;
    }
    // Past the limits the lines are rows; the lines read next tell whether the cell closes.
    if (overlong)
        overlongCellLine_ = lineNumber;
    fields.resize(kept);
    lines.Seek(afterLine);
    return false;
}

TCSVScan::State TCommaTextReader::ScanJoinedRecord(std::string_view record, std::vector<std::string>& fields)
{
    TCSVScanRules rules;
    rules.FieldLimit = kMaxFields;
    rules.CloseAfterLineBreaks = true;
    const TCSVScan scan = ScanCSVRecord(record, fields, rules);
    // A ditto mark after the cell, on the line that closes it, is a letter, as on a line by itself.
    if (scan.Result != TCSVScan::State::Open || scan.OpenQuote == 0 || !StandsAlone(record, scan.OpenQuote))
        return scan.Result;
    SplitCSVLine(record.substr(scan.OpenQuote), fields, kMaxFields - std::min(kMaxFields, fields.size()));
    return TCSVScan::State::Complete;
}

void TCommaTextReader::WarnOfRowsInCell(const TRowInCell& row, std::size_t first, std::size_t last)
{
    const std::string range = LineRange(first, last);
    const std::string quoteLine = std::to_string(first);
    const std::string rowLine = std::to_string(first + row.Line);
    const std::string rows = range + " were read as rows: the quote on line " + quoteLine;
    switch (row.Why) {
    case TRowInCell::Kind::Ditto:
        Warn(rows + " is closed only by the ditto mark (\") on line " + rowLine + ".");
        break;
    case TRowInCell::Kind::EachLine:
        Warn(rows + " begins no cell of several lines: line " + rowLine +
             ", where a quote closes it, reads as a row of its own, as line " + quoteLine + " does.");
        break;
    case TRowInCell::Kind::WholeRow:
        Warn(rows + " begins no cell of several lines: line " + rowLine + " inside it reads as a row of its own, as line " +
             quoteLine + " does.");
        break;
    case TRowInCell::Kind::Doubt:
        Warn(range + " were read as one row, the quote on line " + quoteLine + " opening a cell that line " + rowLine +
             " closes; if it is a stray quote, each line is a row of its own.");
        break;
    }
}

std::optional<TCommaTextReader::TRowInCell> TCommaTextReader::LineReadingAsARow(std::string_view firstLine,
                                                                               std::string_view record) const
{
    const std::size_t width = std::max<std::size_t>(headerWidth_.value_or(1), 1);
    const auto readsAsARow = [width](std::string_view line) { return FieldCount(line) >= width; };
    const std::vector<std::string_view> lines = LinesOf(record);
    // With the quote as a letter, the first line is a row by itself.
    const bool firstIsARow = readsAsARow(firstLine);

    // The quote that closes the cell stands alone as a field: a ditto mark, wherever it stands.
    const std::size_t close = 1 + ClosingQuoteOf(record.substr(1)).value_or(record.size());
    std::size_t closeLine = 0;
    std::size_t lineStart = 0;
    while (closeLine + 1 < lines.size() && lineStart + lines[closeLine].size() <= close)
        lineStart += lines[closeLine++].size() + 1;
    if (closeLine > 0 && StandsAlone(lines[closeLine], close - lineStart) &&
        (firstIsARow || readsAsARow(lines[closeLine])))
        return TRowInCell{TRowInCell::Kind::Ditto, closeLine};

    // A stray quote before a row: the first line is a row by itself with the quote as a letter,
    // and so is the next line when the record would end there, or a line wholly inside the cell
    // (neither the first nor the one that closes it) when it would close later.
    if (!firstIsARow)
        return std::nullopt;
    // A table of one column tells nothing, as every line reads as a row of it, and two columns
    // tell too little, as a cell of two lines holding a comma reads so too: the record stays one
    // row, with a warning.
    if (width < 2)
        return TRowInCell{TRowInCell::Kind::Doubt, closeLine};
    if (lines.size() == 2 && readsAsARow(lines[1]))
        return TRowInCell{width >= 3 ? TRowInCell::Kind::EachLine : TRowInCell::Kind::Doubt, 1};
    for (std::size_t number = 1; number < closeLine; ++number)
        if (readsAsARow(lines[number]))
            return TRowInCell{TRowInCell::Kind::WholeRow, number};
    return std::nullopt;
}

void TCommaTextReader::FollowOverlongCell(std::string_view line, std::size_t lineNumber)
{
    const std::size_t opened = *overlongCellLine_;
    const std::optional<std::size_t> close = ClosingQuoteOf(line);
    if (!close) {
        if (lineNumber - opened >= kOverlongLookLines)
            overlongCellLine_.reset();
        return;
    }
    overlongCellLine_.reset();
    if (*close + 1 < line.size() && line[*close + 1] != ',')
        return;  // text after the quote: it closes nothing, the quote is text
    Warn("Line " + std::to_string(opened) + ": a quoted cell runs on to line " + std::to_string(lineNumber) +
         ", beyond the " + std::to_string(kMaxRecordLines) + " lines or " + std::to_string(kMaxRecordBytes) +
         " bytes a cell may hold; its lines were read as rows.");
}

std::unique_ptr<TTextDataReader> OpenTextDataReader(TPlaceFileFormat format, const std::filesystem::path& fileName)
{
    switch (format) {
    case TPlaceFileFormat::CommaSeparated:
        return std::make_unique<TCommaTextReader>(fileName);
    case TPlaceFileFormat::Spreadsheet:
        return std::make_unique<TXlsTextReader>(fileName);
    case TPlaceFileFormat::TabDelimited:
        break;
    }
    return std::make_unique<TTabTextReader>(fileName);
}

}  // namespace orvane::atlas
