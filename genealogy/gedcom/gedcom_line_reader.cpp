#include "genealogy/gedcom/gedcom_line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>

#include "genealogy/gedcom/gedcom_byte_words.h"
#include "text/utf16.h"

namespace orvane::genealogy {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;

constexpr bool IsLeadSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

using byte_words::EveryByte;
using byte_words::HasByte;

}  // namespace

TGedcomLineReader::TGedcomLineReader(std::istream& input, GedcomCodeUnits units, std::size_t skipBytes)
    : input_(input), units_(units)
{
    if (skipBytes > 0)
        input_.ignore(static_cast<std::streamsize>(skipBytes));
}

bool TGedcomLineReader::refill()
{
    if (endOfInput_)
        return false;
    if (!readBuffer_)
        readBuffer_ = std::make_unique_for_overwrite<char[]>(ChunkSize);
    input_.read(readBuffer_.get(), static_cast<std::streamsize>(ChunkSize));
    const std::string_view read(readBuffer_.get(), static_cast<std::size_t>(input_.gcount()));
    endOfInput_ = read.empty() || !input_;
    if (units_ == GedcomCodeUnits::Bytes) {
        chunk_ = read;
    } else {
        converted_.clear();
        appendUtf16(read, endOfInput_);
        chunk_ = converted_;
    }
    position_ = 0;
    return !chunk_.empty() || !endOfInput_;
}

// Converts whole code units; an odd byte or a lead surrogate at the end of the chunk waits for
// the next chunk, so that a pair split between two reads still makes one character.
void TGedcomLineReader::appendUtf16(std::string_view raw, bool atEnd)
{
    rawUnits_.append(raw);
    const auto order = units_ == GedcomCodeUnits::Utf16LittleEndian ? text::ByteOrder::LittleEndian
                                                                     : text::ByteOrder::BigEndian;
    std::size_t convertible = rawUnits_.size();
    if (!atEnd) {
        convertible -= convertible % 2;
        if (convertible >= 2) {
            const auto first = static_cast<unsigned char>(rawUnits_[convertible - 2]);
            const auto second = static_cast<unsigned char>(rawUnits_[convertible - 1]);
            const unsigned lastUnit = order == text::ByteOrder::LittleEndian ? (second << 8 | first) : (first << 8 | second);
            if (IsLeadSurrogate(lastUnit))
                convertible -= 2;
        }
    }
    converted_ += text::utf16BytesToUtf8(std::string_view(rawUnits_).substr(0, convertible), order);
    rawUnits_.erase(0, convertible);
}

// The next CR or LF at or after the read position, or the chunk's size; `ascii` tells whether
// the bytes before it are all below 0x80 and none is zero. A line is read once, for its breaks
// and its character range together: sixteen bytes at a time where the processor has vector
// registers (every x86-64 has), then eight bytes at a time, then byte by byte at the end of the
// chunk.
std::size_t TGedcomLineReader::nextBreak(bool& ascii) const
{
    const char* const data = chunk_.data();
    const std::size_t size = chunk_.size();
    std::size_t at = position_;
#if defined(__SSE2__)
    unsigned upperBytesSeen = 0;
    if (FindBreakInBlocks(data, size, at, upperBytesSeen)) {
        ascii = upperBytesSeen == 0;
        return at;
    }
    // What is left is shorter than sixteen bytes; an upper byte seen so far stays seen.
    return breakFrom(at, upperBytesSeen != 0 ? EveryByte(0x80) : 0, ascii);
#else
    return breakFrom(at, 0, ascii);
#endif
}

// nextBreak's search from `at` on, eight bytes at a time while they last; `bytesSeen` holds the
// line's bytes seen before `at` (only their top bits matter, set too for zero bytes).
std::size_t TGedcomLineReader::breakFrom(std::size_t at, std::uint64_t bytesSeen, bool& ascii) const
{
    const char* const data = chunk_.data();
    const std::size_t size = chunk_.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at, sizeof word);
            const std::uint64_t breaks = HasByte(word, '\n') | HasByte(word, '\r');
            // Zero bytes set their top bits too (less one, each is 0xFF); a byte flagged wrongly
            // by the borrow lies above a zero byte, which marks the line anyway.
            const std::uint64_t marked = word | (word - EveryByte(1));
            if (breaks != 0) {
                // The lowest flagged byte is a break for certain (only bytes above a zero byte
                // can be flagged wrongly); the bytes below it belong to the line.
                const int breakBit = std::countr_zero(breaks);
                bytesSeen |= marked & ((std::uint64_t{1} << (breakBit - 7)) - 1);
                ascii = (bytesSeen & EveryByte(0x80)) == 0;
                return at + static_cast<std::size_t>(byte_words::FirstFlaggedByte(breaks));
            }
            bytesSeen |= marked;
        }
    }
    for (; at < size && data[at] != '\n' && data[at] != '\r'; ++at)
        bytesSeen |= data[at] == '\0' ? 0x80U : static_cast<unsigned char>(data[at]);
    ascii = (bytesSeen & EveryByte(0x80)) == 0;
    return at;
}

bool TGedcomLineReader::nextAcrossChunks(std::string_view& line)
{
    if (carriedReturned_) {
        carried_.clear();
        carriedAscii_ = true;
        carriedReturned_ = false;
    }
    for (;;) {
        if (position_ == chunk_.size()) {
            if (!refill()) {
                if (carried_.empty())
                    return false;
                line = carried_;
                carriedReturned_ = true;
                lastTerminated_ = false;
                lastAscii_ = carriedAscii_;
                return true;
            }
            continue;
        }
        if (breakPartner_ != 0) {
            if (chunk_[position_] == breakPartner_)
                ++position_;
            breakPartner_ = 0;
            continue;
        }
        bool ascii = true;
        const std::size_t found = nextBreak(ascii);
        const std::string_view piece(chunk_.data() + position_, found - position_);
        if (found == chunk_.size()) {
            carried_.append(piece);
            carriedAscii_ = carriedAscii_ && ascii;
            position_ = chunk_.size();
            continue;
        }
        // After CR a following LF belongs to the same break, and the other way round; a break
        // at the end of the chunk leaves its partner to be looked for in the next chunk.
        const char partner = chunk_[found] == '\r' ? '\n' : '\r';
        position_ = found + 1;
        if (position_ == chunk_.size())
            breakPartner_ = partner;
        else if (chunk_[position_] == partner)
            ++position_;
        lastTerminated_ = true;
        if (carried_.empty()) {
            line = piece;
            lastAscii_ = ascii;
        } else {
            carried_.append(piece);
            line = carried_;
            lastAscii_ = carriedAscii_ && ascii;
            carriedReturned_ = true;
        }
        return true;
    }
}

std::size_t TGedcomLineReader::zeroBytesIn(std::string_view line) const
{
    if (std::memchr(line.data(), 0, line.size()) == nullptr)
        return 0;
    const auto zeros = static_cast<std::size_t>(std::ranges::count(line, '\0'));
    return units_ == GedcomCodeUnits::Bytes ? zeros : 2 * zeros;
}

}  // namespace orvane::genealogy
