#pragma once

// TXlsTextReader: the rows of the first worksheet of a spreadsheet (.xls), read through FreeXL.
// Charts, macro sheets and modules before it are passed over, and a warning names the worksheet
// read and the sheets before it. An empty first worksheet gives no row, and a warning names it
// and the worksheets after it that hold cells.
// The file is read whole when the reader is made. Rows run from the sheet's first used row to its
// last; each row has one text per column from the first used column to the last:
//
//   empty cell          ""
//   number              the general number form with the decimal separator given
//                       (general_float.h): 51.5, 51,5, 5E-5
//   text                the text
//   Boolean             "Yes" or "No"
//   date                "1 May 1900" (the English month name, which dates read in either
//                       order of day and month); a date with a time adds " hh:mm:ss"
//   time, error values  the text FreeXL gives, or the error's name ("#N/A")
//
// Rows are counted in 32 bits: a sheet holds 65,536 rows.
//
// FreeXL keeps a cell for every place in each worksheet's used range, filled or not: a file
// whose ranges claim far more cells than the file could hold (more than a few times its size in
// cells, past room for any sheet of a few million) is refused before FreeXL reads it, and so is
// a file that does not begin as a compound file (FreeXL reads no other, and loses memory on some),
// and one whose sheet runs on into the next sheet without its end (FreeXL loses memory on it).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_bool_cells.h"

namespace orvane::atlas {

class TXlsTextReader : public TTextDataReader {
public:
    // The separator of numbers: the program's (locale_formats.h) unless given.
    explicit TXlsTextReader(const std::filesystem::path& fileName);
    TXlsTextReader(const std::filesystem::path& fileName, char decimalSeparator);
    ~TXlsTextReader() override;

    bool ReadLine(std::vector<std::string>& fields) override;
    std::string EncodingName() const override { return "spreadsheet"; }

    // Whether the sheet has any used cell.
    bool HasRows() const { return hasRows_; }
    bool AtEnd() const override { return !hasRows_ || currentRow_ > lastRow_; }
    // The row numbered as the spreadsheet program shows it.
    std::string LastRowPlace() const override { return "Row " + std::to_string(currentRow_); }

private:
    bool SheetHasCells(unsigned short sheet) const;
    void WarnOfEmptySheet(unsigned short sheet, unsigned short listed);
    // The library's index of the first worksheet; nothing when the file has none.
    std::optional<unsigned short> FirstWorksheet(const std::vector<TXlsSheetEntry>& sheets);
    std::string CellText(std::uint32_t row, std::uint16_t column) const;

    const void* handle_ = nullptr;
    char decimalSeparator_;
    TXlsBoolErrCells boolErrCells_;
    bool hasRows_ = false;
    std::uint32_t currentRow_ = 0;
    std::uint32_t lastRow_ = 0;
    std::uint16_t firstColumn_ = 0;
    std::uint16_t lastColumn_ = 0;
};

}  // namespace orvane::atlas
