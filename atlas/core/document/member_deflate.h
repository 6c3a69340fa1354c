#pragma once

// Deflates an archive member at the highest level (9) on several threads. The bytes are cut into
// pieces, each packed by its own stream that starts from the window of the piece before it and
// ends on a byte boundary without closing the stream; the pieces joined are one raw deflate
// stream, which any reader unpacks as usual, packed nearly as tightly as by one stream.
//
// A member may be packed whole (DeflateMember) or as it is made (TMemberDeflater): then only the
// pieces being packed are held, never the whole member.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orvane::atlas {

struct TDeflatedMember {
    std::string Packed;  // raw deflate, without a zlib or gzip frame; the bytes themselves when Stored
    std::uint32_t Crc = 0;
    std::uint64_t Size = 0;  // the unpacked bytes
    // Kept as they are (method 0): for bytes deflate would pack past what a reader accepts.
    bool Stored = false;
};

// The bytes a piece holds; smaller members are packed in one piece on the calling thread.
inline constexpr std::size_t kDeflatePieceSize = std::size_t{1} << 20;

// Throws std::bad_alloc when zlib finds no memory for a stream.
TDeflatedMember DeflateMember(std::string_view bytes, std::size_t pieceSize = kDeflatePieceSize);
// The member stored as it is, with its checksum.
TDeflatedMember StoreMember(std::string bytes);

// Packs a member handed over in parts of any size, giving the same bytes as DeflateMember of the
// parts joined. Each full piece goes to a helper thread at once; the writer waits while a few
// pieces per thread are still unpacked, so what is held stays bounded.
class TMemberDeflater {
public:
    // Told each piece of unpacked bytes with its offset in the member, on a helper thread, in
    // any order; the piece is valid only during the call.
    using TPieceObserver = std::function<void(std::uint64_t offset, std::string_view piece)>;

    explicit TMemberDeflater(std::size_t pieceSize = kDeflatePieceSize, TPieceObserver observer = {});
    // Stops the helpers; what was not finished is dropped.
    ~TMemberDeflater();
    TMemberDeflater(const TMemberDeflater&) = delete;
    TMemberDeflater& operator=(const TMemberDeflater&) = delete;

    // Throws what a helper failed with (std::bad_alloc, or the observer's exception).
    void Write(std::string_view bytes);
    // The last piece closes the stream. Nothing may be written after it.
    TDeflatedMember Finish();

private:
    struct Job;
    void Submit(bool last);
    void Work();
    // Hands the piece to the observer and keeps its packed bytes.
    void Store(const Job& job, std::string packed);
    void RethrowFailure();

    std::size_t pieceSize_;
    TPieceObserver observer_;
    std::string current_;
    std::string window_;  // the last bytes of the piece before
    std::uint64_t offset_ = 0;
    std::uint32_t crc_ = 0;
    std::size_t submitted_ = 0;

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<std::string> packed_;
    std::size_t pending_ = 0;  // submitted, not packed yet
    std::size_t maxPending_ = 1;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> helpers_;
};

}  // namespace orvane::atlas
