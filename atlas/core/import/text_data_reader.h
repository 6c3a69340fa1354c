#pragma once

// The readers of the tables the place import reads, one row at a time as a list of field texts;
// the first row holds the column names. TTabTextReader reads tab-delimited text,
// TCommaTextReader comma-separated text (text_file_lines.h tells how text files are decoded),
// TXlsTextReader (xls_text_reader.h) the first worksheet of a spreadsheet.
//
// A tab-delimited file gives one row per line (tab_fields.h); a quoted cell that seems to run
// over lines (its quote opening the last field of a line, and a quote closing the first field of
// one of the next kMaxRecordLines lines) stays lines, with a warning naming them.
// A comma-separated file gives one row per line too, its lines split by SplitCSVLine
// (csv_line.h), except where a spreadsheet program wrote a cell holding line breaks: a quoted
// field that is open at a line's end joins the following lines only when it closes properly (its
// closing quote followed by a comma or the line's end) within kMaxRecordLines lines and
// kMaxRecordBytes bytes, and the lines it would join are no rows of their own.
// Otherwise its quote is an ordinary character and the row is the one line; so is a quote that
// stands alone as a field, blanks at most beside it (a ditto mark), which never joins lines. Two
// rows are never merged into one by a stray quote; a row being one of at least as many fields as
// the header row, the quote taken as a letter, the lines are read as rows, with a warning naming
// them, when:
// - the quote that would close the cell stands alone as a field of its line (a ditto mark, in any
//   column), and the quote's line or that line is a row: `Ann,1851,"Kent,51.2,0.5` followed by
//   `Bob,1861,",51.3,0.6` or by `",51.3`;
// - the quote's line is a row, and so is the next line that would close the cell
//   (`Ann,1851,"Kent,51.2,0.5` followed by `Bob,1861,Leeds",53.8,-1.55`), or any line wholly
//   inside a cell of more lines;
// - the cell closes only beyond the limits (noticed, and the quote's line named, when the line
//   that closes it is read).
// A table of one column tells nothing (every line is a row of it), and one of two columns too
// little (a cell of two lines holding a comma reads as two rows): where the lines would be read
// as rows by the second rule, or always for one column, the cell stays one row, with a warning
// that a stray quote would have joined the lines so.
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
#include "atlas/core/util/csv_line.h"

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

    // Where the row read last stands, as the user finds it in the file: "Line 12" of a text
    // file (the line it begins on), "Row 12" of a worksheet.
    virtual std::string LastRowPlace() const = 0;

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
    std::string LastRowPlace() const override { return "Line " + std::to_string(rowLine_); }

protected:
    explicit TTextLineReader(const std::filesystem::path& fileName);
    TTextLineReader(const std::filesystem::path& fileName, std::string bytes);

    TTextFileLines& Lines() { return *lines_; }
    // The next line, the first of a row; nothing at the end.
    std::optional<std::string_view> NextRowLine();
    // The number of the line the row read last begins on.
    std::size_t RowLine() const { return rowLine_; }

private:
    void WarnOfDroppedNuls();

    std::unique_ptr<TTextFileLines> lines_;
    std::size_t rowLine_ = 0;
};

class TTabTextReader : public TTextLineReader {
public:
    explicit TTabTextReader(const std::filesystem::path& fileName) : TTextLineReader(fileName) {}
    // A reader of text in memory (tests, fuzzing); `name` stands for the file name.
    TTabTextReader(const std::filesystem::path& name, std::string bytes) : TTextLineReader(name, std::move(bytes)) {}

    bool ReadLine(std::vector<std::string>& fields) override;

private:
    // Warns when `line` closes a quoted cell that an earlier line opened.
    void FollowQuotedCell(std::string_view line);

    // The line whose last field opened a quoted cell, while a line closing it is looked for.
    std::optional<std::size_t> openCellLine_;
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
    // Why a record joined from several lines is no cell of several lines but lines that are rows
    // (or, in doubt, stays one row that a warning names).
    struct TRowInCell {
        enum class Kind {
            Ditto,     // the quote that closes the cell is a ditto mark on its line
            EachLine,  // the record is two lines, and each reads as a row of three fields or more
            WholeRow,  // the first line reads as a row, and so does a line wholly inside the cell
            Doubt,     // the table has one column, or two and the record is two lines that each
                       // read as a row: it stays one row, with a warning
        };
        Kind Why = Kind::Ditto;
        std::size_t Line = 0;  // within the record, 1 for its second line
    };
    // For the record that begins with a quote of `firstLine` and runs on over the lines after it:
    // the first line that shows it to be rows, by the ditto first; nothing when it reads as a cell
    // of several lines.
    std::optional<TRowInCell> LineReadingAsARow(std::string_view firstLine, std::string_view record) const;
    // ScanCSVRecord of a record joined from lines, with a ditto mark after the cell a letter.
    static TCSVScan::State ScanJoinedRecord(std::string_view record, std::vector<std::string>& fields);
    // The warning that lines `first` to `last` were read as rows (or, in doubt, as one).
    void WarnOfRowsInCell(const TRowInCell& row, std::size_t first, std::size_t last);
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
