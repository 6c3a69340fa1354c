#pragma once

// Streams the lines of a GEDCOM file without reading it whole. CR, LF, CR LF and LF CR each end
// a line (one pair is one break), since files from different systems use all four. UTF-16 input
// is turned into UTF-8 chunk by chunk before lines are split; other input is split as bytes and
// decoded line by line by the caller. A zero byte ends no line: no text holds one, so a line
// that does lies in a damaged region (a bad sector, a download padded with zeros) and is told
// apart for the caller to leave out.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane::genealogy {

enum class GedcomCodeUnits { Bytes, Utf16LittleEndian, Utf16BigEndian };

class TGedcomLineReader {
public:
    // Reads from the stream's current position; `skipBytes` leading bytes (a byte-order mark)
    // are dropped first.
    TGedcomLineReader(std::istream& input, GedcomCodeUnits units, std::size_t skipBytes = 0);

    // The next line without its break, valid until the next call; false at the end of input.
    // Inline for the common case, a whole line inside the chunk; the rest is out of line.
    bool next(std::string_view& line);

    // Whether the line last returned ended with a line break (a cut-off file ends without one).
    bool lastLineTerminated() const { return lastTerminated_; }
    // Whether the line last returned is plain ASCII (no byte above 0x7F and no zero byte), which
    // every character set reads as it is.
    bool lastLineAscii() const { return lastAscii_; }
    // The zero bytes of the file that a line it returned holds (two for each zero character of
    // UTF-16): a line with any is damaged. Only a line that is not plain ASCII holds any.
    std::size_t zeroBytesIn(std::string_view line) const;

private:
    bool nextAcrossChunks(std::string_view& line);
#if defined(__SSE2__)
    // Searches sixteen bytes at a time from `at` while whole blocks remain: true with `at` at the
    // first CR or LF, false with `at` at the first byte not searched. The bytes searched before
    // the break that are above 0x7F or zero set their bits in `upperBytesSeen`.
    static bool FindBreakInBlocks(const char* data, std::size_t size, std::size_t& at, unsigned& upperBytesSeen);
#endif
    bool refill();
    std::size_t nextBreak(bool& ascii) const;
    std::size_t breakFrom(std::size_t at, std::uint64_t bytesSeen, bool& ascii) const;
    void appendUtf16(std::string_view raw, bool atEnd);

    std::istream& input_;
    GedcomCodeUnits units_;
    std::unique_ptr<char[]> readBuffer_;
    std::string converted_;    // UTF-8 made from UTF-16 input
    std::string_view chunk_;   // the read bytes or the converted text, still to split
    std::size_t position_ = 0; // next unread character in chunk_
    std::string rawUnits_;     // UTF-16 bytes read but not yet converted (an odd byte, a lone lead surrogate)
    std::string carried_;      // the start of a line that continues in the next chunk
    bool carriedReturned_ = false;
    bool carriedAscii_ = true;
    char breakPartner_ = 0;    // a break ended the last chunk: its partner, skipped if it begins this one
    bool lastTerminated_ = true;
    bool lastAscii_ = true;
    bool endOfInput_ = false;
};

#if defined(__SSE2__)
inline bool TGedcomLineReader::FindBreakInBlocks(const char* data, std::size_t size, std::size_t& at,
                                                 unsigned& upperBytesSeen)
{
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i ones = _mm_set1_epi8(1);
    for (; at + sizeof(__m128i) <= size; at += sizeof(__m128i)) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeeds), _mm_cmpeq_epi8(bytes, returns))));
        // Compared as signed, bytes above 0x7F are negative: below 1 like a zero byte, which marks
        // the line as they do.
        const auto upperBytes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, ones)));
        if (breaks != 0) {
            const int breakAt = std::countr_zero(breaks);
            upperBytesSeen |= upperBytes & ((1U << breakAt) - 1);
            at += static_cast<std::size_t>(breakAt);
            return true;
        }
        upperBytesSeen |= upperBytes;
    }
    return false;
}
#endif

inline bool TGedcomLineReader::next(std::string_view& line)
{
#if defined(__SSE2__)
    // A line that ends inside the chunk, when no earlier line left anything to finish.
    if (breakPartner_ == 0 && carried_.empty()) {
        const char* const data = chunk_.data();
        const std::size_t size = chunk_.size();
        const std::size_t start = position_;
        std::size_t found = start;
        unsigned upperBytesSeen = 0;
        if (FindBreakInBlocks(data, size, found, upperBytesSeen)) {
            // After CR a following LF belongs to the same break, and the other way round.
            const char partner = data[found] == '\r' ? '\n' : '\r';
            position_ = found + 1;
            if (position_ == size)
                breakPartner_ = partner;
            else if (data[position_] == partner)
                ++position_;
            line = std::string_view(data + start, found - start);
            lastTerminated_ = true;
            lastAscii_ = upperBytesSeen == 0;
            return true;
        }
    }
#endif
    return nextAcrossChunks(line);
}

}  // namespace orvane::genealogy
