/*
 * Implements the table readers. TTextRecordReader::ReadLine takes lines from TTextFileLines and
 * hands them to the format's SplitRecord, joining lines while a quote stays open and rewinding to
 * the line after the first when the record never closes; OpenTextDataReader picks the reader for a
 * format.
 */
#include "atlas/core/placeimport/text_data_reader.h"

#include "atlas/core/placeimport/xls_text_reader.h"
#include "atlas/core/util/csv_line.h"

#include <system_error>

namespace orvane::atlas {

TTextDataReader::TTextDataReader(const std::filesystem::path& fileName) : fileName_(fileName.string())
{
    const std::filesystem::path folder = fileName.parent_path();
    folder_ = folder.empty() ? std::string() : folder.string();
    // The folder always ends in "/", even when the path has no folder part.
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

TTextRecordReader::TTextRecordReader(const std::filesystem::path& fileName) : TTextDataReader(fileName)
{
    // Only a std::system_error from opening becomes ETextDataError with its message; other
    // exceptions pass through.
    try {
        lines_ = std::make_unique<TTextFileLines>(fileName);
    } catch (const std::system_error& error) {
        FailToOpen(error.code().message());
    }
}

TTextRecordReader::TTextRecordReader(const std::filesystem::path& fileName, std::string bytes)
    : TTextDataReader(fileName), lines_(std::make_unique<TTextFileLines>(std::move(bytes)))
{
}

bool TTextRecordReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    const std::optional<std::string_view> first = lines_->NextLine();
    if (!first)
        return false;
    if (SplitRecord(*first, fields, false) == TRecordState::Complete)
        return true;

    // A quote is open: join the following lines until the record is complete.
    const std::size_t afterFirst = lines_->Position();
    std::string record(*first);
    // joined counts the lines in record, so at most kMaxRecordLines are joined; the byte limit is
    // checked before a line is added, so a record may pass it by one line.
    for (std::size_t joined = 1; joined < kMaxRecordLines && record.size() <= kMaxRecordBytes; ++joined) {
        const std::optional<std::string_view> next = lines_->NextLine();
        if (!next)
            break;
        record += '\n';
        record += *next;
        // A split that was not Complete left partial fields behind.
        fields.clear();
        const TRecordState state = SplitRecord(record, fields, false);
        if (state == TRecordState::Complete)
            return true;
        if (state == TRecordState::Broken)
            break;
    }
    // The record never closes: its first line alone, and on from the line after it.
    lines_->Seek(afterFirst);
    fields.clear();
    SplitRecord(*first, fields, true);
    return true;
}

TRecordState TTabTextReader::SplitRecord(std::string_view record, std::vector<std::string>& fields, bool alone) const
{
    return SplitTabRecord(record, fields, alone, kMaxFields);
}

TRecordState TCommaTextReader::SplitRecord(std::string_view record, std::vector<std::string>& fields, bool alone) const
{
    // The comma splitter never reports Broken, and with alone it is always Complete, so a line
    // read alone always gives a row.
    if (!alone && CSVLineEndsInQuote(record))
        return TRecordState::Open;
    SplitCSVLine(record, fields, kMaxFields);
    return TRecordState::Complete;
}

std::unique_ptr<TTextDataReader> OpenTextDataReader(TPlaceFileFormat format, const std::filesystem::path& fileName)
{
    switch (format) {
    case TPlaceFileFormat::CommaSeparated:
        return std::make_unique<TCommaTextReader>(fileName);
    case TPlaceFileFormat::Spreadsheet:
        return std::make_unique<TXlsTextReader>(fileName);
    case TPlaceFileFormat::TabDelimited:
        // Tab-delimited and any value outside the enum get the tab reader.
        break;
    }
    return std::make_unique<TTabTextReader>(fileName);
}

}  // namespace orvane::atlas
