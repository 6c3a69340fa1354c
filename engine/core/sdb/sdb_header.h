#pragma once

// The 39-byte header at the start of a spatial database file, kept as its packed bytes so that
// what is digested, journaled and written is exactly what the file holds. FORMAT.md beside this
// file tables the whole on-disk format.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane::engine {

class TGSDBCrypt;

namespace sdb {

constexpr std::size_t kHeaderSize = 39;
constexpr std::size_t kHeaderBlockSize = 4096;
constexpr std::uint32_t kMaxPageSize = 8192;
constexpr std::uint32_t kMinPageSize = 2560;
constexpr std::uint32_t kNewFilePageSize = 8192;
constexpr std::uint32_t kNewFilePagesPerGroup = 65536;
constexpr std::uint16_t kFileVersion = 4;
constexpr std::uint32_t kPageIdMask = 0xFFFFFF;
constexpr std::uint32_t kMaxPageCount = kPageIdMask + 1;

// Byte offset of a page in the file; the page id is masked to its 24 bits.
constexpr std::uint64_t PageOffset(std::uint32_t pageId, std::uint32_t pageSize)
{
    return kHeaderBlockSize + static_cast<std::uint64_t>(pageId & kPageIdMask) * pageSize;
}

enum class CipherKind : std::uint8_t { Clear = 0, Enciphered = 1, EncipheredOther = 2 };

// Where each field of the header lies.
namespace header_offset {
constexpr std::size_t kVersion = 0;         // uint16
constexpr std::size_t kPageSize = 2;        // uint32
constexpr std::size_t kPageCount = 6;       // uint32
constexpr std::size_t kFreeCount = 10;      // uint32
constexpr std::size_t kPagesPerGroup = 14;  // uint32
// Bytes 18 to 21 are reserved: new files hold zeros there, nothing reads them, and since the
// header is kept as its bytes a rewrite leaves whatever a file held.
constexpr std::size_t kReserved = 18;       // 4 bytes
constexpr std::size_t kRootFirstPage = 22;  // uint32
constexpr std::size_t kRootLastPage = 26;   // uint32
constexpr std::size_t kRootRowCount = 30;   // uint32
constexpr std::size_t kCipherKind = 34;     // uint8
constexpr std::size_t kHeaderDigest = 35;   // uint32
static_assert(kHeaderDigest + 4 == kHeaderSize);
}  // namespace header_offset

class Header {
public:
    using Bytes = std::array<std::byte, kHeaderSize>;

    Header() : bytes_{} {}
    explicit Header(std::span<const std::byte, kHeaderSize> bytes);

    // The header of a new file: version 4, 8,192-byte pages, 65,536 pages a group, page 0 only.
    static Header ForNewFile(bool enciphered);

    std::uint16_t Version() const { return get16(header_offset::kVersion); }
    std::uint32_t PageSize() const { return get32(header_offset::kPageSize); }
    std::uint32_t PageCount() const { return get32(header_offset::kPageCount); }
    std::uint32_t FreeCount() const { return get32(header_offset::kFreeCount); }
    std::uint32_t PagesPerGroup() const { return get32(header_offset::kPagesPerGroup); }
    std::uint32_t RootFirstPage() const { return get32(header_offset::kRootFirstPage); }
    std::uint32_t RootLastPage() const { return get32(header_offset::kRootLastPage); }
    std::uint32_t RootRowCount() const { return get32(header_offset::kRootRowCount); }
    std::uint8_t RawCipherKind() const { return std::to_integer<std::uint8_t>(bytes_[header_offset::kCipherKind]); }
    std::uint32_t HeaderDigest() const { return get32(header_offset::kHeaderDigest); }

    void SetVersion(std::uint16_t value) { set16(header_offset::kVersion, value); }
    void SetPageSize(std::uint32_t value) { set32(header_offset::kPageSize, value); }
    void SetPageCount(std::uint32_t value) { set32(header_offset::kPageCount, value); }
    void SetFreeCount(std::uint32_t value) { set32(header_offset::kFreeCount, value); }
    void SetPagesPerGroup(std::uint32_t value) { set32(header_offset::kPagesPerGroup, value); }
    void SetRootFirstPage(std::uint32_t value) { set32(header_offset::kRootFirstPage, value); }
    void SetRootLastPage(std::uint32_t value) { set32(header_offset::kRootLastPage, value); }
    void SetRootRowCount(std::uint32_t value) { set32(header_offset::kRootRowCount, value); }
    void SetCipherKind(CipherKind kind) { bytes_[header_offset::kCipherKind] = static_cast<std::byte>(kind); }
    void SetHeaderDigest(std::uint32_t value) { set32(header_offset::kHeaderDigest, value); }

    bool Enciphered() const { return RawCipherKind() != 0; }

    // Settles the values a reader interprets: a PagesPerGroup of 0 means PageSize × 8 and a
    // cipher kind above 2 means pages in clear.
    void Normalise();

    // Why the header cannot describe a file this program reads, or nullptr when it can.
    const char* Problem() const;

    // Computes the keyed digest with the digest field zeroed and stores it.
    void Seal(const TGSDBCrypt& cipher);
    // Whether the stored digest matches; leaves the digest field zeroed, as the file layer keeps
    // it in memory until the next write.
    bool Unseal(const TGSDBCrypt& cipher);

    const Bytes& bytes() const { return bytes_; }
    // The 4,096-byte block written at offset 0: the header and zeros.
    std::array<std::byte, kHeaderBlockSize> Block() const;

private:
    std::uint16_t get16(std::size_t at) const;
    std::uint32_t get32(std::size_t at) const;
    void set16(std::size_t at, std::uint16_t value);
    void set32(std::size_t at, std::uint32_t value);

    Bytes bytes_;
};

}  // namespace sdb
}  // namespace orvane::engine
