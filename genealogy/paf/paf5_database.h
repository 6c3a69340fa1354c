#pragma once

// Reads the records of a PAF 5 database file directly from its bytes: fixed records addressed
// by type and record number through the file's page tables, and text records at absolute
// positions. Layout in paf_format.h. It reads only what the PAF reader needs and never writes.
//
// Every count in the file is bounded before it drives anything: negative page counts count 0,
// at most 31 groups are used and only those whose map lies in the file and begins with 11, and
// a page is looked up only among the pages that the group's map gives that type. A record
// that cannot be located reads as zeros; a record or text that would be read past the end of
// the bytes throws EPaf5Error naming the position.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "genealogy/paf/paf_format.h"

namespace orvane::genealogy {

class EPaf5Error : public std::runtime_error {
public:
    explicit EPaf5Error(const std::string& message) : std::runtime_error(message) {}
};

// What the importer says of a file that holds no PAF 5 database.
inline constexpr const char* kNotAPaf5Database = "This does not appear to be a valid PAF 5 database.";

// Record numbers First..Last (from 1) of one type, which one group's pages hold.
struct TPafRecordRange {
    std::int64_t First = 0;
    std::int64_t Last = 0;
};

class TPaf5Database {
public:
    // Reads the header, the page-count table and the page maps of the groups. The bytes are
    // not copied: they must outlive this object. Throws EPaf5Error with kNotAPaf5Database when
    // the bytes are too short to hold the header and the page-count table.
    explicit TPaf5Database(std::span<const std::byte> file);

    // Header values; counts below 0 read as 0.
    std::int32_t GroupCount() const;
    std::int32_t IndividualCount() const { return headerCount(paf::kIndividualCountAt); }
    std::int32_t FamilyCount() const { return headerCount(paf::kFamilyCountAt); }
    std::int32_t ChildCount() const { return headerCount(paf::kChildCountAt); }
    std::int32_t EventTypeCount() const { return headerCount(paf::kEventTypeCountAt); }
    std::int32_t EventCount() const { return headerCount(paf::kEventCountAt); }

    // The groups whose page map was loaded (its first byte is 11).
    int LoadedGroupCount() const;
    // The groups the header counts whose page map lies past the end of the bytes (a file cut
    // short).
    int GroupsPastTheEnd() const;
    std::uint64_t FileSize() const { return file_.size(); }

    // The file position of record `recordNo` (from 1) of a type, or 0 when it cannot be
    // located: beyond the pages the count table gives the type, in a group whose map was not
    // loaded, or beyond the pages of the type in the group's map.
    std::uint64_t RecordAddress(std::int64_t recordNo, const paf::RecordLayout& layout) const;

    // The record numbers of a type that can be located, in ascending ranges; every other
    // record reads as zeros. Bounded by the pages of the loaded maps.
    std::vector<TPafRecordRange> LocatableRecords(const paf::RecordLayout& layout) const;

    // One fixed record of layout.size bytes: a view of the file, or of zeros when the record
    // cannot be located. Throws EPaf5Error when the record runs past the end of the file.
    std::span<const std::byte> ReadRecord(std::int64_t recordNo, const paf::RecordLayout& layout) const;
    std::span<const std::byte> ReadIndividual(std::int64_t recordNo) const { return ReadRecord(recordNo, paf::kIndividual); }
    std::span<const std::byte> ReadFamily(std::int64_t recordNo) const { return ReadRecord(recordNo, paf::kFamily); }
    std::span<const std::byte> ReadChild(std::int64_t recordNo) const { return ReadRecord(recordNo, paf::kChildLink); }
    std::span<const std::byte> ReadEvent(std::int64_t recordNo) const { return ReadRecord(recordNo, paf::kEvent); }
    std::span<const std::byte> ReadEventType(std::int64_t recordNo) const { return ReadRecord(recordNo, paf::kEventType); }

    // The text of a short text record (windows-1252, returned as UTF-8) or a long text record
    // (UTF-8, malformed bytes read as U+FFFD); empty for a position below 1. Throws EPaf5Error
    // when the record does not lie inside the file.
    std::string ReadShortText(std::int64_t position) const;
    std::string ReadLongText(std::int64_t position) const;
    // Whether the short or long text record at a position (above 0) lay in a damaged region: it
    // holds nothing but zeros, and so do the bytes around it for a page's length at least. (An
    // empty text may be written as zeros, but the texts around it are not.) Throws EPaf5Error like
    // the reads when the record does not lie inside the file.
    bool IsZeroedText(std::int64_t position, bool isLong) const;

private:
    struct Group {
        bool loaded = false;
        // For each record type, the pages of that type in ascending order.
        std::array<std::vector<std::uint16_t>, paf::kRecordTypes + 1> pages;
    };

    std::int32_t headerCount(std::size_t at) const;
    std::int32_t pageCount(int group, int type) const;
    void loadGroup(int group);
    std::span<const std::byte> textRecord(std::int64_t position, std::size_t size) const;

    std::span<const std::byte> file_;
    std::array<Group, paf::kMaxGroups> groups_;
};

}  // namespace orvane::genealogy
