// Members packed on several threads: the pieces join into one deflate stream that any reader
// unpacks to the same bytes, and the archive says each member was packed at the highest level.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/member_deflate.h"

namespace orvane::atlas {
namespace {

// Text that packs well, broken by bytes that do not, so that pieces hold both.
std::string MixedBytes(std::size_t size)
{
    // Built in steps: every fifth step (i % 5 == 4) adds 40 bytes from a linear congruential
    // generator's top byte, the others add an XML record numbered by i. The last step may
    // overshoot, so the string is cut to exactly size, and a size of 0 gives an empty string.
    std::string bytes;
    bytes.reserve(size);
    std::uint32_t state = 7;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        if (i % 5 == 4) {
            for (int k = 0; k < 40; ++k) {
                state = state * 1103515245u + 12345u;
                bytes += static_cast<char>(state >> 24);
            }
        } else {
            bytes += "<individual id=\"" + std::to_string(i) + "\"><name>Ann /Lee/</name></individual>\n";
        }
    }
    bytes.resize(size);
    return bytes;
}

// Unpacks a raw deflate stream (negative window bits, so no zlib header or trailer) in one
// Z_FINISH call. The buffer holds one byte more than expected, so extra output shows as a length
// mismatch; avail_in must end at 0, so no bytes follow the stream's end.
std::string Inflated(const std::string& packed, std::size_t size)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    std::string bytes(size + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the end of the stream";
    // Keeps only what inflate wrote.
    bytes.resize(bytes.size() - stream.avail_out);
    inflateEnd(&stream);
    return bytes;
}

TEST(MemberDeflate, PiecesJoinIntoOneStreamOfTheSameBytes)
{
    // Pieces of 32 KiB; the sizes cover empty input, one byte, one short of a piece, exactly one
    // piece, one byte past it, three and a half pieces, and forty pieces.
    constexpr std::size_t piece = std::size_t{1} << 15;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, piece - 1, piece, piece + 1, piece * 7 / 2, piece * 40}) {
        SCOPED_TRACE(size);
        const std::string bytes = MixedBytes(size);
        const TDeflatedMember packed = DeflateMember(bytes, piece);
        EXPECT_EQ(Inflated(packed.Packed, size), bytes);
        // The member's checksum is the CRC-32 of the unpacked bytes, computed here by zlib in one
        // pass.
        EXPECT_EQ(packed.Crc, crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    }
}

TEST(MemberDeflate, PackedInPiecesNearlyAsTightlyAsInOneStream)
{
    const std::string bytes = MixedBytes(std::size_t{4} << 20);
    // 4 MiB packed as a single piece against sixteen pieces of 256 KiB; the pieces may cost under
    // 1% more.
    const std::size_t onePiece = DeflateMember(bytes, bytes.size()).Packed.size();
    const std::size_t pieces = DeflateMember(bytes, std::size_t{1} << 18).Packed.size();
    EXPECT_LT(static_cast<double>(pieces), static_cast<double>(onePiece) * 1.01);
}

TEST(MemberDeflate, AMemberHandedOverInPartsPacksAsWhole)
{
    constexpr std::size_t piece = std::size_t{1} << 15;
    const std::string bytes = MixedBytes(piece * 9 + 123);
    // Reference output: the same bytes handed over at once, with the same piece size.
    const TDeflatedMember whole = DeflateMember(bytes, piece);
    // Parts smaller than a piece, equal to it, one byte past it, and the whole member: the packed
    // bytes must depend only on the piece size, not on how the Write calls split the input.
    for (const std::size_t part : {std::size_t{1000}, piece, piece + 1, bytes.size()}) {
        SCOPED_TRACE(part);
        std::mutex lock;
        std::string seen(bytes.size(), '\0');
        std::size_t seenBytes = 0;
        // The observer may be called from several threads, so it takes the lock. It rebuilds the
        // input from each piece's offset, and the byte count would exceed the size if a piece were
        // reported twice.
        TMemberDeflater deflater(piece, [&](std::uint64_t offset, std::string_view bytesOfPiece) {
            const std::scoped_lock guard(lock);
            seen.replace(offset, bytesOfPiece.size(), bytesOfPiece);
            seenBytes += bytesOfPiece.size();
        });
        for (std::size_t at = 0; at < bytes.size(); at += part)
            deflater.Write(std::string_view(bytes).substr(at, part));
        const TDeflatedMember packed = deflater.Finish();
        EXPECT_EQ(packed.Packed, whole.Packed);
        EXPECT_EQ(packed.Crc, whole.Crc);
        EXPECT_EQ(packed.Size, bytes.size());
        EXPECT_EQ(seenBytes, bytes.size());
        EXPECT_EQ(seen, bytes) << "every piece reaches the observer at its offset";
    }
}

TEST(MemberDeflate, AnObserverThatFailsFailsThePacking)
{
    constexpr std::size_t piece = std::size_t{1} << 15;
    const std::string bytes = MixedBytes(piece * 40);
    const auto pack = [&] {
        // Throws for every piece from the fourth on (offset 3 × 32768 = 98304 and past); the
        // exception must reach the caller of Write or Finish.
        TMemberDeflater deflater(piece, [failAt = 3 * piece](std::uint64_t offset, std::string_view) {
            if (offset >= failAt)
                throw std::runtime_error("disk full");
        });
        deflater.Write(bytes);
        return deflater.Finish();
    };
    EXPECT_THROW(pack(), std::runtime_error);
}

// Reads a 16-bit little-endian value, the byte order of zip headers.
std::uint16_t Word(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(MemberDeflate, TheArchiveSaysDeflateAtTheHighestLevelAndReadsBack)
{
    const std::vector<TArchiveMember> members{{"Config.xml", "<root />"}, {"GenDB.xml", MixedBytes(3u << 20)}};
    const std::string archive = WriteArchiveToBytes(members);
    // Local headers give the flags at 6 and the method at 8, the directory's at 8 and 10.
    const std::pair<std::string_view, std::size_t> headers[] = {{std::string_view("PK\x03\x04", 4), 6},
                                                                {std::string_view("PK\x01\x02", 4), 8}};
    // Each signature must be found once per member, so twice in all. Flag bits 1 and 2 set to 01
    // (value 2) mark the highest deflate level, and method 8 is deflate.
    for (const auto& [signature, flagsAt] : headers) {
        int found = 0;
        for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 1)) {
            EXPECT_EQ(Word(archive, at + flagsAt) & 0x0006, 0x0002) << "not the maximum-compression flag";
            EXPECT_EQ(Word(archive, at + flagsAt + 2), 8) << "not deflate";
            ++found;
        }
        EXPECT_EQ(found, 2);
    }
    const std::string_view names[] = {"Config.xml", "GenDB.xml"};
    // Read back without explicit limits, the 3 MiB member of mixed bytes must unpack whole, with
    // no member listed as unreadable.
    const TArchiveContents contents = ReadArchiveMembersFromBytes(archive, names);
    EXPECT_TRUE(contents.Unreadable.empty());
    EXPECT_EQ(contents.Members.at("Config.xml"), members[0].Bytes);
    EXPECT_EQ(contents.Members.at("GenDB.xml"), members[1].Bytes);
}

}  // namespace
}  // namespace orvane::atlas
