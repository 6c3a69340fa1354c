/*
 * Parses a compound file held in a caller's byte span and reads its streams by path. The span does
 * not own the bytes, so they must outlive the object. The constructor must run its steps in a
 * fixed order: header, FAT (found through the header and the DIFAT chain), directory, then mini
 * FAT and the sectors of the mini stream. Each step uses what the earlier ones read. Streams are
 * then listed by walking each storage's entry tree, or found by path. Streams under 4096 bytes are
 * read in 64-byte mini sectors through the mini FAT, larger ones in whole sectors through the FAT.
 * Structural damage throws ECompoundFileError, while a stream that comes up short is returned with
 * a shortfall message.
 */
#include "genealogy/cfb/compound_file.h"

#include <algorithm>
#include <array>

#include "engine/core/base/byte_io.h"
#include "text/utf16.h"

namespace orvane::genealogy {

using engine::readLittleEndian;

namespace {

// hasSignature compares the first eight bytes against these before anything else is read.
constexpr std::array<std::uint8_t, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

constexpr std::size_t kHeaderSize = 512;
// So a 512-byte sector holds 4 entries and a 4096-byte sector holds 32.
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
// Streams below this size live in the mini stream. The header repeats it, but the format
// allows no other value, so a damaged header cannot move it.
constexpr std::uint64_t kMiniStreamCutoff = 4096;
// These are read from offset 76, and 76 + 109 * 4 = 512, so they fill the header exactly.
constexpr std::size_t kHeaderDifatEntries = 109;

// Header fields.
constexpr std::size_t kMajorVersionAt = 26;
constexpr std::size_t kSectorShiftAt = 30;
constexpr std::size_t kMiniSectorShiftAt = 32;
constexpr std::size_t kFatSectorCountAt = 44;
constexpr std::size_t kFirstDirectorySectorAt = 48;
constexpr std::size_t kFirstMiniFatSectorAt = 60;
constexpr std::size_t kMiniFatSectorCountAt = 64;
constexpr std::size_t kFirstDifatSectorAt = 68;
constexpr std::size_t kDifatSectorCountAt = 72;
constexpr std::size_t kHeaderDifatAt = 76;

// Directory entry fields.
constexpr std::size_t kNameLengthAt = 64;
constexpr std::size_t kTypeAt = 66;
constexpr std::size_t kLeftAt = 68;
constexpr std::size_t kRightAt = 72;
constexpr std::size_t kChildAt = 76;
constexpr std::size_t kStartAt = 116;
constexpr std::size_t kSizeAt = 120;
constexpr std::size_t kLongestName = 32;  // UTF-16 units, the terminating zero included

// Sector numbers from this one on are markers: ends of chains, free sectors, table sectors.
constexpr std::uint32_t kFirstMarker = 0xFFFFFFFA;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// Also marks an empty left, right or child link, and fills FAT entries that lie past the end of
// the file.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

constexpr std::uint8_t kStorage = 1;
constexpr std::uint8_t kStream = 2;
constexpr std::uint8_t kRoot = 5;

// Never returns, so callers can use it as the last step of a branch.
[[noreturn]] void damaged(const std::string& what)
{
    throw ECompoundFileError("Damaged compound file: " + what);
}

// Reads a little-endian 32-bit value without checking bounds, so the caller must ensure that at +
// 4 <= bytes.size().
std::uint32_t word(std::span<const std::byte> bytes, std::size_t at)
{
    return readLittleEndian<std::uint32_t>(bytes.data() + at);
}

// The units of a name, folded so that names compare without regard to case: ASCII and the
// Latin-1 letters, never by the process locale.
char16_t foldCase(char16_t unit)
{
    // For example, 'a' (0x61) becomes 'A' (0x41).
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 0x20);
    // 0xE0..0xFE map to 0xC0..0xDE, except 0xF7, which is the division sign and not a letter.
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    // With a predicate, ranges::equal still requires both names to have the same length.
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

// Sectors a stream of `size` bytes needs, without overflow for any size a header can state.
std::uint64_t sectorsFor(std::uint64_t size, std::size_t sectorSize)
{
    // For example, 5000 bytes in 512-byte sectors gives 9 + 1 = 10. Rounding up this way cannot
    // overflow, whereas adding sectorSize - 1 to a size near 2^64 could.
    return size / sectorSize + (size % sectorSize != 0 ? 1 : 0);
}

}  // namespace

bool CompoundFile::hasSignature(std::span<const std::byte> bytes)
{
    return bytes.size() >= kSignature.size() &&
           std::ranges::equal(bytes.first(kSignature.size()), kSignature,
                              [](std::byte b, std::uint8_t s) { return std::to_integer<std::uint8_t>(b) == s; });
}

// readFat needs the sector count from the header, the directory chain runs through the FAT, and
// the mini stream starts at the root entry, so this order cannot change.
CompoundFile::CompoundFile(std::span<const std::byte> bytes) : bytes_(bytes)
{
    readHeader();
    readFat();
    readDirectory();
    readMiniFat();
}

void CompoundFile::readHeader()
{
    // The signature is checked first, so input that is not a compound file gets its own message
    // rather than "damaged".
    if (!hasSignature(bytes_))
        throw ECompoundFileError("Not a compound file: the signature is missing");
    if (bytes_.size() < kHeaderSize)
        damaged("the header is cut short");
    majorVersion_ = readLittleEndian<std::uint16_t>(bytes_.data() + kMajorVersionAt);
    const auto sectorShift = readLittleEndian<std::uint16_t>(bytes_.data() + kSectorShiftAt);
    if (sectorShift != 9 && sectorShift != 12)
        damaged("sectors of 2^" + std::to_string(sectorShift) + " bytes are not supported");
    if (readLittleEndian<std::uint16_t>(bytes_.data() + kMiniSectorShiftAt) != 6)
        damaged("mini sectors must be 64 bytes");
    sectorSize_ = std::size_t{1} << sectorShift;
    // Counts the sectors after the header's slot, and a trailing partial sector counts as one: a
    // 1600-byte file with 512-byte sectors has 1088 bytes left, which gives 3 sectors.
    sectorCount_ = bytes_.size() > sectorSize_ ? sectorsFor(bytes_.size() - sectorSize_, sectorSize_) : 0;
    // The counts and starts are kept as the header states them; each later use caps them by
    // sectorCount_.
    fatSectorCount_ = word(bytes_, kFatSectorCountAt);
    firstDirectorySector_ = word(bytes_, kFirstDirectorySectorAt);
    firstMiniFatSector_ = word(bytes_, kFirstMiniFatSectorAt);
    miniFatSectorCount_ = word(bytes_, kMiniFatSectorCountAt);
    firstDifatSector_ = word(bytes_, kFirstDifatSectorAt);
    difatSectorCount_ = word(bytes_, kDifatSectorCountAt);
}

std::span<const std::byte> CompoundFile::sector(std::uint32_t number) const
{
    // Sector n starts at (n + 1) * sectorSize because the header takes the first slot. 64-bit
    // arithmetic keeps 0xFFFFFFF9 * 4096 exact. A number past the end gives an empty span, and the
    // last sector may come back shorter than sectorSize_.
    const std::uint64_t offset = (std::uint64_t{number} + 1) * sectorSize_;
    if (offset >= bytes_.size())
        return {};
    return bytes_.subspan(offset, std::min<std::uint64_t>(sectorSize_, bytes_.size() - offset));
}

void CompoundFile::readFat()
{
    // The FAT's sectors: the first 109 named in the header, the rest in the DIFAT chain, whose
    // sectors each end in the number of the next. No file holds more FAT sectors than sectors.
    const std::size_t wanted = std::min<std::size_t>(fatSectorCount_, sectorCount_);
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(wanted);
    // A marker ends the list in the header, but inside DIFAT sectors markers are only skipped.
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < wanted; ++i) {
        const std::uint32_t number = word(bytes_, kHeaderDifatAt + 4 * i);
        if (number >= kFirstMarker)
            break;
        fatSectors.push_back(number);
    }
    // The last word of each DIFAT sector links to the next one, so a 512-byte sector holds 127 FAT
    // sector numbers.
    const std::size_t perDifatSector = sectorSize_ / 4 - 1;
    // Indexed only after the bounds check below, so a repeated DIFAT sector is caught as a loop
    // and not walked forever.
    std::vector<bool> seen(sectorCount_);
    for (std::uint32_t difat = firstDifatSector_; difat < kFirstMarker && fatSectors.size() < wanted;) {
        if (difat >= sectorCount_)
            damaged("DIFAT sector " + std::to_string(difat) + " lies outside the file");
        if (seen[difat])
            damaged("the DIFAT chain loops at sector " + std::to_string(difat));
        seen[difat] = true;
        const auto entries = sector(difat);
        // A short DIFAT sector is refused because the link word at its end must be readable.
        if (entries.size() < sectorSize_)
            damaged("DIFAT sector " + std::to_string(difat) + " is cut short");
        for (std::size_t i = 0; i < perDifatSector && fatSectors.size() < wanted; ++i) {
            const std::uint32_t number = word(entries, 4 * i);
            if (number < kFirstMarker)
                fatSectors.push_back(number);
        }
        difat = word(entries, 4 * perDifatSector);
    }

    // Each FAT sector adds sectorSize_ / 4 entries, so entry k of the j-th FAT sector is fat_[j *
    // 128 + k] when sectors are 512 bytes.
    fat_.reserve(fatSectors.size() * (sectorSize_ / 4));
    for (const std::uint32_t number : fatSectors) {
        if (number >= sectorCount_)
            damaged("FAT sector " + std::to_string(number) + " lies outside the file");
        const auto entries = sector(number);
        for (std::size_t at = 0; at + 4 <= sectorSize_; at += 4)
            fat_.push_back(at + 4 <= entries.size() ? word(entries, at) : kNoEntry);
    }
}

// Follows `table` from `start`. The walk stops at a marker, after `limit` sectors, at a sector the
// table does not cover, or, with Outside::Ends, at a number past sectorCount. It throws on a loop,
// and with Outside::Fails on an outside number. If `end` is given, it receives the reason the walk
// stopped.
std::vector<std::uint32_t> CompoundFile::chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                               std::size_t limit, std::size_t sectorCount, const char* what,
                                               Outside outside, ChainEnd* end) const
{
    std::vector<std::uint32_t> sectors;
    std::vector<bool> seen(sectorCount);
    ChainEnd ended = ChainEnd::Limit;
    for (std::uint32_t number = start; sectors.size() < limit;) {
        if (number >= kFirstMarker) {
            ended = number == kEndOfChain ? ChainEnd::EndMark : ChainEnd::OtherMark;
            break;
        }
        if (number >= sectorCount) {
            if (outside == Outside::Ends) {
                ended = ChainEnd::Outside;
                break;
            }
            damaged(std::string(what) + " names sector " + std::to_string(number) + " outside the file");
        }
        if (seen[number])
            damaged(std::string(what) + " loops at sector " + std::to_string(number));
        seen[number] = true;
        sectors.push_back(number);
        // Once the limit is reached, the end stays Limit, so a chain that supplied every sector it
        // needed is not reported as uncovered.
        if (number >= table.size() && sectors.size() < limit) {
            // A sector the table does not cover ends the chain: nothing says where it goes on.
            ended = ChainEnd::Uncovered;
            break;
        }
        number = number < table.size() ? table[number] : kEndOfChain;
    }
    if (end != nullptr)
        *end = ended;
    return sectors;
}

// Limit means the chain gave every sector it needed, yet the bytes still ran out, so the file must
// be cut inside the last of them.
std::string CompoundFile::shortfall(ChainEnd ended, std::size_t read, std::uint64_t needed)
{
    const std::string counts = std::to_string(read) + " of " + std::to_string(needed) + " sectors";
    switch (ended) {
    case ChainEnd::EndMark:
        return "its sector chain ends after " + counts;
    case ChainEnd::OtherMark:
        return "its sector chain ends at a free sector after " + counts;
    case ChainEnd::Uncovered:
        return "its sector chain runs past the allocation table after " + counts;
    case ChainEnd::Outside:
        return "its sector chain leaves the file after " + counts;
    case ChainEnd::Limit:
        break;
    }
    return "the file ends inside it";
}

void CompoundFile::readDirectory()
{
    // No loop-free chain can be longer than sectorCount_ sectors, so that count is the limit. An
    // outside sector is fatal here because the directory cannot be partly read.
    const auto sectors = chain(fat_, firstDirectorySector_, sectorCount_, sectorCount_, "the directory", Outside::Fails);
    entries_.reserve(sectors.size() * (sectorSize_ / kDirectoryEntrySize));
    for (const std::uint32_t number : sectors) {
        const auto data = sector(number);
        // A sector cut short contributes only its whole 128-byte entries.
        for (std::size_t at = 0; at + kDirectoryEntrySize <= data.size(); at += kDirectoryEntrySize) {
            const auto raw = data.subspan(at, kDirectoryEntrySize);
            Entry entry;
            const std::size_t statedBytes = readLittleEndian<std::uint16_t>(raw.data() + kNameLengthAt);
            hasOverlongNames_ = hasOverlongNames_ || statedBytes > 2 * kLongestName;
            // The stated length is in bytes and includes the terminator. For example, a stated 80
            // sets hasOverlongNames_, but only 32 units are read, which stays within the 64-byte
            // name field.
            const std::size_t units = std::min(statedBytes / 2, kLongestName);
            for (std::size_t i = 0; i < units; ++i) {
                const auto unit = readLittleEndian<std::uint16_t>(raw.data() + 2 * i);
                // The zero terminator, and anything after it, is left out of the name.
                if (unit == 0)
                    break;
                entry.name.push_back(static_cast<char16_t>(unit));
            }
            entry.type = std::to_integer<std::uint8_t>(raw[kTypeAt]);
            entry.left = word(raw, kLeftAt);
            entry.right = word(raw, kRightAt);
            entry.child = word(raw, kChildAt);
            entry.start = word(raw, kStartAt);
            entry.size = readLittleEndian<std::uint64_t>(raw.data() + kSizeAt);
            // Files of 512-byte sectors leave the upper half of the size undefined.
            if (sectorSize_ == 512)
                entry.size &= 0xFFFFFFFFu;
            entries_.push_back(std::move(entry));
        }
    }
    // Later code takes entries_.front() as the root and marks entry 0 as seen, so entry 0 must be
    // the root.
    if (entries_.empty() || entries_.front().type != kRoot)
        damaged("the directory has no root entry");
}

void CompoundFile::readMiniFat()
{
    const auto sectors = chain(fat_, firstMiniFatSector_, std::min<std::size_t>(miniFatSectorCount_, sectorCount_),
                               sectorCount_, "the mini FAT", Outside::Fails);
    miniFat_.reserve(sectors.size() * (sectorSize_ / 4));
    for (const std::uint32_t number : sectors) {
        const auto entries = sector(number);
        for (std::size_t at = 0; at + 4 <= sectorSize_; at += 4)
            miniFat_.push_back(at + 4 <= entries.size() ? word(entries, at) : kNoEntry);
    }
    const Entry& root = entries_.front();
    // The root entry's start and size give the regular chain that holds every mini sector; this
    // list is used to place mini sectors in readMiniChain.
    miniStreamSectors_ = chain(fat_, root.start, std::min<std::uint64_t>(sectorsFor(root.size, sectorSize_), sectorCount_),
                               sectorCount_, "the mini stream", Outside::Fails);
}

// Reads a regular stream: outside sectors end the read with a shortfall message and do not throw,
// but a loop within the first `needed` sectors still throws.
CompoundFileStreamData CompoundFile::readChain(std::uint32_t start, std::uint64_t size) const
{
    const std::uint64_t needed = sectorsFor(size, sectorSize_);
    ChainEnd ended = ChainEnd::Limit;
    const auto sectors = chain(fat_, start, std::min<std::uint64_t>(needed, sectorCount_), sectorCount_, "a stream",
                               Outside::Ends, &ended);
    CompoundFileStreamData read;
    read.size = size;
    // The reservation is capped by what the chain can supply, so a huge stated size does not
    // allocate.
    read.bytes.reserve(std::min<std::uint64_t>(size, sectors.size() * sectorSize_));
    for (const std::uint32_t number : sectors) {
        const auto bytes = sector(number);
        // The last sector is trimmed to the size: 1000 bytes over 512-byte sectors takes 512, then
        // 488.
        const std::size_t take = std::min<std::uint64_t>(bytes.size(), size - read.bytes.size());
        read.bytes.insert(read.bytes.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    }
    if (read.bytes.size() < size) {
        // If the chain supplied all `needed` sectors but the bytes are still short, the file was
        // cut inside the last sector, hence Limit.
        read.shortfall = shortfall(sectors.size() < needed ? ended : ChainEnd::Limit, sectors.size(), needed);
        return read;
    }
    // A chain longer than the size needs: the size may have been damaged to a smaller value.
    std::vector<std::uint32_t> whole;
    try {
        // A second walk, without a limit, shows whether the chain goes on past the stated size.
        whole = chain(fat_, start, sectorCount_, sectorCount_, "a stream", Outside::Ends, nullptr);
    } catch (const ECompoundFileError&) {
        return read;  // a chain that loops past the size holds nothing to trust
    }
    if (whole.size() <= needed)
        return read;
    if (!sectors.empty()) {
        const auto last = sector(sectors.back());
        // This is the number of bytes of the last sector that the size covers: for a size of 1000
        // and 2 sectors, 488, so the sector's remaining bytes go to beyondSize.
        const std::size_t used = size - (sectors.size() - 1) * sectorSize_;
        if (used < last.size())
            read.beyondSize.insert(read.beyondSize.end(), last.begin() + static_cast<std::ptrdiff_t>(used), last.end());
    }
    for (std::size_t i = needed; i < whole.size(); ++i) {
        const auto bytes = sector(whole[i]);
        read.beyondSize.insert(read.beyondSize.end(), bytes.begin(), bytes.end());
    }
    return read;
}

CompoundFileStreamData CompoundFile::readMiniChain(std::uint32_t start, std::uint64_t size) const
{
    // The root's size is capped by what its sectors hold: a size of 6400 over 13 sectors of 512
    // bytes (6656) gives 6400 / 64 = 100 mini sectors.
    const std::uint64_t miniStreamSize =
        std::min<std::uint64_t>(entries_.front().size, miniStreamSectors_.size() * sectorSize_);
    const std::size_t miniSectorCount = miniStreamSize / kMiniSectorSize;
    const std::uint64_t needed = sectorsFor(size, kMiniSectorSize);
    ChainEnd ended = ChainEnd::Limit;
    const auto sectors = chain(miniFat_, start, std::min<std::uint64_t>(needed, miniSectorCount), miniSectorCount,
                               "a mini stream", Outside::Ends, &ended);
    CompoundFileStreamData read;
    read.size = size;
    read.bytes.reserve(std::min<std::uint64_t>(size, sectors.size() * kMiniSectorSize));
    for (const std::uint32_t number : sectors) {
        const std::size_t offset = std::size_t{number} * kMiniSectorSize;
        // Mini sector n starts at byte n * 64 of the mini stream. For n = 10 with 512-byte
        // sectors, that is offset 640: sector index 1, at 128 bytes in. The index is in range
        // because the chain only returns numbers below miniSectorCount.
        const auto bytes = sector(miniStreamSectors_[offset / sectorSize_]);
        const std::size_t within = offset % sectorSize_;
        // The regular sector holding this mini sector was cut short by the end of the file.
        if (within >= bytes.size())
            break;
        const std::size_t take =
            std::min<std::uint64_t>({kMiniSectorSize, bytes.size() - within, size - read.bytes.size()});
        read.bytes.insert(read.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(within),
                          bytes.begin() + static_cast<std::ptrdiff_t>(within + take));
    }
    if (read.bytes.size() < size)
        read.shortfall = shortfall(sectors.size() < needed ? ended : ChainEnd::Limit, sectors.size(), needed);
    return read;
}

CompoundFileStreamData CompoundFile::readEntry(std::uint32_t id) const
{
    // Takes an id that is not checked here; ids come from children, which checks each one.
    const Entry& entry = entries_[id];
    if (entry.size >= kMiniStreamCutoff)
        return readChain(entry.start, entry.size);
    CompoundFileStreamData read = readMiniChain(entry.start, entry.size);
    // A size damaged to a small value: the stream's own sectors still say how long it is.
    if ((entry.size == 0 || !read.shortfall.empty()) && ownsRegularChain(id))
        return readChain(entry.start, entry.size);
    return read;
}

// True only if the FAT chain from the entry's start ends in an end-of-chain mark without a repeat,
// stays inside the file and the FAT, and meets no sector of the directory, the mini FAT, the mini
// stream or another large stream.
bool CompoundFile::ownsRegularChain(std::uint32_t id) const
{
    const std::uint32_t start = entries_[id].start;
    if (start >= kFirstMarker)
        return false;
    const std::vector<bool> used = sectorsInUse(id);
    std::vector<bool> seen(sectorCount_);
    for (std::uint32_t number = start; number != kEndOfChain;) {
        if (number >= sectorCount_ || number >= fat_.size() || used[number] || seen[number])
            return false;
        seen[number] = true;
        number = fat_[number];
        if (number >= kFirstMarker && number != kEndOfChain)
            return false;  // a free sector or a table's: no chain of a stream
    }
    return true;
}

// The loop starts at 1 because the root's chain is the mini stream, which is marked from
// miniStreamSectors_.
std::vector<bool> CompoundFile::sectorsInUse(std::uint32_t except) const
{
    std::vector<bool> used(sectorCount_);
    // Each walk stops at a sector already marked, so the marking costs one step per sector.
    const auto mark = [&](std::uint32_t start) {
        for (std::uint32_t number = start; number < sectorCount_ && !used[number];
             number = number < fat_.size() ? fat_[number] : kEndOfChain)
            used[number] = true;
    };
    mark(firstDirectorySector_);
    mark(firstMiniFatSector_);
    for (const std::uint32_t number : miniStreamSectors_)
        used[number] = true;
    for (std::uint32_t other = 1; other < entries_.size(); ++other)
        if (other != except && entries_[other].type == kStream && entries_[other].size >= kMiniStreamCutoff)
            mark(entries_[other].start);
    return used;
}

const CompoundFile::Entry& CompoundFile::entry(std::uint32_t id) const
{
    // Left, right and child links come from the file, so each one is checked before it is used.
    if (id >= entries_.size())
        damaged("directory entry " + std::to_string(id) + " lies outside the directory");
    return entries_[id];
}

// `seen` is shared across calls by streams and readStreamData, so an entry linked under two
// storages throws here as well as one linked twice in the same tree.
std::vector<std::uint32_t> CompoundFile::children(std::uint32_t storage, std::vector<bool>& seen) const
{
    // An in-order walk of the storage's tree without recursion, so that a degenerate tree as
    // deep as the directory cannot exhaust the stack; marking each entry once bounds the walk.
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> pending;
    std::uint32_t node = entry(storage).child;
    while (node != kNoEntry || !pending.empty()) {
        while (node != kNoEntry) {
            const Entry& at = entry(node);
            // Checked before the entry is pushed, so a cycle throws before it can grow `pending`
            // without end.
            if (seen[node])
                damaged("directory entry " + std::to_string(node) + " is linked twice");
            seen[node] = true;
            pending.push_back(node);
            node = at.left;
        }
        node = pending.back();
        pending.pop_back();
        found.push_back(node);
        node = entries_[node].right;
    }
    return found;
}

// Lists the streams depth first from the root, each with its path of UTF-8 names joined by "/" and
// its stated size.
std::vector<CompoundFileStream> CompoundFile::streams() const
{
    std::vector<CompoundFileStream> result;
    std::vector<bool> seen(entries_.size());
    // The root is marked so that any link back to entry 0 counts as linked twice.
    seen[0] = true;
    struct Storage {
        std::uint32_t id;
        std::string path;  // with a trailing "/" below the root
    };
    std::vector<Storage> pending{{0, {}}};
    while (!pending.empty()) {
        const Storage storage = std::move(pending.back());
        pending.pop_back();
        const auto below = children(storage.id, seen);
        // Pushed in reverse, so that storages are visited in tree order.
        for (auto id = below.rbegin(); id != below.rend(); ++id) {
            const Entry& child = entries_[*id];
            if (child.type == kStorage)
                pending.push_back({*id, storage.path + text::utf16ToUtf8(child.name) + "/"});
        }
        for (const std::uint32_t id : below) {
            const Entry& child = entries_[id];
            if (child.type == kStream)
                result.push_back({storage.path + text::utf16ToUtf8(child.name), child.size});
        }
    }
    return result;
}

// Returns only the bytes: a short read gives what was read, and the shortfall and beyondSize are
// dropped.
std::optional<std::vector<std::byte>> CompoundFile::readStream(std::string_view path) const
{
    std::optional<CompoundFileStreamData> read = readStreamData(path);
    if (!read)
        return std::nullopt;
    return std::move(read->bytes);
}

// "A/B/C" resolves A and B as storages and C as a stream, each compared without case; nullopt when
// any step finds no match.
std::optional<CompoundFileStreamData> CompoundFile::readStreamData(std::string_view path) const
{
    std::vector<bool> seen(entries_.size());
    seen[0] = true;
    std::uint32_t current = 0;
    while (true) {
        const auto slash = path.find('/');
        const std::u16string name = text::utf8ToUtf16(path.substr(0, slash));
        const bool last = slash == std::string_view::npos;
        const auto below = children(current, seen);
        const auto match = std::ranges::find_if(below, [&](std::uint32_t id) {
            const Entry& child = entries_[id];
            return child.type == (last ? kStream : kStorage) && sameName(child.name, name);
        });
        if (match == below.end())
            return std::nullopt;
        if (last)
            return readEntry(*match);
        current = *match;
        // Removes the matched name together with its slash.
        path.remove_prefix(slash + 1);
    }
}

}  // namespace orvane::genealogy
