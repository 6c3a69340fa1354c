/*
 * Holds the 39 header bytes and reads and writes each field in place, little-endian at its fixed
 * offset, so the bytes stay the file's own. A header that was read is checked with Unseal before
 * Normalise, because Normalise may rewrite bytes the digest covers. Problem then tells whether the
 * file is readable. A header to be written is sealed, and Block pads it to the 4,096 bytes that
 * come before page 0.
 */
#include "engine/core/sdb/sdb_header.h"

#include "engine/core/base/byte_io.h"
#include "engine/core/sdb/page_cipher.h"

#include <algorithm>

namespace orvane::engine::sdb {

Header::Header(std::span<const std::byte, kHeaderSize> bytes)
{
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

Header Header::ForNewFile(bool enciphered)
{
    Header header;
    header.SetVersion(kFileVersion);
    header.SetPageSize(kNewFilePageSize);
    header.SetPagesPerGroup(kNewFilePagesPerGroup);
    // One page, page 0, which PageOffset places at byte 4,096.
    header.SetPageCount(1);
    header.SetCipherKind(enciphered ? CipherKind::Enciphered : CipherKind::Clear);
    return header;
}

void Header::Normalise()
{
    // With 8,192-byte pages this gives 65,536, the same value a new file gets.
    if (PagesPerGroup() == 0)
        SetPagesPerGroup(PageSize() * 8);
    if (RawCipherKind() > 2)
        SetCipherKind(CipherKind::Clear);
}

const char* Header::Problem() const
{
    const auto pageSize = PageSize();
    // A data page's slot 0 holds its 10-byte page header, so a slot (a 256th of the page) must
    // have room for it.
    if (pageSize < kMinPageSize || pageSize > kMaxPageSize || pageSize % 256 != 0)
        return "unsupported page size";
    // The default is applied without changing the bytes, so the header need not be normalised
    // first.
    const auto pagesPerGroup = PagesPerGroup() == 0 ? pageSize * 8 : PagesPerGroup();
    // A group needs room for its bitmap page and at least one page it hands out.
    if (pagesPerGroup < 2 || pagesPerGroup > pageSize * 8)
        return "invalid pages per group";
    // Page ids have 24 bits, so up to 16,777,216 pages are accepted, ids 0 to 0xFFFFFF.
    if (PageCount() > kMaxPageCount)
        return "invalid page count";
    return nullptr;
}

void Header::Seal(const TGSDBCrypt& cipher)
{
    // The field is zeroed first so the digest covers the same bytes that Unseal rebuilds.
    SetHeaderDigest(0);
    SetHeaderDigest(cipher.Digest(bytes_));
}

bool Header::Unseal(const TGSDBCrypt& cipher)
{
    const auto stored = HeaderDigest();
    SetHeaderDigest(0);
    return cipher.Digest(bytes_) == stored;
}

std::array<std::byte, kHeaderBlockSize> Header::Block() const
{
    std::array<std::byte, kHeaderBlockSize> block{};
    std::copy(bytes_.begin(), bytes_.end(), block.begin());
    return block;
}

std::uint16_t Header::get16(std::size_t at) const { return readLittleEndian<std::uint16_t>(bytes_.data() + at); }
std::uint32_t Header::get32(std::size_t at) const { return readLittleEndian<std::uint32_t>(bytes_.data() + at); }
void Header::set16(std::size_t at, std::uint16_t value) { writeLittleEndian(bytes_.data() + at, value); }
void Header::set32(std::size_t at, std::uint32_t value) { writeLittleEndian(bytes_.data() + at, value); }

}  // namespace orvane::engine::sdb
