#include "atlas/core/import/xls_bool_cells.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "engine/core/base/byte_io.h"
#include "text/utf16.h"

namespace orvane::atlas {

namespace {

constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kNumbersInARow = 0x00BD;  // MULRK
constexpr std::uint16_t kBlanksInARow = 0x00BE;   // MULBLANK
// Texts: of a cell (the shared strings, a cell naming one of them, a cell's own, one with
// formatting runs, a formula's result), of a font and of a number format.
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kRichLabel = 0x00D6;
constexpr std::uint16_t kFormulaString = 0x0207;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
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

namespace {

// No record of BIFF5 or BIFF8 holds more; longer data goes on in CONTINUE records.
constexpr std::size_t kLongestRecord = 8224;

enum class TBiff { Biff8, Biff5, Older };

// The version of a stream, by the BOF that opens it.
TBiff BiffOf(const Record& first)
{
    if (first.type != 0x0809 || first.data.size() < 2)
        return TBiff::Older;
    const std::uint16_t version = Read16(first.data, 0);
    return version == 0x0600 ? TBiff::Biff8 : version == 0x0500 ? TBiff::Biff5 : TBiff::Older;
}

// Reads forward through the data of a record and the CONTINUE records after it, saying whether
// each piece asked for is there.
class TRecordCursor {
public:
    explicit TRecordCursor(std::vector<std::span<const std::byte>> pieces) : pieces_(std::move(pieces)) {}
    explicit TRecordCursor(std::span<const std::byte> data) : pieces_{data} {}

    std::optional<std::uint32_t> Number(std::size_t bytes)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::optional<std::uint8_t> byte = Byte();
            if (!byte)
                return std::nullopt;
            value |= std::uint32_t{*byte} << (8 * i);
        }
        return value;
    }

    bool Skip(std::size_t bytes)
    {
        while (bytes > 0) {
            if (Left() == 0 && !NextPiece())
                return false;
            const std::size_t step = std::min(bytes, Left());
            at_ += step;
            bytes -= step;
        }
        return true;
    }

    // `count` characters of a text, one or two bytes each as `wide` says; a text going on in the
    // next piece starts it with a flags byte of its own.
    bool SkipCharacters(std::size_t count, bool wide)
    {
        while (count > 0) {
            if (Left() == 0) {
                const std::optional<std::uint8_t> flags = NextPiece() ? Byte() : std::nullopt;
                if (!flags)
                    return false;
                wide = (*flags & 0x01) != 0;
            }
            const std::size_t unit = wide ? 2 : 1;
            const std::size_t step = std::min(count, Left() / unit);
            if (step == 0 && Left() > 0)
                return false;  // a character cut in two
            at_ += step * unit;
            count -= step;
        }
        return true;
    }

private:
    std::size_t Left() const { return pieces_[piece_].size() - at_; }

    bool NextPiece()
    {
        if (piece_ + 1 >= pieces_.size())
            return false;
        ++piece_;
        at_ = 0;
        return true;
    }

    std::optional<std::uint8_t> Byte()
    {
        while (Left() == 0) {
            if (!NextPiece())
                return std::nullopt;
        }
        return std::to_integer<std::uint8_t>(pieces_[piece_][at_++]);
    }

    std::vector<std::span<const std::byte>> pieces_;
    std::size_t piece_ = 0;
    std::size_t at_ = 0;
};

// A text of BIFF8 whose character count was read: its flags, the counts of its formatting runs and
// extra bytes when the flags announce them, its characters, and those runs and bytes.
bool SkipBiff8Text(TRecordCursor& cursor, std::size_t count)
{
    const std::optional<std::uint32_t> flags = cursor.Number(1);
    if (!flags)
        return false;
    std::optional<std::uint32_t> runs = 0;
    std::optional<std::uint32_t> extra = 0;
    if ((*flags & 0x08) != 0)
        runs = cursor.Number(2);
    if ((*flags & 0x04) != 0)
        extra = cursor.Number(4);
    return runs && extra && cursor.SkipCharacters(count, (*flags & 0x01) != 0) &&
           cursor.Skip(4 * std::size_t{*runs}) && cursor.Skip(*extra);
}

// A text with a count of `countBytes` bytes, after `before` bytes of other fields.
bool HoldsText(std::span<const std::byte> data, std::size_t before, std::size_t countBytes, TBiff biff)
{
    TRecordCursor cursor(data);
    const std::optional<std::uint32_t> count = cursor.Skip(before) ? cursor.Number(countBytes) : std::nullopt;
    if (!count)
        return false;
    return biff == TBiff::Biff8 ? SkipBiff8Text(cursor, *count) : cursor.Skip(*count);
}

// Whether a record holds the texts and fields it claims; the shared strings are checked apart.
bool HoldsWhatItClaims(const Record& record, TBiff biff)
{
    const bool biff8 = biff == TBiff::Biff8;
    switch (record.type) {
    case kBoundSheet:
        return HoldsText(record.data, 6, 1, biff);
    case kFont:
        return HoldsText(record.data, 14, 1, biff);
    case kFormat:
        return HoldsText(record.data, 2, biff8 ? 2 : 1, biff);
    case kLabel:
    case kRichLabel:
        return HoldsText(record.data, 6, 2, biff);
    case kFormulaString:
        return HoldsText(record.data, 0, 2, biff);
    case kXf:
        return record.data.size() >= (biff8 ? 20u : 16u);
    default:
        return true;
    }
}

// The number of strings the shared strings (the record at `at` and the CONTINUE records after
// it) hold, when they hold every string they claim.
std::optional<std::uint32_t> SharedStringCount(std::span<const std::byte> stream, std::size_t at)
{
    std::vector<std::span<const std::byte>> pieces;
    for (std::optional<Record> record = RecordAt(stream, at);
         record && (pieces.empty() ? record->type == kSst : record->type == kContinue); record = RecordAt(stream, at)) {
        pieces.push_back(record->data);
        at += 4 + record->data.size();
    }
    TRecordCursor cursor(std::move(pieces));
    const std::optional<std::uint32_t> unique = cursor.Skip(4) ? cursor.Number(4) : std::nullopt;
    if (!unique)
        return std::nullopt;
    for (std::uint32_t i = 0; i < *unique; ++i) {
        const std::optional<std::uint32_t> count = cursor.Number(2);
        if (!count || !SkipBiff8Text(cursor, *count))
            return std::nullopt;
    }
    return unique;
}

}  // namespace

std::optional<std::size_t> XlsRecordClaimingTooMuch(std::span<const std::byte> workbook)
{
    TBiff biff = TBiff::Older;
    std::optional<std::uint32_t> sharedStrings;
    for (std::size_t at = 0; workbook.size() - at >= 4;) {
        const std::optional<Record> record = RecordAt(workbook, at);
        if (!record || record->data.size() > kLongestRecord)
            return at;
        if (at == 0)
            biff = BiffOf(*record);
        if (biff != TBiff::Older && !HoldsWhatItClaims(*record, biff))
            return at;
        if (biff == TBiff::Biff8 && record->type == kSst) {
            sharedStrings = SharedStringCount(workbook, at);
            if (!sharedStrings)
                return at;
        }
        if (biff == TBiff::Biff8 && record->type == kLabelSst &&
            (record->data.size() < 10 || !sharedStrings ||
             engine::readLittleEndian<std::uint32_t>(record->data.data() + 6) >= *sharedStrings))
            return at;
        at += 4 + record->data.size();
    }
    return std::nullopt;
}

namespace {

// What a sheet has declared and filled so far, charts embedded in it included: the library
// takes the range an embedded chart declares for the sheet's own.
struct TSheetCells {
    bool Listed = false;  // a sheet entry of the globals names the sheet's BOF
    bool Declared = false;
    std::uint32_t Rows = 0;
    std::uint32_t Columns = 0;
    std::unordered_set<std::uint64_t> Filled;

    // Takes a DIMENSIONS record; false when the sheet had declared its own range already.
    bool Declare(const Record& record, TBiff biff, bool embedded)
    {
        if (Declared && !embedded)
            return false;
        Declared = true;
        Rows = 0;
        Columns = 0;
        if (biff == TBiff::Biff8 && record.data.size() >= 14) {
            Rows = engine::readLittleEndian<std::uint32_t>(record.data.data() + 4);
            Columns = Read16(record.data, 10);
        } else if (biff == TBiff::Biff5 && record.data.size() >= 10) {
            Rows = Read16(record.data, 2);
            Columns = Read16(record.data, 6);
        }
        Filled.clear();
        return true;
    }

    // Takes a cell; false when a cell filled it already.
    bool Fill(std::uint16_t row, std::uint16_t column) { return Filled.insert(XlsCellKey(row, column)).second; }

    // Takes a text cell; false when the sheet has no place for it.
    bool FillWithText(std::uint16_t row, std::uint16_t column)
    {
        return Listed && Declared && row < Rows && column < Columns && Fill(row, column);
    }

    // Takes the cells of a record of one cell, or of a row of cells (MULRK, MULBLANK): a row, a
    // first column, a field of `fieldBytes` for each cell, the last column.
    bool FillRecord(const Record& record, std::size_t fieldBytes)
    {
        const std::uint16_t row = Read16(record.data, 0);
        const std::uint16_t first = Read16(record.data, 2);
        const std::size_t count = fieldBytes == 0 ? 1 : (record.data.size() - 6) / fieldBytes;
        for (std::size_t column = first; column < first + count; ++column) {
            if (column > 0xFFFF || !Fill(row, static_cast<std::uint16_t>(column)))
                return false;
        }
        return true;
    }
};

bool IsTextCell(std::uint16_t type)
{
    return type == kLabel || type == kRichLabel || type == kLabelSst;
}

// The cells of other kinds: each of one cell but a row of numbers (MULRK) or of blanks (MULBLANK),
// with the bytes of each cell's field in the row.
std::optional<std::size_t> CellFieldBytes(std::uint16_t type)
{
    switch (type) {
    case kNumber:
    case kRk:
    case kBoolErr:
    case kFormula:
    case kBlank:
        return 0;
    case kNumbersInARow:
        return 6;
    case kBlanksInARow:
        return 2;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::size_t> XlsCellWithoutPlace(std::span<const std::byte> workbook)
{
    std::unordered_set<std::uint32_t> listed;
    for (const TXlsSheetEntry& sheet : ReadXlsSheetEntries(workbook))
        listed.insert(sheet.Offset);
    TBiff biff = TBiff::Older;
    TSheetCells sheet;
    int depth = 0;
    for (std::size_t at = 0;;) {
        const std::optional<Record> record = RecordAt(workbook, at);
        if (!record)
            return std::nullopt;
        if (at == 0)
            biff = BiffOf(*record);
        if (biff == TBiff::Older)
            return std::nullopt;
        if (IsBof(record->type)) {
            if (depth++ == 0) {
                sheet = TSheetCells{};
                sheet.Listed = listed.contains(static_cast<std::uint32_t>(at));
            }
        } else if (record->type == kEof) {
            depth = std::max(depth - 1, 0);
        } else if (record->type == kDimensions && !sheet.Declare(*record, biff, depth > 1)) {
            return at;
        } else if (IsTextCell(record->type) && record->data.size() >= 4 &&
                   !sheet.FillWithText(Read16(record->data, 0), Read16(record->data, 2))) {
            return at;
        } else if (const std::optional<std::size_t> field = CellFieldBytes(record->type);
                   field && record->data.size() >= 6 && !sheet.FillRecord(*record, *field)) {
            return at;
        }
        at += 4 + record->data.size();
    }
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
