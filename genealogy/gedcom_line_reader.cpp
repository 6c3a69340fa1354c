/*
 * Splits GEDCOM text from a stream into lines. It reads the input in fixed chunks and, for UTF-16
 * input, converts each chunk to UTF-8 before searching it for breaks. refill loads chunk_, and
 * next scans chunk_ from position_. next hands out a view into chunk_, or into carried_ for a line
 * that runs past a chunk's end; either view holds only until the next call to next. A CR LF or LF
 * CR pair counts as one break.
 */
#include "genealogy/gedcom_line_reader.h"

#include <algorithm>
#include <cstdint>

#include "text/utf16.h"

namespace orvane::genealogy {

namespace {

// 262144 bytes per read; in the UTF-16 modes the converted chunk can be longer or shorter than
// that.
constexpr std::size_t ChunkSize = 1 << 18;

constexpr bool IsBreak(char c) { return c == '\n' || c == '\r'; }

constexpr bool IsLeadSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

TGedcomLineReader::TGedcomLineReader(std::istream& input, GedcomCodeUnits units, std::size_t skipBytes)
    : input_(input), units_(units)
{
    // The skipped bytes are passed over before any chunk is read, so they never reach a line.
    if (skipBytes > 0)
        input_.ignore(static_cast<std::streamsize>(skipBytes));
}

bool TGedcomLineReader::refill()
{
    if (endOfInput_)
        return false;
    readBuffer_.resize(ChunkSize);
    input_.read(readBuffer_.data(), static_cast<std::streamsize>(readBuffer_.size()));
    readBuffer_.resize(static_cast<std::size_t>(input_.gcount()));
    // A short read sets the stream's failure state, so the chunk just read is the last one; an
    // empty read also ends the input.
    endOfInput_ = readBuffer_.empty() || !input_;
    if (units_ == GedcomCodeUnits::Bytes) {
        chunk_.swap(readBuffer_);
    } else {
        chunk_.clear();
        appendUtf16(readBuffer_, endOfInput_);
    }
    position_ = 0;
    // In the UTF-16 modes a chunk can come out empty while input goes on, when all it held was a
    // unit held back; true then makes next read again rather than stop.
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
        // An odd trailing byte waits for now: with 5 raw bytes, 4 are convertible and the fifth
        // stays in rawUnits_.
        convertible -= convertible % 2;
        if (convertible >= 2) {
            const auto first = static_cast<unsigned char>(rawUnits_[convertible - 2]);
            const auto second = static_cast<unsigned char>(rawUnits_[convertible - 1]);
            // Builds the last whole unit in the stream's byte order: the little-endian bytes 3D D8
            // give 0xD83D, a lead surrogate, which is held back.
            const unsigned lastUnit = order == text::ByteOrder::LittleEndian ? (second << 8 | first) : (first << 8 | second);
            if (IsLeadSurrogate(lastUnit))
                convertible -= 2;
        }
    }
    chunk_ += text::utf16BytesToUtf8(std::string_view(rawUnits_).substr(0, convertible), order);
    // What was not converted stays at the front of rawUnits_ for the next call.
    rawUnits_.erase(0, convertible);
}

bool TGedcomLineReader::next(std::string_view& line)
{
    // The previous line's text is dropped only now, so the view handed out for it stayed valid
    // until this call.
    if (carriedReturned_) {
        carried_.clear();
        carriedReturned_ = false;
    }
    for (;;) {
        if (position_ == chunk_.size()) {
            // At the end of input, text after the last break is still returned as a line, and
            // lastTerminated_ records that it had no break.
            if (!refill()) {
                if (carried_.empty())
                    return false;
                line = carried_;
                carriedReturned_ = true;
                lastTerminated_ = false;
                return true;
            }
            continue;
        }
        // Skips the second half of a CR LF or LF CR pair, even when the pair was split between two
        // chunks; two equal breaks, as in LF LF, still make an empty line.
        if (breakPartner_ != 0) {
            if (chunk_[position_] == breakPartner_)
                ++position_;
            breakPartner_ = 0;
            continue;
        }
        const auto begin = chunk_.begin() + static_cast<std::ptrdiff_t>(position_);
        const auto found = std::find_if(begin, chunk_.end(), IsBreak);
        const std::string_view piece(&*begin, static_cast<std::size_t>(found - begin));
        // No break in the rest of the chunk: the piece is kept in carried_, and the line goes on
        // in the next chunk.
        if (found == chunk_.end()) {
            carried_.append(piece);
            position_ = chunk_.size();
            continue;
        }
        breakPartner_ = *found == '\r' ? '\n' : '\r';
        position_ = static_cast<std::size_t>(found - chunk_.begin()) + 1;
        lastTerminated_ = true;
        // A line found whole in the chunk is returned as a view into chunk_ with no copy;
        // otherwise its end is appended to carried_.
        if (carried_.empty()) {
            line = piece;
        } else {
            carried_.append(piece);
            line = carried_;
            carriedReturned_ = true;
        }
        return true;
    }
}

}  // namespace orvane::genealogy
