#pragma once

// The 39-byte header at the start of a spatial database file, kept as its packed bytes so that
// what is digested, journaled and written is exactly what the file holds.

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

class Header {
public:
    using Bytes = std::array<std::byte, kHeaderSize>;

    Header() : bytes_{} {}
    explicit Header(std::span<const std::byte, kHeaderSize> bytes);

    // The header of a new file: version 4, 8,192-byte pages, 65,536 pages a group, page 0 only.
    static Header ForNewFile(bool enciphered);

    std::uint16_t Version() const { return get16(0); }
    std::uint32_t PageSize() const { return get32(2); }
    std::uint32_t PageCount() const { return get32(6); }
    std::uint32_t FreeCount() const { return get32(10); }
    std::uint32_t PagesPerGroup() const { return get32(14); }
    std::uint32_t RootFirstPage() const { return get32(22); }
    std::uint32_t RootLastPage() const { return get32(26); }
    std::uint32_t RootRowCount() const { return get32(30); }
    std::uint8_t RawCipherKind() const { return std::to_integer<std::uint8_t>(bytes_[34]); }
    std::uint32_t HeaderDigest() const { return get32(35); }

    void SetVersion(std::uint16_t value) { set16(0, value); }
    void SetPageSize(std::uint32_t value) { set32(2, value); }
    void SetPageCount(std::uint32_t value) { set32(6, value); }
    void SetFreeCount(std::uint32_t value) { set32(10, value); }
    void SetPagesPerGroup(std::uint32_t value) { set32(14, value); }
    void SetRootFirstPage(std::uint32_t value) { set32(22, value); }
    void SetRootLastPage(std::uint32_t value) { set32(26, value); }
    void SetRootRowCount(std::uint32_t value) { set32(30, value); }
    void SetCipherKind(CipherKind kind) { bytes_[34] = static_cast<std::byte>(kind); }
    void SetHeaderDigest(std::uint32_t value) { set32(35, value); }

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
