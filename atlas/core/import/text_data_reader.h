#pragma once

// The readers of the tables the place import reads, one row at a time as a list of field texts;
// the first row holds the column names. TTabTextReader reads tab-delimited text,
// TCommaTextReader comma-separated text (text_file_lines.h tells how text files are decoded),
// TXlsTextReader (xls_text_reader.h) the first worksheet of a spreadsheet.
//
// A tab-delimited file gives one row per line (tab_fields.h). A comma-separated file does too,
// its lines split by SplitCSVLine (csv_line.h), except where a spreadsheet program wrote a cell
// holding line breaks: a quoted field that is open at a line's end joins the following lines only
// when it closes properly (its closing quote followed by a comma or the line's end) within
// kMaxRecordLines lines and kMaxRecordBytes bytes, and not at the start of a line that reads as a
// row of its own.
// Otherwise its quote is an ordinary character and the row is the one line; so is a quote that
// stands alone as a field (a ditto mark), which never joins lines. Two rows are never merged
// into one by a stray quote:
// - a quote that seems to close at the start of a later line, the line then reading as a row of
//   at least as many fields as the header row, is that row's ditto mark: `" ,51.3,0.6` followed
//   by `",51.4,0.7`, or `"Kent,51.2,0.5` followed by `",51.4,0.7`, are two rows each, with a
//   warning naming the lines;
// - a quoted cell that closes only beyond the limits is read as rows, with a warning naming the
//   line of its quote (noticed when the line that closes it is read).
//
// Every constructor opens its source at once and throws ETextDataError, naming the file and the
// reason, when it cannot. Readers only move forward.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/import/tab_fields.h"
#include "atlas/core/import/text_file_lines.h"

namespace orvane::atlas {

class ETextDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The formats of the place import, in the order the wizard lists them.
enum class TPlaceFileFormat { CommaSeparated, Spreadsheet, TabDelimited };

class TTextDataReader {
public:
    virtual ~TTextDataReader() = default;
    TTextDataReader(const TTextDataReader&) = delete;
    TTextDataReader& operator=(const TTextDataReader&) = delete;

    // The file's name as given, and its folder with a final "/".
    const std::string& FileName() const { return fileName_; }
    const std::string& Folder() const { return folder_; }

    // The most fields a row gives, as many as a spreadsheet has columns: a row of more gives
    // these and the rest is not read, so that one row never costs more than a few times its text.
    static constexpr std::size_t kMaxFields = 256;

    // Clears `fields`, then fills it with the next row and gives true; false after the last row.
    virtual bool ReadLine(std::vector<std::string>& fields);

    // How the source's text was stored ("UTF-8", "windows-1252", "spreadsheet").
    virtual std::string EncodingName() const = 0;

    // Whether no further row will come: the next ReadLine gives false. (A text file with blank
    // lines left is not at its end.)
    virtual bool AtEnd() const = 0;

    // What the user should know of how the source was read (which sheet of a spreadsheet, rows
    // read apart that a quote would have joined, characters dropped), one short text each, in
    // the order noticed; empty for most files. At most kMaxWarnings, then one saying that
    // further ones were left out.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    static constexpr std::size_t kMaxWarnings = 100;

protected:
    explicit TTextDataReader(const std::filesystem::path& fileName);

    // "Cannot open <file>: <reason>".
    [[noreturn]] void FailToOpen(const std::string& reason) const;
    void Warn(std::string text);

private:
    std::string fileName_;
    std::string folder_;
    std::vector<std::string> warnings_;
};

// The lines of a text file, decoded.
class TTextLineReader : public TTextDataReader {
public:
    std::string EncodingName() const override { return TextFileEncodingName(lines_->Encoding()); }
    bool AtEnd() const override { return lines_->AtEnd(); }

protected:
    explicit TTextLineReader(const std::filesystem::path& fileName);
    TTextLineReader(const std::filesystem::path& fileName, std::string bytes);

    TTextFileLines& Lines() { return *lines_; }

private:
    void WarnOfDroppedNuls();

    std::unique_ptr<TTextFileLines> lines_;
};

class TTabTextReader : public TTextLineReader {
public:
    explicit TTabTextReader(const std::filesystem::path& fileName) : TTextLineReader(fileName) {}
    // A reader of text in memory (tests, fuzzing); `name` stands for the file name.
    TTabTextReader(const std::filesystem::path& name, std::string bytes) : TTextLineReader(name, std::move(bytes)) {}

    bool ReadLine(std::vector<std::string>& fields) override;
};

// An empty line gives a row without fields.
class TCommaTextReader : public TTextLineReader {
public:
    static constexpr std::size_t kMaxRecordLines = 10;
    static constexpr std::size_t kMaxRecordBytes = 32767;
    // How far on a quoted cell that ran past the limits is followed to tell whether it closes.
    static constexpr std::size_t kOverlongLookLines = 1000;

    explicit TCommaTextReader(const std::filesystem::path& fileName) : TTextLineReader(fileName) {}
    TCommaTextReader(const std::filesystem::path& name, std::string bytes) : TTextLineReader(name, std::move(bytes)) {}

    bool ReadLine(std::vector<std::string>& fields) override;

private:
    // The record of `line` (number `lineNumber`) from its open quote at `quote` on, with the
    // lines after it while the quote runs on, appended to `fields` when the quoted field closes
    // properly within the limits and no line after the first is a row of its own; otherwise
    // false, `fields` as it was and the lines after `line` unread.
    bool ReadJoined(std::string_view line, std::size_t lineNumber, std::size_t quote, std::vector<std::string>& fields);
    // Why a record joined from several lines is no cell of several lines but lines that are rows.
    struct TRowInCell {
        enum class Kind {
            Ditto,     // a later line begins with the quote that closes the cell and reads as a row
            WholeRow,  // the first line reads as a row, and so does a line wholly inside the cell
        };
        Kind Why = Kind::Ditto;
        std::size_t Line = 0;  // within the record, 1 for its second line
    };
    // For the record that begins with the quote of its first line, `fieldsBefore` fields standing
    // before it on that line: the first line that shows it to be rows, by the ditto first; nothing
    // when it reads as a cell of several lines.
    std::optional<TRowInCell> LineReadingAsARow(std::string_view record, std::size_t fieldsBefore) const;
    // Warns when `line` closes the cell that ran past the limits.
    void FollowOverlongCell(std::string_view line, std::size_t lineNumber);

    // The fields of the first row (the header), once it was read.
    std::optional<std::size_t> headerWidth_;
    // The line whose quoted cell ran past the limits without closing, while it is followed.
    std::optional<std::size_t> overlongCellLine_;
};

// The reader of the format for the file. Throws ETextDataError.
std::unique_ptr<TTextDataReader> OpenTextDataReader(TPlaceFileFormat format, const std::filesystem::path& fileName);

}  // namespace orvane::atlas
