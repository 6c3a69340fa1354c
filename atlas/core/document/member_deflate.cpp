/*
 * Packs a member's bytes into one raw deflate stream, several pieces at once. Write cuts the bytes
 * into pieces of pieceSize_ and keeps a running CRC. Submit queues each piece with the bytes just
 * before it as a dictionary, and helper threads pack the jobs with their own PieceDeflater and
 * store the results by index. Every piece but the last ends on a byte boundary, so the packed
 * pieces joined in index order form one stream. Finish must come last: it submits the final piece,
 * waits for every job and throws the first failure a helper met.
 */
#include "atlas/core/document/member_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace orvane::atlas {
namespace {

constexpr int kHighestLevel = 9;
// Deflate's farthest back-reference. No piece is smaller than this, so every window after the
// first piece is full.
constexpr std::size_t kWindowSize = std::size_t{1} << 15;

class PieceDeflater {
public:
    PieceDeflater()
    {
        // Negative window bits give a raw stream with no zlib header or trailer; TMemberDeflater
        // keeps the CRC itself.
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
        // Each piece starts from a fresh state, so a helper can pack pieces in any order; only the
        // dictionary links a piece to the bytes before it.
        if (deflateReset(&stream_) != Z_OK)
            throw std::bad_alloc();
        if (!window.empty() &&
            deflateSetDictionary(&stream_, reinterpret_cast<const Bytef*>(window.data()),
                                 static_cast<uInt>(window.size())) != Z_OK)
            throw std::bad_alloc();
        // The room only grows and is reused for later pieces; sized from the bound for this piece,
        // it lets a single deflate call take all of it.
        room_.resize(std::max<std::size_t>(room_.size(), deflateBound(&stream_, static_cast<uLong>(piece.size())) + 16));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream_.avail_in = static_cast<uInt>(piece.size());
        stream_.next_out = reinterpret_cast<Bytef*>(room_.data());
        stream_.avail_out = static_cast<uInt>(room_.size());
        const int status = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
        // Any other outcome, including input left unpacked, is raised as std::bad_alloc.
        if ((last && status != Z_STREAM_END) || (!last && (status != Z_OK || stream_.avail_in != 0)))
            throw std::bad_alloc();
        return std::string(room_.data(), room_.size() - stream_.avail_out);
    }

private:
    z_stream stream_{};
    std::vector<char> room_;
};

}  // namespace

struct TMemberDeflater::Job {
    std::size_t Index = 0;
    std::uint64_t Offset = 0;
    std::string Window;
    std::string Piece;
    bool Last = false;
};

TDeflatedMember DeflateMember(std::string_view bytes, std::size_t pieceSize)
{
    TMemberDeflater deflater(pieceSize);
    deflater.Write(bytes);
    return deflater.Finish();
}

TDeflatedMember StoreMember(std::string bytes)
{
    TDeflatedMember member;
    member.Crc = static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    member.Size = bytes.size();
    member.Packed = std::move(bytes);
    member.Stored = true;
    return member;
}

// A piece size below the window size is raised to it: with pieceSize 1000, each piece is 32768
// bytes.
TMemberDeflater::TMemberDeflater(std::size_t pieceSize, TPieceObserver observer)
    : pieceSize_(std::max(pieceSize, kWindowSize)), observer_(std::move(observer))
{
}

TMemberDeflater::~TMemberDeflater()
{
    {
        const std::scoped_lock lock(lock_);
        stopping_ = true;
        // Dropping the queued jobs lets the helpers leave their loop once their current piece is
        // done.
        queue_.clear();
    }
    changed_.notify_all();
    helpers_.clear();
}

void TMemberDeflater::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A full piece goes only once more bytes follow: the last piece must close the stream.
        if (current_.size() == pieceSize_)
            Submit(false);
        const std::size_t taken = std::min(bytes.size(), pieceSize_ - current_.size());
        crc_ = static_cast<std::uint32_t>(libdeflate_crc32(crc_, bytes.data(), taken));
        current_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
    }
}

void TMemberDeflater::Store(const Job& job, std::string packed)
{
    // The observer gets the unpacked piece and its offset in the member, outside the lock and on
    // whichever thread packed it, so its calls may overlap and come in any order.
    if (observer_)
        observer_(job.Offset, job.Piece);
    const std::scoped_lock lock(lock_);
    // Pieces finish out of order: the list grows to the highest index seen, and the gaps fill as
    // the other pieces arrive.
    if (packed_.size() <= job.Index)
        packed_.resize(job.Index + 1);
    packed_[job.Index] = std::move(packed);
}

void TMemberDeflater::Submit(bool last)
{
    // A helper's failure stops the writer at its next piece rather than only at Finish.
    RethrowFailure();
    auto job = std::make_unique<Job>();
    job->Index = submitted_++;
    job->Offset = offset_;
    job->Window = std::move(window_);
    job->Last = last;
    offset_ += current_.size();
    // The next piece's dictionary: the last 32 KiB of this piece, or all of it when it is shorter.
    window_.assign(current_, current_.size() - std::min(current_.size(), kWindowSize));
    job->Piece = std::move(current_);
    current_ = std::string();
    // A member of one piece is packed here, without helpers.
    if (last && job->Index == 0) {
        PieceDeflater deflater;
        Store(*job, deflater.Deflate(job->Window, job->Piece, true));
        return;
    }
    current_.reserve(pieceSize_);
    if (helpers_.empty()) {
        const std::size_t count = std::max(1u, std::thread::hardware_concurrency());
        maxPending_ = 2 * count;
        for (std::size_t i = 0; i < count; ++i)
            helpers_.emplace_back([this] { Work(); });
    }
    std::unique_lock lock(lock_);
    // At most twice as many jobs as helpers wait or run (16 with 8 hardware threads), which bounds
    // the pieces held in memory.
    changed_.wait(lock, [this] { return pending_ < maxPending_ || failure_; });
    if (failure_)
        std::rethrow_exception(failure_);
    queue_.push_back(std::move(job));
    ++pending_;
    changed_.notify_all();
}

void TMemberDeflater::Work()
{
    PieceDeflater deflater;
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(lock_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Woken with an empty queue only when stopping_ is set.
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            Store(*job, deflater.Deflate(job->Window, job->Piece, job->Last));
        } catch (...) {
            const std::scoped_lock lock(lock_);
            if (!failure_)
                failure_ = std::current_exception();
        }
        {
            const std::scoped_lock lock(lock_);
            // pending_ drops only after Store, so Finish's wait for zero sees every piece stored
            // or failed.
            --pending_;
        }
        changed_.notify_all();
    }
}

void TMemberDeflater::RethrowFailure()
{
    const std::scoped_lock lock(lock_);
    if (failure_)
        std::rethrow_exception(failure_);
}

TDeflatedMember TMemberDeflater::Finish()
{
    Submit(true);
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return pending_ == 0; });
        stopping_ = true;
    }
    changed_.notify_all();
    helpers_.clear();
    // The first failure is thrown only once no job is pending.
    RethrowFailure();

    TDeflatedMember member;
    std::size_t total = 0;
    // The sizes are summed first so the stream is built in one allocation; each piece is freed as
    // it is copied.
    for (const std::string& piece : packed_)
        total += piece.size();
    member.Packed.reserve(total);
    for (std::string& piece : packed_) {
        member.Packed += piece;
        std::string().swap(piece);
    }
    member.Crc = crc_;
    // Size is the unpacked length: offset_ has passed every submitted piece.
    member.Size = offset_;
    return member;
}

}  // namespace orvane::atlas
