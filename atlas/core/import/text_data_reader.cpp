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

TTextLineReader::TTextLineReader(const std::filesystem::path& fileName) : TTextDataReader(fileName)
{
    try {
        lines_ = std::make_unique<TTextFileLines>(fileName);
    } catch (const std::system_error& error) {
        FailToOpen(error.code().message());
    }
}

TTextLineReader::TTextLineReader(const std::filesystem::path& fileName, std::string bytes)
    : TTextDataReader(fileName), lines_(std::make_unique<TTextFileLines>(std::move(bytes)))
{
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
    const std::optional<std::string_view> line = Lines().NextLine();
    if (!line)
        return false;
    // A cell of several lines continues the line's record over the next lines.
    SplitCSVLine(*line, fields, kMaxFields,
                 [this](std::string_view first, std::size_t quote, std::vector<std::string>& row) {
                     return ReadJoined(first, quote, row);
                 });
    return true;
}

bool TCommaTextReader::ReadJoined(std::string_view line, std::size_t quote, std::vector<std::string>& fields)
{
    TTextFileLines& lines = Lines();
    const std::size_t afterLine = lines.Position();
    const std::size_t kept = fields.size();
    std::string record(line.substr(quote));
    std::size_t recordSize = line.size();  // the limit counts the whole first line
    for (std::size_t joined = 1; joined < kMaxRecordLines; ++joined) {
        const std::optional<std::string_view> next = lines.NextLine();
        if (!next || recordSize + 1 + next->size() > kMaxRecordBytes)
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
        if (scan.Result == TCSVScan::State::Complete)
            return true;
        if (scan.Result == TCSVScan::State::Broken)
            break;
    }
    fields.resize(kept);
    lines.Seek(afterLine);
    return false;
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
