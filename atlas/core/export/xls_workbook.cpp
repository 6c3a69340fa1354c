/*
 * Builds an Excel BIFF8 workbook stream in memory, then stores it as the "Workbook" stream of a
 * compound file. BuildXlsWorkbook checks the grid against the format's limits and gathers every
 * distinct text into SharedStrings. It then writes the globals (fonts, cell formats, the sheet
 * entry and the shared-string table through SstWriter), then the one worksheet, whose cells refer
 * to strings by index. The sheet's offset is known only once the globals are written, so it is
 * patched in afterwards. WriteXlsFile builds the whole stream before it touches any file.
 */
#include "atlas/core/export/xls_workbook.h"

#include "engine/core/base/file_replacement.h"
#include "text/utf16.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::atlas {

namespace {

// Record types of the BIFF8 records written here.
enum RecordType : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabelSst = 0x00FD,
};

// The most data one record carries.
constexpr std::size_t kMaxRecordData = 8224;
// Cells use the one cell format after the fifteen style formats every workbook has.
constexpr std::uint16_t kCellXf = 15;

// Little-endian, low byte first, as every BIFF number: 0x0809 becomes the bytes 09 08.
void Put16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Every record is a 4-byte header, type then data length, followed by the data; the offsets
// computed in this file count those 4 header bytes.
void PutRecord(std::string& out, std::uint16_t type, std::string_view data)
{
    Put16(out, type);
    Put16(out, static_cast<std::uint16_t>(data.size()));
    out.append(data);
}

// The substream type tells workbook globals (0x0005) from a worksheet (0x0010), the two values
// used in this file.
void PutBof(std::string& out, std::uint16_t substreamType)
{
    std::string data;
    Put16(data, 0x0600);  // BIFF8
    Put16(data, substreamType);
    Put16(data, 0x0DBB);  // build
    Put16(data, 0x07CC);  // year
    Put32(data, 0);       // file history
    Put32(data, 0x0006);  // lowest version that can read the file
    PutRecord(out, kBof, data);
}

void PutFont(std::string& out)
{
    std::string data;
    Put16(data, 200);     // 10 points in twips
    Put16(data, 0);       // no attributes
    Put16(data, 0x7FFF);  // automatic colour
    Put16(data, 400);     // normal weight
    Put16(data, 0);       // no super- or subscript
    data.push_back(0);    // no underline
    data.push_back(0);    // family
    data.push_back(0);    // character set
    data.push_back(0);
    const std::string_view name = "Arial";
    data.push_back(static_cast<char>(name.size()));
    data.push_back(0);  // eight-bit characters
    data.append(name);
    PutRecord(out, kFont, data);
}

// A style format (style true) and the cell format differ only in their flags and in one attribute
// byte; both use font 0 and the "General" number format.
void PutXf(std::string& out, bool style)
{
    std::string data;
    Put16(data, 0);                         // font
    Put16(data, 0);                         // number format "General"
    Put16(data, style ? 0xFFF5 : 0x0001);   // locked; a style has no parent
    data.push_back(0x20);                   // aligned to the bottom
    data.push_back(0);
    data.push_back(0);
    data.push_back(static_cast<char>(style ? 0xF4 : 0x00));
    Put32(data, 0);                         // no borders
    Put32(data, 0);
    Put16(data, 0x20C0);                    // automatic pattern colours
    PutRecord(out, kXf, data);
}

void PutGlobalsHead(std::string& out)
{
    PutBof(out, 0x0005);
    std::string codePage;
    Put16(codePage, 1200);  // texts are UTF-16
    PutRecord(out, kCodePage, codePage);
    std::string window;
    for (const std::uint16_t value : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        Put16(window, value);
    PutRecord(out, kWindow1, window);
    // Font number 4 does not exist in this format, so five records give fonts 0 to 3 and 5.
    for (int i = 0; i < 5; ++i)
        PutFont(out);
    // The sixteen XF records come in a row, fifteen styles then the cell format, so the cell
    // format is number 15, the value of kCellXf.
    for (int i = 0; i < 15; ++i)
        PutXf(out, true);
    PutXf(out, false);
    std::string style;
    Put16(style, 0x8000);  // built-in style of format 0
    style.push_back(0);    // "Normal"
    style.push_back(static_cast<char>(0xFF));
    PutRecord(out, kStyle, style);
}

// The shared-string table, split over CONTINUE records as the format requires.
class SstWriter {
public:
    // Every bucketSize_-th string gets an EXTSST entry: at least every 8th, and about 1 in 128 for
    // large tables. For example, 1,000 strings give 8 and 5,000 give 40.
    explicit SstWriter(std::size_t stringCount) : bucketSize_(std::max<std::size_t>(8, stringCount / 128 + 1)) {}

    // `streamOffset` is where the SST record will start in the stream.
    void Write(std::string& out, std::size_t streamOffset, std::uint32_t total, const std::vector<std::u16string>& strings)
    {
        // recordStart_ follows the stream offset of the record being filled, so bucket positions
        // come out absolute.
        recordStart_ = streamOffset;
        type_ = kSst;
        // The SST data opens with the number of cell references and the number of distinct
        // strings; these 8 bytes are what PutString counts as an SST holding no strings yet.
        Put32(data_, total);
        Put32(data_, static_cast<std::uint32_t>(strings.size()));
        for (std::size_t i = 0; i < strings.size(); ++i)
            PutString(out, strings[i], i % bucketSize_ == 0);
        // Writes the last, partly filled record; EXTSST must come after the whole table.
        EndRecord(out);
        std::string extSst;
        Put16(extSst, static_cast<std::uint16_t>(bucketSize_));
        // Each entry holds the stream position of the bucket's first string, that string's offset
        // within its record, and a reserved 0.
        for (const auto& [position, offset] : buckets_) {
            Put32(extSst, static_cast<std::uint32_t>(position));
            Put16(extSst, static_cast<std::uint16_t>(offset));
            Put16(extSst, 0);
        }
        PutRecord(out, kExtSst, extSst);
    }

private:
    std::size_t Room() const { return kMaxRecordData - data_.size(); }

    void EndRecord(std::string& out)
    {
        PutRecord(out, type_, data_);
        // Moves recordStart_ past this record's header and data and makes every later record a
        // CONTINUE.
        recordStart_ += 4 + data_.size();
        data_.clear();
        type_ = kContinue;
    }

    void PutString(std::string& out, const std::u16string& text, bool startsBucket)
    {
        // A string that does not fit where the record stands starts a record of its own, so only
        // strings longer than a record are split: some readers (FreeXL among them) cannot follow
        // a string over more than two records. The header and the first character always share
        // a record.
        const bool recordHasStrings = data_.size() > (type_ == kSst ? 8u : 0u);
        // Example: with 100 bytes of room, a 60-unit string needs 3 + 120 bytes, so it opens a
        // fresh CONTINUE unless the record holds no strings yet. A record with under 5 bytes of
        // room is ended even then, for a non-empty string.
        if ((recordHasStrings && Room() < 3 + 2 * text.size()) || Room() < 3 + (text.empty() ? 0u : 2u))
            EndRecord(out);
        if (startsBucket)
            buckets_.emplace_back(recordStart_ + 4 + data_.size(), 4 + data_.size());
        Put16(data_, static_cast<std::uint16_t>(text.size()));
        data_.push_back(0x01);  // sixteen-bit characters
        std::size_t done = 0;
        while (done < text.size()) {
            // Room()/2 whole UTF-16 units fit here; the rest waits for a CONTINUE record.
            std::size_t fits = std::min(Room() / 2, text.size() - done);
            // Never between the two halves of a surrogate pair.
            if (fits > 0 && done + fits < text.size() && text[done + fits - 1] >= 0xD800 && text[done + fits - 1] <= 0xDBFF)
                --fits;
            for (std::size_t i = 0; i < fits; ++i)
                Put16(data_, static_cast<std::uint16_t>(text[done + i]));
            done += fits;
            if (done < text.size()) {
                EndRecord(out);
                data_.push_back(0x01);  // a continued string repeats its character width
            }
        }
    }

    std::size_t bucketSize_;
    std::size_t recordStart_ = 0;
    // kSst until the first record is written, then kContinue for the rest of the table.
    std::uint16_t type_ = kSst;
    std::string data_;
    // Pairs of absolute stream position and in-record offset, one per bucket, in string order.
    std::vector<std::pair<std::size_t, std::size_t>> buckets_;
};

// Only the counts are read, so an oversized grid fails before any cell is converted.
void CheckLimits(const GridSource& grid)
{
    if (grid.RowCount() > kXlsMaxDataRows)
        throw EGridExportError("The list has " + std::to_string(grid.RowCount()) +
                               " rows, but a spreadsheet holds at most 65,535 rows below its column titles. "
                               "Export it as a text, HTML or XML file instead.");
    if (grid.ColumnCount() > kXlsMaxColumns)
        throw EGridExportError("The list has " + std::to_string(grid.ColumnCount()) +
                               " columns, but a spreadsheet holds at most 256. "
                               "Export it as a text, HTML or XML file instead.");
}

// The grid's texts, each stored once, and its cells as indexes into them.
struct SharedStrings {
    std::vector<std::u16string> strings;
    struct Cell {
        // Sixteen bits suffice: CheckLimits allows at most 65,535 data rows below the caption row,
        // and column indexes stay below 256.
        std::uint16_t row;
        std::uint16_t column;
        std::uint32_t index;
    };
    std::vector<Cell> cells;

    void Add(std::size_t row, std::size_t column, const std::string& text)
    {
        // An empty text gets neither a string nor a cell, so that cell stays blank in the sheet.
        if (text.empty())
            return;
        // The index offered is the next string's number and is kept only for a new text; a
        // repeated text reuses the first index, so "London" in 500 cells is stored once.
        const auto [found, added] = indexes_.try_emplace(text, static_cast<std::uint32_t>(strings.size()));
        if (added) {
            std::u16string units = text::utf8ToUtf16(text);
            // The limit counts UTF-16 units, so a character beyond the Basic Multilingual Plane
            // counts as two.
            if (units.size() > kXlsMaxCellLength)
                throw EGridExportError("A cell in row " + std::to_string(row) + " holds " + std::to_string(units.size()) +
                                       " characters, but a spreadsheet cell holds at most 32,767. "
                                       "Export the list as a text, HTML or XML file instead.");
            strings.push_back(std::move(units));
        }
        cells.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column), found->second});
    }

private:
    std::unordered_map<std::string, std::uint32_t> indexes_;
};

}  // namespace

std::string BuildXlsWorkbook(const GridSource& grid)
{
    CheckLimits(grid);
    const std::size_t columns = grid.ColumnCount();
    const std::size_t rows = grid.RowCount();
    SharedStrings shared;
    for (std::size_t column = 0; column < columns; ++column)
        shared.Add(0, column, grid.ColumnCaption(column));
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column)
            shared.Add(row + 1, column, grid.CellText(row, column));
    }

    std::string stream;
    // Each LABELSST record takes 14 bytes (4 of header, 10 of data), which sizes most of the
    // reservation.
    stream.reserve(shared.cells.size() * 14 + 4096);
    PutGlobalsHead(stream);
    std::string sheet;
    Put32(sheet, 0);  // where the sheet starts: filled in below
    sheet.push_back(0);  // visible
    sheet.push_back(0);  // worksheet
    const std::string_view sheetName = "Sheet1";
    sheet.push_back(static_cast<char>(sheetName.size()));
    sheet.push_back(0);
    sheet.append(sheetName);
    // The offset field is the first 4 bytes of the BOUNDSHEET data, just after its 4-byte header.
    const std::size_t sheetOffsetAt = stream.size() + 4;
    PutRecord(stream, kBoundSheet, sheet);
    // The SST starts where the stream now ends. Its total is the number of cell entries, captions
    // included, and its distinct count is the size of the table.
    SstWriter(shared.strings.size()).Write(stream, stream.size(), static_cast<std::uint32_t>(shared.cells.size()), shared.strings);
    PutRecord(stream, kEof, {});

    // The worksheet starts right after the globals' EOF, and this position is written into the
    // BOUNDSHEET placeholder, low byte first.
    const auto sheetStart = static_cast<std::uint32_t>(stream.size());
    for (int i = 0; i < 4; ++i)
        stream[sheetOffsetAt + i] = static_cast<char>((sheetStart >> (8 * i)) & 0xFF);
    PutBof(stream, 0x0010);
    std::string dimensions;
    Put32(dimensions, 0);
    // The row and column ends are exclusive: captions plus 3 rows over 2 columns give rows 0 to 4
    // and columns 0 to 2. With no columns there are no cells, so the row end is 0.
    Put32(dimensions, columns > 0 ? static_cast<std::uint32_t>(rows + 1) : 0);
    Put16(dimensions, 0);
    Put16(dimensions, static_cast<std::uint16_t>(columns));
    Put16(dimensions, 0);
    PutRecord(stream, kDimensions, dimensions);
    std::string window;
    for (const std::uint16_t value : {0x06B6, 0, 0, 64, 0, 0, 0, 0, 0})
        Put16(window, value);
    PutRecord(stream, kWindow2, window);
    // Written directly instead of through PutRecord: 10 bytes of row, column, format kCellXf and
    // string index for each cell, in the order Add collected them.
    for (const auto& cell : shared.cells) {
        Put16(stream, kLabelSst);
        Put16(stream, 10);
        Put16(stream, cell.row);
        Put16(stream, cell.column);
        Put16(stream, kCellXf);
        Put32(stream, cell.index);
    }
    // The worksheet's own EOF ends the stream.
    PutRecord(stream, kEof, {});
    return stream;
}

namespace {

// Lets unique_ptr release GLib objects with g_object_unref when it goes out of scope.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GPointer = std::unique_ptr<T, GObjectUnref>;

void WriteCompoundFile(const std::filesystem::path& file, const std::string& workbook)
{
    GError* error = nullptr;
    // GLib reports the failure through `error`, which is freed once its message has been copied.
    GPointer<GsfOutput> sink(gsf_output_stdio_new(file.c_str(), &error));
    if (!sink) {
        const std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("Cannot write " + file.string() + ": " + message);
    }
    GPointer<GsfOutfile> compound(gsf_outfile_msole_new(sink.get()));
    // The compound file's only child is named "Workbook"; FALSE makes it a stream and not a
    // storage.
    GPointer<GsfOutput> stream(gsf_outfile_new_child(compound.get(), "Workbook", FALSE));
    // The child is written and closed only if it was created; closing then goes child, compound
    // file, sink, so each layer gets its close even after a failed write.
    const bool written = stream && gsf_output_write(stream.get(), workbook.size(),
                                                    reinterpret_cast<const guint8*>(workbook.data()));
    const bool streamClosed = stream && gsf_output_close(stream.get());
    const bool compoundClosed = gsf_output_close(GSF_OUTPUT(compound.get()));
    // The sink is closed here only if it is not closed already.
    const bool sinkClosed = gsf_output_is_closed(sink.get()) || gsf_output_close(sink.get());
    // Any failed step, or an error left on the sink, makes the whole write fail.
    if (!written || !streamClosed || !compoundClosed || !sinkClosed || gsf_output_error(sink.get()) != nullptr)
        throw std::runtime_error("Cannot write " + file.string());
}

}  // namespace

void WriteXlsFile(const GridSource& grid, const std::filesystem::path& file)
{
    // Built before ReplaceFileThroughPath is called, so an EGridExportError is thrown before any
    // file is touched.
    const std::string workbook = BuildXlsWorkbook(grid);
    engine::ReplaceFileThroughPath(file, [&](const std::filesystem::path& temporary) { WriteCompoundFile(temporary, workbook); });
}

}  // namespace orvane::atlas
