/*
 * Reads a dBASE/FoxPro table and its memo file as byte spans. Either the path constructor, which
 * maps the files, or FromBytes must call load once before any read. load parses the 32-byte header
 * and the 32-byte field descriptors, limits every field to the record, and counts the whole
 * records the bytes hold. The cursor then finds each record at header size plus record number
 * times record size. Field readers return text, integers or memo texts from fixed-size memo
 * blocks. Const memo reads update mutable counters that callers read afterwards.
 */
#include "genealogy/velquist/foxpro_database.h"

#include "engine/core/base/byte_io.h"
#include "genealogy/gen_text.h"
#include "genealogy/import_text.h"
#include "text/code_page.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace orvane::genealogy {
namespace {

constexpr std::size_t kTableHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::byte kDescriptorTerminator{0x0D};

std::string_view asText(std::span<const std::byte> bytes)
{
    // The view shares the span's bytes and copies nothing, so it is valid only while those bytes
    // are.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// When there is no zero byte, find returns npos and substr keeps the whole text.
std::string_view upToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Reads the bytes most significant first. For example, 00 00 01 02 gives 258.
std::uint32_t readBigEndian32(const std::byte* bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[i]);
    return value;
}

bool allZero(std::span<const std::byte> bytes)
{
    return std::ranges::all_of(bytes, [](std::byte b) { return b == std::byte{0}; });
}

// The leading '+' is dropped because from_chars does not accept it. Empty text, a value out of
// range or any trailing character gives nothing. For example, " +42 " gives 42 and "4x" gives
// nothing.
std::optional<std::int64_t> parseInteger(std::string_view text)
{
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<places::MappedFile> mapIfPresent(const std::optional<std::filesystem::path>& path)
{
    if (!path)
        return std::nullopt;
    return places::MappedFile(*path);
}

}  // namespace

// The exact name is tried first. Otherwise the folder is scanned, and any directory error ends the
// scan with nothing. An empty folder is scanned as ".", but the result stays relative to it.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder, std::string_view name)
{
    std::error_code error;
    const std::filesystem::path exact = folder / std::string(name);
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (EqualsIgnoringCase(entry->path().filename().string(), name) && entry->is_regular_file(error))
            return folder / entry->path().filename();
    }
    return std::nullopt;
}

// A missing table returns before load, so active_ stays false and every read is empty. The memo
// file keeps the table's stem with ".fpt" and is searched for in the table's folder.
TFoxProDatabase::TFoxProDatabase(const std::filesystem::path& fileName)
{
    std::error_code error;
    if (!std::filesystem::exists(fileName, error))
        return;
    // The spans that load keeps point into these mappings, so the mappings are held as members for
    // the cursor's life.
    tableFile_.emplace(fileName);
    fileName_ = fileName.filename().string();
    std::filesystem::path memoName = fileName.filename();
    memoName.replace_extension(".fpt");
    memoFile_ = mapIfPresent(FindFileIgnoringCase(fileName.parent_path(), memoName.string()));
    load(tableFile_->bytes(), memoFile_ ? memoFile_->bytes() : std::span<const std::byte>{});
}

TFoxProDatabase TFoxProDatabase::FromBytes(std::span<const std::byte> table, std::span<const std::byte> memo)
{
    TFoxProDatabase database;
    database.load(table, memo);
    return database;
}

void TFoxProDatabase::load(std::span<const std::byte> table, std::span<const std::byte> memo)
{
    table_ = table;
    memo_ = memo;
    active_ = true;

    engine::ByteReader header(table);
    header.skip(4);
    // The record count is at offset 4, the header size at 8 and the record size at 10.
    declaredRecordCount_ = header.read<std::uint32_t>();
    headerSize_ = header.read<std::uint16_t>();
    recordSize_ = header.read<std::uint16_t>();
    // For the header to count as intact, the table must hold at least 32 bytes and the header size
    // must lie between 32 and the table's size.
    headerIntact_ = table.size() >= kTableHeaderSize && headerSize_ >= kTableHeaderSize && headerSize_ <= table.size();

    // Descriptors up to the terminator, within the header and within the file.
    const std::size_t headerEnd = std::min<std::size_t>(headerSize_, table.size());
    // A descriptor is read only when all 32 of its bytes fit before the header's end. For example,
    // a header size of 97 gives descriptors at 32 and 64, and the loop stops at 96.
    for (std::size_t at = kTableHeaderSize; at + kDescriptorSize <= headerEnd; at += kDescriptorSize) {
        if (table[at] == kDescriptorTerminator)
            break;
        engine::ByteReader descriptor(table.subspan(at, kDescriptorSize));
        TFoxProField field;
        // A descriptor holds the name in 11 bytes, then the type byte, a 4-byte offset and a
        // 1-byte length.
        field.Name = std::string(TrimBlanks(upToZero(asText(descriptor.readBytes(11)))));
        field.Type = static_cast<char>(descriptor.read<std::uint8_t>());
        field.Offset = descriptor.read<std::uint32_t>();
        field.Length = descriptor.read<std::uint8_t>();
        fields_.push_back(std::move(field));
    }
    // When every offset is 0, which is also true for no fields, the fields are laid end to end
    // after the deletion mark. For example, lengths 10 and 4 give offsets 1 and 11.
    if (std::all_of(fields_.begin(), fields_.end(), [](const TFoxProField& field) { return field.Offset == 0; })) {
        std::uint32_t offset = 1;  // after the deletion mark
        for (TFoxProField& field : fields_) {
            field.Offset = offset;
            offset += field.Length;
        }
    }
    // This keeps every field inside the record. For example, with a record size of 20, offset 15
    // and length 10 become offset 15 and length 5, while offset 25 becomes 20 with length 0.
    for (TFoxProField& field : fields_) {
        field.Offset = std::min<std::uint32_t>(field.Offset, recordSize_);
        field.Length = std::min<std::uint32_t>(field.Length, recordSize_ - field.Offset);
    }

    // Only whole records count, and any leftover bytes are dropped. For example, 1001 bytes with a
    // 200-byte header and 50-byte records give 16 records.
    const std::size_t recordBytes = headerIntact_ ? table.size() - headerSize_ : 0;
    const std::size_t recordsHeld = recordSize_ == 0 ? 0 : recordBytes / recordSize_;
    // A count damaged to a smaller value hides records the file holds; they are read all the
    // same (the table's end-of-file mark after the records is no record).
    recordCount_ = static_cast<std::uint32_t>(std::min<std::size_t>(recordsHeld, UINT32_MAX));

    // The block size is read from bytes 6 and 7, most significant first. A memo file under 8 bytes
    // leaves it 0, so every memo asked for counts as unread.
    if (memo.size() >= 8) {
        memoBlockSize_ = static_cast<std::uint16_t>((std::to_integer<unsigned>(memo[6]) << 8) |
                                                    std::to_integer<unsigned>(memo[7]));
        // A header of zeros gives no block size: its memos are lost with it.
        memoHeaderZeroed_ = allZero(memo.first(8));
    }
}

bool TFoxProDatabase::IsDeleted() const
{
    if (!active_ || Eof())
        return false;
    // Eof guards the index. recordCount_ counts only records the bytes hold, so any record number
    // below it lies inside table_.
    return table_[std::size_t{headerSize_} + std::size_t{recNo_} * recordSize_] == std::byte{'*'};
}

bool TFoxProDatabase::IsZeroed() const
{
    if (!active_ || Eof())
        return false;
    return allZero(table_.subspan(std::size_t{headerSize_} + std::size_t{recNo_} * recordSize_, recordSize_));
}

// The search is linear, and on duplicate names the first match wins.
int TFoxProDatabase::FieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (EqualsIgnoringCase(fields_[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

std::optional<std::string_view> TFoxProDatabase::fieldBytes(int index) const
{
    if (!active_ || Eof() || index < 0 || static_cast<std::size_t>(index) >= fields_.size())
        return std::nullopt;
    const TFoxProField& field = fields_[static_cast<std::size_t>(index)];
    // The clamping in load keeps this subspan inside the current record.
    const std::size_t start = std::size_t{headerSize_} + std::size_t{recNo_} * recordSize_ + field.Offset;
    return asText(table_.subspan(start, field.Length));
}

bool TFoxProDatabase::IsZeroedField(int index) const
{
    const auto bytes = fieldBytes(index);
    // A field of length 0 is not counted as zeroed.
    return bytes && !bytes->empty() && bytes->find_first_not_of('\0') == std::string_view::npos;
}

std::size_t TFoxProDatabase::ZeroedFields() const
{
    std::size_t zeroed = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        zeroed += IsZeroedField(static_cast<int>(i)) ? 1 : 0;
    return zeroed;
}

std::string TFoxProDatabase::GetFieldString(int index) const
{
    const auto bytes = fieldBytes(index);
    if (!bytes)
        return {};
    // The text is cut at the first zero byte before conversion and trimmed after it.
    return std::string(TrimBlanks(text::windows1252ToUtf8(upToZero(*bytes))));
}

std::int32_t TFoxProDatabase::GetFieldInteger(int index) const
{
    const auto value = parseInteger(GetFieldString(index));
    // A value outside the 32-bit range reads as 0, the same as text that is no number.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(*value);
}

std::string TFoxProDatabase::GetFieldMemo(int index) const
{
    // Blank text gives no number and returns without touching the counters. A block of "0" reaches
    // ReadMemo, which returns before counting.
    const auto block = parseInteger(GetFieldString(index));
    return block ? ReadMemo(*block) : std::string();
}

std::string TFoxProDatabase::ReadMemo(std::int64_t block) const
{
    if (block <= 0)
        return {};
    // The checks run in a fixed order. A zeroed memo header comes first, then a block beyond the
    // file, then a memo of zeros, then a length past the end. Each memo falls into at most one
    // counter.
    ++memosAskedFor_;
    if (memoHeaderZeroed_) {
        ++zeroedMemos_;
        return {};
    }
    // The block's first 8 bytes hold the type and then the length. For example, block 3 with a
    // block size of 64 starts at byte 192, and its length is read from bytes 196 to 199.
    const auto start = static_cast<std::uint64_t>(block) * memoBlockSize_;
    if (memoBlockSize_ == 0 || start > memo_.size() || memo_.size() - start < 8) {
        ++unreadMemos_;
        return {};
    }
    const std::uint32_t length = readBigEndian32(memo_.data() + start + 4);
    // A memo's type and length, or its text, of nothing but zeros: no memo a program writes.
    if (allZero(memo_.subspan(start, 8)) ||
        (length > 0 && length <= memo_.size() - start - 8 && allZero(memo_.subspan(start + 8, length)))) {
        ++zeroedMemos_;
        return {};
    }
    if (length > memo_.size() - start - 8) {
        ++unreadMemos_;
        return {};
    }
    const std::string_view stored = upToZero(asText(memo_.subspan(start + 8, length)));

    std::string bytes;
    bytes.reserve(stored.size());
    // Only a pair of 0x1A bytes is removed; a single one stays. For example, "A", 0x1A, 0x1A, "B"
    // gives "AB", and three 0x1A bytes leave one.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\x1A' && i + 1 < stored.size() && stored[i + 1] == '\x1A') {
            ++i;
            continue;
        }
        bytes += stored[i] == '\x8D' ? '\r' : stored[i];
    }
    return text::windows1252ToUtf8(bytes);
}

}  // namespace orvane::genealogy
