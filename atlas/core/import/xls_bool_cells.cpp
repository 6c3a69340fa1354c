#include "atlas/core/import/xls_bool_cells.h"

#include <algorithm>
#include <optional>

#include "engine/core/base/byte_io.h"
#include "text/utf16.h"

namespace orvane::atlas {

namespace {

constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kBoolErr = 0x0205;
// The used range of a sheet: in BIFF8 with 32-bit rows, before it with 16-bit ones (BIFF2 names
// it 0x0000).
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kDimensionsBiff2 = 0x0000;
// The beginning-of-substream records of BIFF2 to BIFF8.
bool IsBof(std::uint16_t type)
{
    return type == 0x0809 || type == 0x0409 || type == 0x0209 || type == 0x0009;
}

std::uint16_t Read16(std::span<const std::byte> bytes, std::size_t at)
{
    return engine::readLittleEndian<std::uint16_t>(bytes.data() + at);
}

struct Record {
    std::uint16_t type;
    std::span<const std::byte> data;
};

// The record at `at`, when its header and data lie in the stream.
std::optional<Record> RecordAt(std::span<const std::byte> stream, std::size_t at)
{
    if (at > stream.size() || stream.size() - at < 4)
        return std::nullopt;
    const std::uint16_t length = Read16(stream, at + 2);
    if (stream.size() - at - 4 < length)
        return std::nullopt;
    return Record{Read16(stream, at), stream.subspan(at + 4, length)};
}

// The name of a sheet entry: a byte count, then (BIFF8) a flag byte whose bit 0 marks UTF-16
// text, else Latin-1 bytes.
std::string SheetName(std::span<const std::byte> data, bool biff8)
{
    if (data.size() < 7)
        return {};
    const std::size_t count = std::to_integer<std::uint8_t>(data[6]);
    std::size_t at = 7;
    bool wide = false;
    if (biff8) {
        if (data.size() < 8)
            return {};
        wide = (std::to_integer<std::uint8_t>(data[7]) & 0x01) != 0;
        at = 8;
    }
    std::u16string units;
    for (std::size_t i = 0; i < count && at + (wide ? 2 : 1) <= data.size(); ++i, at += wide ? 2 : 1)
        units.push_back(wide ? static_cast<char16_t>(Read16(data, at)) : static_cast<char16_t>(std::to_integer<std::uint8_t>(data[at])));
    return text::utf16ToUtf8(units);
}

TXlsSheetEntry::Kind SheetKind(std::uint8_t type)
{
    switch (type) {
    case 0x00:
        return TXlsSheetEntry::Kind::Worksheet;
    case 0x01:
        return TXlsSheetEntry::Kind::MacroSheet;
    case 0x02:
        return TXlsSheetEntry::Kind::Chart;
    case 0x06:
        return TXlsSheetEntry::Kind::Module;
    default:
        return TXlsSheetEntry::Kind::Other;
    }
}

}  // namespace

std::vector<TXlsSheetEntry> ReadXlsSheetEntries(std::span<const std::byte> workbook)
{
    std::vector<TXlsSheetEntry> sheets;
    bool biff8 = false;
    for (std::size_t at = 0;;) {
        const std::optional<Record> record = RecordAt(workbook, at);
        if (!record || record->type == kEof)
            break;
        if (at == 0 && IsBof(record->type) && record->data.size() >= 2)
            biff8 = Read16(record->data, 0) == 0x0600;
        if (record->type == kBoundSheet && record->data.size() >= 6) {
            sheets.push_back({SheetName(record->data, biff8), SheetKind(std::to_integer<std::uint8_t>(record->data[5])),
                              engine::readLittleEndian<std::uint32_t>(record->data.data())});
        }
        at += 4 + record->data.size();
    }
    return sheets;
}

TXlsBoolErrCells ReadFirstSheetBoolErrCells(std::span<const std::byte> workbook)
{
    TXlsBoolErrCells cells;
    const std::vector<TXlsSheetEntry> sheets = ReadXlsSheetEntries(workbook);
    const auto sheet = std::ranges::find(sheets, TXlsSheetEntry::Kind::Worksheet, &TXlsSheetEntry::Type);
    if (sheet == sheets.end())
        return cells;
    // Charts embedded in the sheet bring substreams of their own, each closed by its own EOF.
    int depth = 0;
    for (std::size_t at = sheet->Offset;;) {
        const std::optional<Record> record = RecordAt(workbook, at);
        if (!record)
            break;
        if (IsBof(record->type)) {
            ++depth;
        } else if (record->type == kEof) {
            if (--depth <= 0)
                break;
        } else if (record->type == kBoolErr && depth == 1 && record->data.size() >= 8) {
            const std::uint16_t row = Read16(record->data, 0);
            const std::uint16_t column = Read16(record->data, 2);
            const auto value = std::to_integer<std::uint8_t>(record->data[6]);
            const bool isError = std::to_integer<std::uint8_t>(record->data[7]) != 0;
            cells[XlsCellKey(row, column)] = {isError, value};
        }
        at += 4 + record->data.size();
    }
    return cells;
}

std::optional<std::string> XlsSheetRunningIntoTheNext(std::span<const std::byte> workbook,
                                                      const std::vector<TXlsSheetEntry>& sheets)
{
    std::vector<TXlsSheetEntry> byOffset = sheets;
    std::ranges::sort(byOffset, {}, &TXlsSheetEntry::Offset);
    for (auto sheet = byOffset.begin(); sheet != byOffset.end(); ++sheet) {
        const auto next = std::ranges::find_if(sheet, byOffset.end(),
                                               [sheet](const TXlsSheetEntry& other) { return other.Offset > sheet->Offset; });
        const std::optional<Record> first = RecordAt(workbook, sheet->Offset);
        if (next == byOffset.end() || !first || !IsBof(first->type))
            continue;
        // The EOF that closes the sheet's BOF, past those of the charts embedded in it.
        std::size_t at = sheet->Offset;
        for (int depth = 0; at < next->Offset;) {
            const std::optional<Record> record = RecordAt(workbook, at);
            if (!record)
                break;
            if (IsBof(record->type))
                ++depth;
            else if (record->type == kEof && --depth == 0)
                break;
            at += 4 + record->data.size();
        }
        if (at >= next->Offset)
            return sheet->Name;
    }
    return std::nullopt;
}

std::uint64_t ClaimedXlsCells(std::span<const std::byte> workbook)
{
    std::uint64_t cells = 0;
    for (std::size_t at = 0;;) {
        const std::optional<Record> record = RecordAt(workbook, at);
        if (!record)
            break;
        if (record->type == kDimensions && record->data.size() >= 14) {
            const std::uint64_t rows = engine::readLittleEndian<std::uint32_t>(record->data.data() + 4);
            cells += rows * Read16(record->data, 10);
        } else if ((record->type == kDimensions || record->type == kDimensionsBiff2) && record->data.size() >= 8) {
            cells += std::uint64_t{Read16(record->data, 2)} * Read16(record->data, 6);
        }
        at += 4 + record->data.size();
    }
    return cells;
}

std::string BoolErrCellText(const TXlsBoolErrCell& cell)
{
    if (!cell.IsError)
        return cell.Value != 0 ? "Yes" : "No";
    switch (cell.Value) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return "#ERR";
    }
}

}  // namespace orvane::atlas
