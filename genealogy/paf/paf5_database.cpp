/*
 * Reads records straight out of the file's bytes, which are kept as a view and never copied. The
 * constructor checks the size and fills groups_ from each group's page map; nothing changes
 * groups_ after that. RecordAddress and LocatableRecords combine two sources: the page-count table
 * numbers the records group by group, and groups_ says which pages actually hold them. The read
 * methods turn an address or a text position into a view of the file, checking the bounds before
 * every view is taken.
 */
#include "genealogy/paf/paf5_database.h"

#include <algorithm>

#include "engine/core/base/byte_io.h"
#include "genealogy/import_text.h"
#include "text/code_page.h"

namespace orvane::genealogy {

using engine::readLittleEndian;

namespace {

// Zeros for records that cannot be located; as long as the longest record.
constexpr std::array<std::byte, paf::kIndividual.size> kZeros{};

// When the bytes hold no zero, find returns npos and substr keeps the whole span, so a text that
// fills its record is read to the record's end.
std::string_view textUpToZero(std::span<const std::byte> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.substr(0, text.find('\0'));
}

}  // namespace

TPaf5Database::TPaf5Database(std::span<const std::byte> file) : file_(file)
{
    // After this check, every header count and every page-count table entry can be read without
    // its own bounds check. Header fields end before offset 4096, and the last table entry read
    // (group 30, type 32) is at 4096 + 1920 + 62 = 6078.
    if (file_.size() < paf::kPageCountTableAt + paf::kPageCountTableSize)
        throw EPaf5Error(kNotAPaf5Database);
    // GroupCount is already at least 0, and capping it at kMaxGroups keeps every group index
    // inside groups_.
    const int groups = std::min(GroupCount(), paf::kMaxGroups);
    for (int group = 0; group < groups; ++group)
        loadGroup(group);
}

std::int32_t TPaf5Database::headerCount(std::size_t at) const
{
    // A negative count in the file reads as 0, so no count can drive a loop backwards or become a
    // huge size_t.
    return std::max(readLittleEndian<std::int32_t>(file_.data() + at), 0);
}

std::int32_t TPaf5Database::GroupCount() const
{
    return headerCount(paf::kGroupCountAt);
}

std::int32_t TPaf5Database::pageCount(int group, int type) const
{
    // Entries are 16-bit and types start at 1. For example, group 2, type 2 is at 4096 + 128 + 2 =
    // 4226.
    const std::size_t at = paf::kPageCountTableAt + static_cast<std::size_t>(group) * paf::kPageCountGroupStride +
                           static_cast<std::size_t>(type - 1) * 2;
    return std::max<std::int32_t>(readLittleEndian<std::int16_t>(file_.data() + at), 0);
}

void TPaf5Database::loadGroup(int group)
{
    // The arithmetic is 64-bit because group 30 starts near 2 GB. Group 1's map, for example, is
    // at 67,108,864 + 12,288 = 67,121,152.
    const std::uint64_t mapAt = static_cast<std::uint64_t>(group) * paf::kGroupSize + paf::kFirstGroupAt;
    // A group whose map lies past the end stays unloaded, and its records then locate to 0.
    if (mapAt + paf::kPageSize > file_.size())
        return;
    const auto map = file_.subspan(mapAt, paf::kPageSize);
    if (std::to_integer<std::uint8_t>(map[0]) != paf::kGroupMapMarker)
        return;
    Group& loaded = groups_[static_cast<std::size_t>(group)];
    loaded.loaded = true;
    // Page 0 is the map itself. Scanning upwards leaves each type's page list in ascending order,
    // and type bytes outside 1..32 are ignored, so every index stays inside pages (33 entries).
    for (int page = 1; page < paf::kPagesPerGroup; ++page) {
        const int type = std::to_integer<int>(map[static_cast<std::size_t>(page)]);
        if (type >= 1 && type <= paf::kRecordTypes)
            loaded.pages[static_cast<std::size_t>(type)].push_back(static_cast<std::uint16_t>(page));
    }
}

int TPaf5Database::LoadedGroupCount() const
{
    return static_cast<int>(std::ranges::count_if(groups_, [](const Group& group) { return group.loaded; }));
}

int TPaf5Database::GroupsPastTheEnd() const
{
    int past = 0;
    // This uses the same test as loadGroup's first return, so it counts the groups that were
    // skipped for lying past the end.
    for (int group = 0; group < std::min(GroupCount(), paf::kMaxGroups); ++group)
        if (static_cast<std::uint64_t>(group) * paf::kGroupSize + paf::kFirstGroupAt + paf::kPageSize > file_.size())
            ++past;
    return past;
}

std::uint64_t TPaf5Database::RecordAddress(std::int64_t recordNo, const paf::RecordLayout& layout) const
{
    if (recordNo < 1)
        return 0;
    // The group: the count table says how many pages of the type each group holds.
    std::int64_t before = 0;
    int group = 0;
    // The loop accumulates perPage times the page count, group by group, until the running total
    // reaches recordNo. Example for individuals (37 per page): if group 0 counts 2 pages, its 74
    // records fall short of record 80, so before becomes 74 and the search moves to group 1.
    // Record 80 is then within = 5 there, on page index 0 in slot 5.
    while (before + std::int64_t{layout.perPage} * pageCount(group, layout.type) < recordNo) {
        before += std::int64_t{layout.perPage} * pageCount(group, layout.type);
        if (++group >= paf::kMaxGroups)
            return 0;
    }
    const Group& found = groups_[static_cast<std::size_t>(group)];
    const auto& pages = found.pages[static_cast<std::size_t>(layout.type)];
    const std::int64_t within = recordNo - before - 1;
    const auto pageIndex = static_cast<std::size_t>(within / layout.perPage);
    // The count table can give a group more pages than its map does. Those extra records, like
    // every record in an unloaded group, cannot be located.
    if (!found.loaded || pageIndex >= pages.size())
        return 0;
    const std::uint64_t slot = static_cast<std::uint64_t>(within % layout.perPage);
    return static_cast<std::uint64_t>(group) * paf::kGroupSize + paf::kFirstGroupAt +
           std::uint64_t{pages[pageIndex]} * paf::kPageSize + layout.size * slot;
}

std::vector<TPafRecordRange> TPaf5Database::LocatableRecords(const paf::RecordLayout& layout) const
{
    std::vector<TPafRecordRange> ranges;
    std::int64_t before = 0;
    // All 31 groups are walked, not just GroupCount of them. This keeps the numbering the same as
    // RecordAddress, which also runs up to kMaxGroups.
    for (int group = 0; group < paf::kMaxGroups; ++group) {
        const std::int64_t counted = pageCount(group, layout.type);
        const Group& at = groups_[static_cast<std::size_t>(group)];
        const auto mapped = static_cast<std::int64_t>(at.pages[static_cast<std::size_t>(layout.type)].size());
        // The range is cut at the smaller of the two page counts, which is exactly the limit at
        // which RecordAddress stops returning 0.
        if (at.loaded && std::min(counted, mapped) > 0)
            ranges.push_back({before + 1, before + layout.perPage * std::min(counted, mapped)});
        // before grows by the count table's figure even for unloaded groups or short maps, so the
        // numbers in later groups match RecordAddress.
        before += layout.perPage * counted;
    }
    return ranges;
}

std::span<const std::byte> TPaf5Database::ReadRecord(std::int64_t recordNo, const paf::RecordLayout& layout) const
{
    const std::uint64_t address = RecordAddress(recordNo, layout);
    // kZeros is as long as the individual record (221 bytes), the longest of the layouts, so
    // first(layout.size) fits every layout.
    if (address == 0)
        return std::span<const std::byte>(kZeros).first(layout.size);
    // The check is written so that address + size is never computed, because that sum could
    // overflow.
    if (address > file_.size() || layout.size > file_.size() - address)
        throw EPaf5Error("The PAF file ends before record " + std::to_string(recordNo) + " of type " +
                         std::to_string(layout.type) + " at position " + std::to_string(address) + ".");
    return file_.subspan(address, layout.size);
}

std::span<const std::byte> TPaf5Database::textRecord(std::int64_t position, std::size_t size) const
{
    const auto at = static_cast<std::uint64_t>(position);
    // A negative position wraps to a huge value and fails the first test, so it throws.
    if (at > file_.size() || size > file_.size() - at)
        throw EPaf5Error("The text record at position " + std::to_string(position) +
                         " lies beyond the end of the PAF file.");
    return file_.subspan(at, size);
}

std::string TPaf5Database::ReadShortText(std::int64_t position) const
{
    if (position < 1)
        return {};
    const auto record = textRecord(position, paf::kShortTextSize);
    // The text begins 13 bytes into the record and is converted from windows-1252 to UTF-8.
    return text::windows1252ToUtf8(textUpToZero(record.subspan(paf::kShortTextAt)));
}

bool TPaf5Database::IsZeroedText(std::int64_t position, bool isLong) const
{
    const std::size_t size = isLong ? paf::kLongTextSize : paf::kShortTextSize;
    if (!std::ranges::all_of(textRecord(position, size), [](std::byte b) { return b == std::byte{0}; }))
        return false;
    auto begin = static_cast<std::size_t>(position);
    std::size_t end = begin + size;
    // The zero run is widened backwards and then forwards, and both loops stop once it reaches a
    // page's length. Example: a zeroed 269-byte short text counts as damaged only if 7923 more
    // zero bytes lie next to it.
    while (begin > 0 && end - begin < paf::kPageSize && file_[begin - 1] == std::byte{0})
        --begin;
    while (end < file_.size() && end - begin < paf::kPageSize && file_[end] == std::byte{0})
        ++end;
    return end - begin >= paf::kPageSize;
}

std::string TPaf5Database::ReadLongText(std::int64_t position) const
{
    if (position < 1)
        return {};
    // Malformed bytes become U+FFFD, so the database only ever holds well-formed UTF-8.
    return CheckedUtf8(textUpToZero(textRecord(position, paf::kLongTextSize).subspan(paf::kLongTextAt)));
}

}  // namespace orvane::genealogy
