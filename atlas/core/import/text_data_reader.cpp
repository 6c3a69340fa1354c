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

bool TTabTextReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    const std::optional<std::string_view> line = Lines().NextLine();
    if (!line)
        return false;
    SplitTabLine(*line, fields, kMaxFields);
    return true;
}

bool TCommaTextReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    const std::size_t lineNumber = Lines().Mark().Line;
    const std::optional<std::string_view> line = Lines().NextLine();
    if (!line)
        return false;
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

std::string LineRange(std::size_t first, std::size_t last)
{
    return last == first + 1 ? "Lines " + std::to_string(first) + " and " + std::to_string(last)
                             : "Lines " + std::to_string(first) + " to " + std::to_string(last);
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
        TCSVScanRules rules;
        rules.FieldLimit = kMaxFields;
        rules.CloseAfterLineBreaks = true;
        const TCSVScan scan = ScanCSVRecord(record, fields, rules);
        if (scan.Result == TCSVScan::State::Complete) {
            const std::optional<TRowInCell> row = LineReadingAsARow(record, kept);
            if (!row)
                return true;
            const std::size_t last = lineNumber + static_cast<std::size_t>(std::ranges::count(record, '\n'));
            const std::string rows = LineRange(lineNumber, last) + " were read as rows: the quote on line " +
                                     std::to_string(lineNumber);
            if (row->Why == TRowInCell::Kind::Ditto)
                Warn(rows + " is closed only by the ditto mark (\") that begins line " +
                     std::to_string(lineNumber + row->Line) + ".");
            else
                Warn(rows + " begins no cell of several lines: line " + std::to_string(lineNumber + row->Line) +
                     " inside it reads as a row of its own, as line " + std::to_string(lineNumber) + " does.");
            overlong = false;
            break;
        }
        if (scan.Result == TCSVScan::State::Broken) {
            overlong = false;
            break;
        }
    }
    // Past the limits the lines are rows; the lines read next tell whether the cell closes.
    if (overlong)
        overlongCellLine_ = lineNumber;
    fields.resize(kept);
    lines.Seek(afterLine);
    return false;
}

std::optional<TCommaTextReader::TRowInCell> TCommaTextReader::LineReadingAsARow(std::string_view record,
                                                                               std::size_t fieldsBefore) const
{
    const std::size_t width = std::max<std::size_t>(headerWidth_.value_or(1), 1);
    const auto readsAsARow = [width](std::string_view line) {
        std::vector<std::string> row;
        SplitCSVLine(line, row, kMaxFields);
        return row.size() >= width;
    };
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = record.find('\n', from);
        lines.push_back(record.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    for (std::size_t number = 1; number < lines.size(); ++number) {
        const std::string_view line = lines[number];
        // A line begins inside the quoted cell: a quote there that is not doubled closes it.
        if (!line.empty() && line[0] == '"' && !(line.size() > 1 && line[1] == '"') && readsAsARow(line))
            return TRowInCell{TRowInCell::Kind::Ditto, number};
    }
    // A stray quote before a row: the first line is a row by itself with the quote as a letter,
    // and a line wholly inside the cell (neither the first nor the one that closes it) is a row
    // too. A table of one column tells nothing, as every line reads as a row of it.
    if (width < 2 || lines.size() < 3)
        return std::nullopt;
    std::vector<std::string> first;
    SplitCSVLine(lines.front(), first, kMaxFields);
    if (fieldsBefore + first.size() < width)
        return std::nullopt;
    for (std::size_t number = 1; number + 1 < lines.size(); ++number)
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
