#include "atlas/core/import/xls_text_reader.h"

#include "atlas/core/util/general_float.h"
#include "atlas/core/util/locale_formats.h"
#include "genealogy/cfb/compound_file.h"
#include "genealogy/flex_date.h"
#include "places/mapped_file.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace orvane::atlas {

namespace {

// "1900-05-01" as "1 May 1900"; "1900-05-01 13:45:00" as "1 May 1900 13:45:00". Anything else
// stays as it is.
std::string DateText(std::string_view iso)
{
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-')
        return std::string(iso);
    const int month = (iso[5] - '0') * 10 + (iso[6] - '0');
    const int day = (iso[8] - '0') * 10 + (iso[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::string(iso);
    std::string text = std::to_string(day) + ' ' + std::string(genealogy::ShortMonthName(month)) + ' ' +
                       std::string(iso.substr(0, 4));
    if (iso.size() > 10)
        text.append(iso.substr(10));
    return text;
}

std::string DamagedSpreadsheet()
{
    return "the spreadsheet is damaged or of an unsupported version";
}

std::string FreeXlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "the file does not exist";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "there is not enough memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return "it is not a Microsoft Excel spreadsheet (.xls)";
    default:
        return DamagedSpreadsheet() + " (error " + std::to_string(code) + ")";
    }
}

// What the reader learns from the workbook stream itself before the spreadsheet library reads
// it, when the file is a compound file with one (else the library says what is wrong).
struct TWorkbookFacts {
    // The file begins as a compound file does. The library reads no other, and some other files
    // of a few dozen bytes make it lose a megabyte and more.
    bool CompoundFile = false;
    TXlsBoolErrCells BoolErrCells;
    std::uint64_t ClaimedCells = 0;
    std::vector<TXlsSheetEntry> Sheets;
    std::optional<std::string> SheetRunningIntoTheNext;
    // Why the library must not read the file, when it must not: it trusts the lengths and names
    // the file gives and reads past its buffers where they lie.
    std::optional<std::string> Refusal;
};

TWorkbookFacts ReadWorkbookFacts(const std::filesystem::path& fileName)
{
    TWorkbookFacts facts;
    try {
        const places::MappedFile file(fileName);
        facts.CompoundFile = genealogy::CompoundFile::hasSignature(file.bytes());
        if (!facts.CompoundFile)
            return facts;
        const genealogy::CompoundFile compound(file.bytes());
        std::optional<genealogy::CompoundFileStreamData> workbook = compound.readStreamData("Workbook");
        if (!workbook)
            workbook = compound.readStreamData("Book");
        if (!workbook) {
            facts.Refusal = FreeXlError(FREEXL_BIFF_WORKBOOK_NOT_FOUND);
            return facts;
        }
        // The library reads the directory's names and the stream's sectors as far as they say.
        if (compound.hasOverlongNames() || !workbook->shortfall.empty()) {
            facts.Refusal = DamagedSpreadsheet();
            return facts;
        }
        const std::vector<std::byte>& stream = workbook->bytes;
        if (const std::optional<std::size_t> record = XlsRecordClaimingTooMuch(stream)) {
            facts.Refusal = DamagedSpreadsheet() + ": the record at byte " + std::to_string(*record) +
                            " of its workbook claims more than it holds";
            return facts;
        }
        if (const std::optional<std::size_t> cell = XlsCellWithoutPlace(stream)) {
            facts.Refusal = DamagedSpreadsheet() + ": the cell at byte " + std::to_string(*cell) +
                            " of its workbook has no place in its sheet";
            return facts;
        }
        facts.BoolErrCells = ReadFirstSheetBoolErrCells(stream);
        facts.ClaimedCells = ClaimedXlsCells(stream);
        facts.Sheets = ReadXlsSheetEntries(stream);
        facts.SheetRunningIntoTheNext = XlsSheetRunningIntoTheNext(stream, facts.Sheets);
    } catch (const std::exception&) {
        // The library reads damaged compound files where their directory or sector chains lie.
        facts.Refusal = DamagedSpreadsheet();
    }
    return facts;
}

std::string_view SheetKindName(TXlsSheetEntry::Kind kind)
{
    switch (kind) {
    case TXlsSheetEntry::Kind::Worksheet:
        return "worksheet";
    case TXlsSheetEntry::Kind::MacroSheet:
        return "macro sheet";
    case TXlsSheetEntry::Kind::Chart:
        return "chart";
    case TXlsSheetEntry::Kind::Module:
        return "module";
    case TXlsSheetEntry::Kind::Other:
        break;
    }
    return "sheet of another kind";
}

// The spreadsheet library keeps a cell for every place in each worksheet's used range, filled or
// not, at about this many bytes.
constexpr std::uint64_t kLibraryCellBytes = 16;

}  // namespace

TXlsTextReader::TXlsTextReader(const std::filesystem::path& fileName)
    : TXlsTextReader(fileName, ProgramDecimalSeparator())
{
}

TXlsTextReader::TXlsTextReader(const std::filesystem::path& fileName, char decimalSeparator)
    : TTextDataReader(fileName), decimalSeparator_(decimalSeparator)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        FailToOpen(std::filesystem::exists(fileName, error) ? "it is not a file" : "the file does not exist");
    // The file may cost a few times its size, with room for any sheet of a few million cells.
    TWorkbookFacts facts = ReadWorkbookFacts(fileName);
    if (!facts.CompoundFile)
        FailToOpen(FreeXlError(FREEXL_CFBF_INVALID_SIGNATURE));
    if (facts.Refusal)
        FailToOpen(*facts.Refusal);
    const std::uint64_t allowed = 8 * std::filesystem::file_size(fileName, error) + (std::uint64_t{64} << 20);
    if (facts.ClaimedCells * kLibraryCellBytes > allowed)
        FailToOpen("its worksheets claim " + std::to_string(facts.ClaimedCells) + " cells, far more than the file holds");
    if (facts.SheetRunningIntoTheNext)
        FailToOpen("the sheet \"" + *facts.SheetRunningIntoTheNext + "\" is damaged: it runs on into the next sheet");
    const int opened = freexl_open(fileName.c_str(), &handle_);
    if (opened != FREEXL_OK) {
        if (handle_ != nullptr)
            freexl_close(handle_);
        handle_ = nullptr;
        FailToOpen(FreeXlError(opened));
    }
    const std::optional<unsigned short> sheet = FirstWorksheet(facts.Sheets);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (!sheet || freexl_select_active_worksheet(handle_, *sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle_);
        handle_ = nullptr;
        FailToOpen("the spreadsheet has no worksheet");
    }
    boolErrCells_ = std::move(facts.BoolErrCells);

    // FreeXL gives the sheet's size but not its used range: one pass finds the cells with values.
    std::uint32_t firstRow = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint16_t column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, row, column, &value) != FREEXL_OK || value.type == FREEXL_CELL_NULL)
                continue;
            if (!hasRows_) {
                hasRows_ = true;
                firstRow = row;
                firstColumn_ = column;
                lastColumn_ = column;
            }
            lastRow_ = row;
            firstColumn_ = std::min(firstColumn_, column);
            lastColumn_ = std::max(lastColumn_, column);
        }
    }
    currentRow_ = firstRow;
    if (!hasRows_)
        WarnOfEmptySheet(*sheet, static_cast<unsigned short>(facts.Sheets.size()));
}

bool TXlsTextReader::SheetHasCells(unsigned short sheet) const
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle_, sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
        return false;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint16_t column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, row, column, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                return true;
        }
    }
    return false;
}

// An empty first worksheet gives no row at all: the warning names it, and the worksheets after it
// that hold cells, where the places are likely to be.
void TXlsTextReader::WarnOfEmptySheet(unsigned short sheet, unsigned short listed)
{
    const auto nameOf = [this](unsigned short index) {
        const char* name = nullptr;
        return freexl_get_worksheet_name(handle_, index, &name) == FREEXL_OK && name != nullptr ? std::string(name)
                                                                                              : std::string();
    };
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        count = listed;
    std::string others;
    std::size_t withCells = 0;
    for (unsigned int index = sheet + 1u; index < count && index <= 0xFFFF; ++index) {
        if (SheetHasCells(static_cast<unsigned short>(index))) {
            others += (others.empty() ? "\"" : ", \"") + nameOf(static_cast<unsigned short>(index)) + "\"";
            ++withCells;
        }
    }
    freexl_select_active_worksheet(handle_, sheet);
    std::string text = "The first worksheet, \"" + nameOf(sheet) + "\", is empty";
    if (withCells > 0)
        text += std::string("; only the first worksheet is read, and the places may be on the worksheet") +
                (withCells > 1 ? "s " : " ") + others;
    Warn(text + ".");
}

std::optional<unsigned short> TXlsTextReader::FirstWorksheet(const std::vector<TXlsSheetEntry>& sheets)
{
    if (sheets.empty())
        return 0;  // the sheets could not be listed: the library's first
    const auto first = std::ranges::find(sheets, TXlsSheetEntry::Kind::Worksheet, &TXlsSheetEntry::Type);
    if (first == sheets.end())
        return std::nullopt;
    const auto position = static_cast<std::size_t>(first - sheets.begin());
    if (position > 0) {
        std::string before;
        for (auto sheet = sheets.begin(); sheet != first; ++sheet)
            before += (before.empty() ? "\"" : ", \"") + sheet->Name + "\" (" + std::string(SheetKindName(sheet->Type)) + ")";
        Warn("The worksheet \"" + first->Name + "\" was read: the sheets before it are no worksheets: " + before + ".");
    }
    // The library's index of the sheet: the one of its name, else its place in the list.
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK) {
        for (unsigned short index = 0; index < count; ++index) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, index, &name) == FREEXL_OK && name != nullptr && first->Name == name)
                return index;
        }
    }
    if (position >= count)
        return std::nullopt;
    return static_cast<unsigned short>(position);
}

TXlsTextReader::~TXlsTextReader()
{
    if (handle_ != nullptr)
        freexl_close(handle_);
}

bool TXlsTextReader::ReadLine(std::vector<std::string>& fields)
{
    TTextDataReader::ReadLine(fields);
    if (!hasRows_ || currentRow_ > lastRow_)
        return false;
    for (std::uint32_t column = firstColumn_; column <= lastColumn_; ++column)
        fields.push_back(CellText(currentRow_, static_cast<std::uint16_t>(column)));
    ++currentRow_;
    return true;
}

std::string TXlsTextReader::CellText(std::uint32_t row, std::uint16_t column) const
{
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle_, row, column, &value) != FREEXL_OK)
        return {};
    switch (value.type) {
    case FREEXL_CELL_INT:
        if (const auto found = boolErrCells_.find(XlsCellKey(row, column)); found != boolErrCells_.end())
            return BoolErrCellText(found->second);
        return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        if (const auto found = boolErrCells_.find(XlsCellKey(row, column)); found != boolErrCells_.end())
            return BoolErrCellText(found->second);
        return FormatGeneralFloat(value.value.double_value, decimalSeparator_);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return value.value.text_value != nullptr ? std::string(value.value.text_value) : std::string();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return value.value.text_value != nullptr ? DateText(value.value.text_value) : std::string();
    default:
        return {};
    }
}

}  // namespace orvane::atlas
