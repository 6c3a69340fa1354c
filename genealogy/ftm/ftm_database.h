#pragma once

// The two streams of a Family Tree Maker file, read as the importer needs them: fixed 128-byte
// records of the individuals' stream "IND.DB", 64-byte blocks of the auxiliary stream "AUX.DB",
// texts chained across auxiliary blocks, and the splitting of stored person names. Finding the
// streams in the compound file is the reader's business (ftm_reader.h); this class works on
// their bytes, so tests and fuzzing can hand it streams directly.
//
// "IND.DB": record n (from 1) at n x 128; record 0 is not used.
// "AUX.DB": block n (from 1) at n x 64. A block is either a record of 32-bit fields (field i
// at 4 i; the reader knows their layouts) or a link of a text chain:
//    0   4   the next block of the chain (0 or less ends it)
//    4   4   the chain's total length in bytes (set in the first block; a later non-zero
//            value replaces it)
//    8  50   data
// Chained texts are UTF-16LE and end at their first zero unit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

// What the importer says of a file that holds no Family Tree Maker database.
inline constexpr const char* kNotAnFtmDatabase = "This does not appear to be a valid Family Tree Maker database.";

// The parts of a stored person name.
struct TFtmName {
    std::string Given;
    std::string Surname;
    std::string Suffix;
};

class TFtmDatabase {
public:
    static constexpr std::size_t kIndividualSize = 128;
    static constexpr std::size_t kBlockSize = 64;
    static constexpr std::size_t kChainNextAt = 0;
    static constexpr std::size_t kChainLengthAt = 4;
    static constexpr std::size_t kChainDataAt = 8;
    static constexpr std::size_t kChainDataSize = 50;
    static constexpr std::size_t kBlocksPerSmallestSector = 512 / kBlockSize;

    // An empty stream stands for a missing one: it holds no records.
    TFtmDatabase(std::vector<std::byte> individuals, std::vector<std::byte> auxiliary);

    // The stream sizes div 128 and div 64; records and blocks 1..count-1 can be read.
    std::int32_t IndividualCount() const;
    std::int32_t AuxBlockCount() const;

    // Record or block n: a view of the stream, or of zeros when n is 0 or less or not below
    // the count.
    std::span<const std::byte> ReadIndividual(std::int32_t n) const;
    std::span<const std::byte> ReadAuxBlock(std::int32_t n) const;

    // The blocks 1..count-1 that lie in runs of blocks of zeros as long as the smallest sector of
    // a compound file (512 bytes, 8 blocks): a block in use is never all zeros, and an unused
    // one stands alone, so such a run is a damaged region (a bad sector, a download padded with
    // zeros) whose families, facts and texts are lost.
    std::size_t ZeroedAuxBlocks() const;

    // The data of the chain that begins at block `first`: the blocks' data bytes, up to the
    // chain's total length or until a block names no next one. Nothing when `first` is 0 or
    // less. A chain that comes back to a block it has visited ends there, and the total length
    // counts at most 50 bytes for each block of the stream, so damaged links cannot make it
    // run on; blocks outside the stream read as zeros.
    std::vector<std::byte> ReadChain(std::int32_t first) const;

    // The chain's data as text, without its first `skip` bytes when `skip` is above 1.
    std::string ReadText(std::int32_t first, std::int32_t skip = 0) const;

    // "John\Smith\Jr." or "John van Smith Jr": given names, surname (with a prefix such as
    // "van" or "de" in front) and suffix ("Jr", "Sr", "II", "III" and their spellings). A name
    // of one word is the surname alone.
    static TFtmName SplitName(std::string_view name);

private:
    std::vector<std::byte> individuals_;
    std::vector<std::byte> auxiliary_;
};

// UTF-16LE text up to its first zero unit, as UTF-8; an odd byte at the end is not read.
std::string FtmUtf16Text(std::span<const std::byte> bytes);

}  // namespace orvane::genealogy
