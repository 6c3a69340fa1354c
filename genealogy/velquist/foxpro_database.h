#pragma once

// A read-only cursor over one dBASE/FoxPro table (".dbf") and its FoxPro memo file (".fpt"),
// as the version 3 family files keep their records. Only what those files need is read: the
// header, the field descriptors, records by number, fields by name and memo texts.
//
// Invariants, whatever the bytes hold:
// - every field lies inside the record and every record inside the table's bytes, so a read
//   never leaves the input: the records read are those the bytes hold, descriptors
//   stop at the 0x0D terminator (a Visual FoxPro backlink follows it) and at the header's end;
// - a memo block outside the memo file, a block size of 0 or a length past the end reads as an
//   empty memo;
// - nothing throws after construction: a missing or damaged part reads as empty.
//
// Zeros are told apart from values: dBASE pads every field with blanks, marks every record with a
// blank or "*" and gives every memo a type and a length, so a record, a field or a memo of
// nothing but zeros lies in a damaged region (a bad sector, a download padded with zeros).
//
// Texts are windows-1252 on disk and UTF-8 here.

#include "places/mapped_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

struct TFoxProField {
    std::string Name;           // trimmed of zero bytes and blanks
    char Type = 0;              // "C" text, "N" number, "M" memo, ...; not used by the reader
    std::uint32_t Offset = 0;   // within the record; the deletion mark is byte 0
    std::uint32_t Length = 0;   // cut so that the field ends inside the record
};

class TFoxProDatabase {
public:
    // Opens the table and, when one exists beside it, the memo file of the same name with the
    // extension ".fpt" (found without regard to case). A missing table gives an inactive cursor;
    // a table that exists but cannot be read throws std::system_error.
    explicit TFoxProDatabase(const std::filesystem::path& fileName);

    // A cursor over bytes held by the caller, which must outlive it (tests and fuzzing). An
    // empty memo stands for a table without memo file.
    static TFoxProDatabase FromBytes(std::span<const std::byte> table, std::span<const std::byte> memo);

    bool GetActive() const { return active_; }
    // The table's file name without its folder; empty for a table read from bytes.
    const std::string& FileName() const { return fileName_; }

    // --- Header -------------------------------------------------------------------------------
    // Whether the file holds the whole header: its 32 bytes and the field descriptors up to the
    // header size it gives. A table without one reads no records.
    bool HeaderIntact() const { return headerIntact_; }
    // The record count the header gives. The records read are those the file holds: fewer when
    // it is cut short, more when the count was damaged to a smaller value (whole records past it
    // are read too).
    std::uint32_t DeclaredRecordCount() const { return declaredRecordCount_; }
    std::uint32_t RecordCount() const { return recordCount_; }
    std::uint16_t HeaderSize() const { return headerSize_; }
    std::uint16_t RecordSize() const { return recordSize_; }
    const std::vector<TFoxProField>& Fields() const { return fields_; }
    std::uint16_t MemoBlockSize() const { return memoBlockSize_; }
    // Whether a memo file was found beside the table (for bytes: whether memo bytes were given).
    bool HasMemoFile() const { return !memo_.empty(); }
    // The memos asked for so far (a block above 0) that the memo file does not hold whole: every
    // one when the memo file is missing, those past its end when it is cut short.
    std::size_t UnreadMemos() const { return unreadMemos_; }
    // The memos asked for so far (a block above 0), and those of them that hold nothing but
    // zeros (their type, length or text), which read as empty.
    std::size_t MemosAskedFor() const { return memosAskedFor_; }
    std::size_t ZeroedMemos() const { return zeroedMemos_; }

    // --- Cursor -------------------------------------------------------------------------------
    std::uint32_t RecNo() const { return recNo_; }
    bool Eof() const { return recNo_ >= recordCount_; }
    void Next()
    {
        if (!Eof())
            ++recNo_;
    }
    void SetRecNo(std::uint32_t recNo) { recNo_ = recNo; }
    // False past the last record and when inactive; otherwise whether the record begins with "*".
    bool IsDeleted() const;
    // False past the last record and when inactive; otherwise whether the record holds nothing
    // but zeros.
    bool IsZeroed() const;

    // --- Fields of the current record -----------------------------------------------------------
    // The first field of this name ignoring ASCII case, or -1.
    int FieldIndex(std::string_view name) const;
    // Whether the field of the current record holds nothing but zeros (false for a field index
    // outside the fields, past the last record and when inactive).
    bool IsZeroedField(int index) const;
    // The fields of the current record that hold nothing but zeros.
    std::size_t ZeroedFields() const;
    // The field's text up to its first zero byte, trimmed; empty for a field index outside the
    // fields, past the last record and when inactive.
    std::string GetFieldString(int index) const;
    // The field's text as a decimal integer; 0 when it is not one.
    std::int32_t GetFieldInteger(int index) const;
    // The memo whose block number the field's text gives; empty when the text is not a number.
    std::string GetFieldMemo(int index) const;
    // The memo text at a block: its bytes up to the first zero byte, each pair of end-of-file
    // marks (26, 26) removed and each byte 141 made a carriage return. Empty for a block of 0 or
    // below, for a block that the memo file does not hold whole, which UnreadMemos counts, and for
    // a memo of zeros, which ZeroedMemos counts.
    std::string ReadMemo(std::int64_t block) const;

private:
    TFoxProDatabase() = default;
    void load(std::span<const std::byte> table, std::span<const std::byte> memo);
    // The raw bytes of a field of the current record, or nothing.
    std::optional<std::string_view> fieldBytes(int index) const;

    std::optional<places::MappedFile> tableFile_;
    std::optional<places::MappedFile> memoFile_;
    std::span<const std::byte> table_;
    std::span<const std::byte> memo_;
    bool active_ = false;
    std::string fileName_;
    bool headerIntact_ = false;
    std::uint32_t declaredRecordCount_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint16_t headerSize_ = 0;
    std::uint16_t recordSize_ = 0;
    std::vector<TFoxProField> fields_;
    std::uint16_t memoBlockSize_ = 0;
    std::uint32_t recNo_ = 0;
    bool memoHeaderZeroed_ = false;
    mutable std::size_t unreadMemos_ = 0;
    mutable std::size_t memosAskedFor_ = 0;
    mutable std::size_t zeroedMemos_ = 0;
};

// The file in `folder` whose name equals `name` ignoring ASCII case (the exact name first), or
// nothing. Tables written on Windows come in any case: FAMILY_P.DBF for family.vqt.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace orvane::genealogy
