#pragma once

// The readers of the tables the place import reads, one row at a time as a list of field texts;
// the first row holds the column names. TTabTextReader reads tab-delimited text,
// TCommaTextReader comma-separated text (text_file_lines.h tells how text files are decoded),
// TXlsTextReader (xls_text_reader.h) the first worksheet of a spreadsheet.
//
// A row of a text file may span several lines when a quoted field holds line breaks: lines are
// joined while a quote is open. When the file ends with the quote still open (or the record grows
// beyond kMaxRecordLines lines or kMaxRecordBytes), the first of those lines is read alone, with
// its quote taken as text, and reading goes on after it.
//
// Every constructor opens its source at once and throws ETextDataError, naming the file and the
// reason, when it cannot. Readers only move forward.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/placeimport/text_file_lines.h"
#include "atlas/core/placeimport/tab_fields.h"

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

protected:
    explicit TTextDataReader(const std::filesystem::path& fileName);

    // "Cannot open <file>: <reason>".
    [[noreturn]] void FailToOpen(const std::string& reason) const;

private:
    std::string fileName_;
    std::string folder_;
};

// Lines of a text file joined into records while a quote is open.
class TTextRecordReader : public TTextDataReader {
public:
    static constexpr std::size_t kMaxRecordLines = 1000;
    static constexpr std::size_t kMaxRecordBytes = 1 << 20;

    bool ReadLine(std::vector<std::string>& fields) override;
    std::string EncodingName() const override { return TextFileEncodingName(lines_->Encoding()); }

protected:
    explicit TTextRecordReader(const std::filesystem::path& fileName);
    TTextRecordReader(const std::filesystem::path& fileName, std::string bytes);

    // Splits one record (lines joined by "\n"). `alone`: a line read by itself, whose open quote
    // is taken as text.
    virtual TRecordState SplitRecord(std::string_view record, std::vector<std::string>& fields, bool alone) const = 0;

private:
    std::unique_ptr<TTextFileLines> lines_;
};

class TTabTextReader : public TTextRecordReader {
public:
    explicit TTabTextReader(const std::filesystem::path& fileName) : TTextRecordReader(fileName) {}
    // A reader of text in memory (tests, fuzzing); `name` stands for the file name.
    TTabTextReader(const std::filesystem::path& name, std::string bytes) : TTextRecordReader(name, std::move(bytes)) {}

protected:
    TRecordState SplitRecord(std::string_view record, std::vector<std::string>& fields, bool alone) const override;
};

// An empty line gives a row without fields.
class TCommaTextReader : public TTextRecordReader {
public:
    explicit TCommaTextReader(const std::filesystem::path& fileName) : TTextRecordReader(fileName) {}
    TCommaTextReader(const std::filesystem::path& name, std::string bytes) : TTextRecordReader(name, std::move(bytes)) {}

protected:
    TRecordState SplitRecord(std::string_view record, std::vector<std::string>& fields, bool alone) const override;
};

// The reader of the format for the file. Throws ETextDataError.
std::unique_ptr<TTextDataReader> OpenTextDataReader(TPlaceFileFormat format, const std::filesystem::path& fileName);

}  // namespace orvane::atlas
