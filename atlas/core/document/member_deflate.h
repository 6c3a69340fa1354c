#pragma once

// Deflates an archive member at the highest level (9) on several threads. The bytes are cut into
// pieces, each packed by its own stream that starts from the window of the piece before it and
// ends on a byte boundary without closing the stream; the pieces joined are one raw deflate
// stream, which any reader unpacks as usual, packed nearly as tightly as by one stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::atlas {

struct TDeflatedMember {
    std::string Packed;  // raw deflate, without a zlib or gzip frame
    std::uint32_t Crc = 0;
};

// The bytes a piece holds; smaller members are packed in one piece on the calling thread.
inline constexpr std::size_t kDeflatePieceSize = std::size_t{1} << 20;

// Throws std::bad_alloc when zlib finds no memory for a stream.
TDeflatedMember DeflateMember(std::string_view bytes, std::size_t pieceSize = kDeflatePieceSize);

}  // namespace orvane::atlas
