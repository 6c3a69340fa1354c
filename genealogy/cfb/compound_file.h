#pragma once

// A read-only reader of compound files: the container of named streams and storages, laid out
// like a small FAT file system in sectors of 512 or 4096 bytes, in which some genealogy
// programs and older spreadsheets keep their data. It works on bytes in memory (a mapped file,
// or a buffer in tests and fuzzing) and never writes.
//
// Invariants, kept whatever the bytes hold:
//  - every read stays inside the bytes; every count, chain and tree walk is bounded by what
//    the file can hold, so a damaged file ends in ECompoundFileError or a shorter stream,
//    never in a hang;
//  - no allocation is larger than the file: the sector tables and the directory are read
//    from sectors that lie in it, and a stream is never longer than the sectors its chain
//    visits.
//
// Layout as read (little-endian): a header of 512 bytes (in a file of 4096-byte sectors the
// rest of the first sector is padding); sector n at (n + 1) x sector size; the allocation table
// (FAT) chains sectors, its own sectors listed in the header and in chained DIFAT sectors; the
// directory is a chain of 128-byte entries whose storages hold their children in a binary
// tree; streams below 4096 bytes live in 64-byte mini sectors inside the root entry's stream,
// chained by the mini FAT.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

class ECompoundFileError : public std::runtime_error {
public:
    explicit ECompoundFileError(const std::string& message) : std::runtime_error(message) {}
};

// One stream of the file as its directory describes it.
struct CompoundFileStream {
    std::string path;    // the names of its storages and its own, joined by "/", in UTF-8
    std::uint64_t size;  // the size the directory states; the stream read may be shorter
};

// A stream as read, with what kept it from its stated size.
struct CompoundFileStreamData {
    std::vector<std::byte> bytes;
    std::uint64_t size = 0;  // the size the directory states
    // Why fewer than `size` bytes were read, for a warning ("its sector chain ends at a free
    // sector after 3 of 10 sectors"); empty when the stream is whole.
    std::string shortfall;
    // What the stream's sector chain holds past its stated size when the chain goes on further
    // than the size needs (a size damaged to a smaller value): the rest of the last sector and
    // every further sector of the chain. Empty for a whole stream and for a mini stream. A size
    // damaged to a value below the mini-stream cutoff (0, say) is told by the stream's start:
    // when the size is 0 or the mini stream cannot give that many bytes, and the start begins a
    // chain of regular sectors that ends at its end mark and that no other part of the file
    // uses, the stream is read from that chain.
    std::vector<std::byte> beyondSize;
};

class CompoundFile {
public:
    // Whether the bytes begin with the eight-byte compound-file signature.
    static bool hasSignature(std::span<const std::byte> bytes);

    // Reads the header, the sector tables and the directory. The bytes are not copied: they
    // must outlive this object. Throws ECompoundFileError when the bytes are not a compound
    // file or its header, tables or directory are damaged.
    explicit CompoundFile(std::span<const std::byte> bytes);

    // 512 or 4096.
    std::size_t sectorSize() const { return sectorSize_; }
    // Whether some directory entry states a name longer than the 64 bytes that hold it (the name
    // is read as far as they go); readers that trust the stated length read past the entry.
    bool hasOverlongNames() const { return hasOverlongNames_; }
    // 3 or 4 as the header states it; the sector size, not this, decides the layout.
    std::uint16_t majorVersion() const { return majorVersion_; }

    // Every stream below the root: a storage's own streams in the order of its tree, then the
    // storages inside it, depth first. Throws ECompoundFileError when the directory's links point outside it or reach
    // an entry twice.
    std::vector<CompoundFileStream> streams() const;

    // The bytes of the stream at `path` ("Workbook", "Storage/Stream"), names compared without
    // regard to case; nothing when no stream has that path. The stream is the directory's
    // size or, when its sector chain ends sooner or leaves the bytes (a file cut short), as
    // much as the chain holds. Throws ECompoundFileError when its chain loops or when the
    // directory's links are damaged.
    std::optional<std::vector<std::byte>> readStream(std::string_view path) const;
    // The same, saying why the stream is shorter than its stated size: its chain ends at the
    // end-of-chain mark too soon, at another mark (a free sector), at a sector the allocation
    // table does not cover, or outside the file.
    std::optional<CompoundFileStreamData> readStreamData(std::string_view path) const;

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;  // 0 unused, 1 storage, 2 stream, 5 root
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        std::uint32_t child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    void readHeader();
    void readFat();
    void readDirectory();
    void readMiniFat();

    // What a chain does at a sector number beyond the file (or the mini stream): the file's
    // own tables are damaged, while a stream's data may end there, as in a file cut short.
    enum class Outside { Fails, Ends };
    // How a chain ended: at its limit, at the end-of-chain mark, at another mark, at a sector
    // the table does not cover, or at a sector outside the file.
    enum class ChainEnd { Limit, EndMark, OtherMark, Uncovered, Outside };
    static std::string shortfall(ChainEnd ended, std::size_t read, std::uint64_t needed);

    std::span<const std::byte> sector(std::uint32_t number) const;
    // Follows a chain of the FAT (or the mini FAT) from `start`, at most `limit` sectors;
    // throws when it loops.
    std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                     std::size_t limit, std::size_t sectorCount, const char* what,
                                     Outside outside, ChainEnd* end = nullptr) const;
    // The bytes of the sectors of a chain, at most `size` of them.
    CompoundFileStreamData readChain(std::uint32_t start, std::uint64_t size) const;
    CompoundFileStreamData readMiniChain(std::uint32_t start, std::uint64_t size) const;
    CompoundFileStreamData readEntry(std::uint32_t id) const;
    // Whether the regular sectors chained from the entry's start end at the end-of-chain mark
    // and belong to nothing else: not to the file's tables, its directory, the mini stream or
    // another stream.
    bool ownsRegularChain(std::uint32_t id) const;
    // The sectors that the directory, the mini FAT, the mini stream and every stream but
    // `except` use.
    std::vector<bool> sectorsInUse(std::uint32_t except) const;
    // The entries below a storage, in tree order; `seen` marks every entry reached so far.
    std::vector<std::uint32_t> children(std::uint32_t storage, std::vector<bool>& seen) const;
    const Entry& entry(std::uint32_t id) const;

    std::span<const std::byte> bytes_;
    std::uint16_t majorVersion_ = 0;
    std::size_t sectorSize_ = 512;
    std::size_t sectorCount_ = 0;  // sectors that begin inside the bytes
    std::uint32_t fatSectorCount_ = 0;
    std::uint32_t firstDirectorySector_ = 0;
    std::uint32_t firstMiniFatSector_ = 0;
    std::uint32_t miniFatSectorCount_ = 0;
    std::uint32_t firstDifatSector_ = 0;
    std::uint32_t difatSectorCount_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> miniStreamSectors_;
    bool hasOverlongNames_ = false;  // the root's chain, which holds the mini sectors
};

}  // namespace orvane::genealogy
