#include "atlas/core/document/member_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace orvane::atlas {
namespace {

constexpr int kHighestLevel = 9;
constexpr std::size_t kWindowSize = std::size_t{1} << 15;

class PieceDeflater {
public:
    PieceDeflater()
    {
        if (deflateInit2(&stream_, kHighestLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~PieceDeflater() { deflateEnd(&stream_); }
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // `piece` packed after `window`, the bytes just before it; the last piece closes the stream,
    // the others end with an empty stored block, which leaves the output on a byte boundary.
    // The packed bytes are made in this deflater's own room and copied out at their size.
    std::string Deflate(std::string_view window, std::string_view piece, bool last)
    {
        if (deflateReset(&stream_) != Z_OK)
            throw std::bad_alloc();
        if (!window.empty() &&
            deflateSetDictionary(&stream_, reinterpret_cast<const Bytef*>(window.data()),
                                 static_cast<uInt>(window.size())) != Z_OK)
            throw std::bad_alloc();
        room_.resize(std::max<std::size_t>(room_.size(), deflateBound(&stream_, static_cast<uLong>(piece.size())) + 16));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream_.avail_in = static_cast<uInt>(piece.size());
        stream_.next_out = reinterpret_cast<Bytef*>(room_.data());
        stream_.avail_out = static_cast<uInt>(room_.size());
        const int status = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
        if ((last && status != Z_STREAM_END) || (!last && (status != Z_OK || stream_.avail_in != 0)))
            throw std::bad_alloc();
        return std::string(room_.data(), room_.size() - stream_.avail_out);
    }

private:
    z_stream stream_{};
    std::vector<char> room_;
};

}  // namespace

TDeflatedMember DeflateMember(std::string_view bytes, std::size_t pieceSize)
{
    pieceSize = std::max(pieceSize, kWindowSize);
    const std::size_t pieceCount = std::max<std::size_t>(1, (bytes.size() + pieceSize - 1) / pieceSize);
    std::vector<std::string> packed(pieceCount);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            PieceDeflater deflater;
            for (std::size_t index = next++; index < pieceCount; index = next++) {
                const std::size_t start = index * pieceSize;
                const std::size_t windowStart = start - std::min(start, kWindowSize);
                packed[index] = deflater.Deflate(bytes.substr(windowStart, start - windowStart),
                                                 bytes.substr(start, pieceSize), index + 1 == pieceCount);
            }
        } catch (...) {
            const std::scoped_lock lock(failureLock);
            failure = std::current_exception();
            next = pieceCount;
        }
    };
    const std::size_t threadCount =
        std::min<std::size_t>(pieceCount, std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < threadCount; ++i)
            helpers.emplace_back(work);
        work();
    }
    if (failure)
        std::rethrow_exception(failure);

    TDeflatedMember member;
    std::size_t total = 0;
    for (const std::string& piece : packed)
        total += piece.size();
    member.Packed.reserve(total);
    for (const std::string& piece : packed)
        member.Packed += piece;
    member.Crc = static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    return member;
}

}  // namespace orvane::atlas
