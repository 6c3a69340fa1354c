#pragma once

// Streams the lines of a GEDCOM file without reading it whole. CR, LF, CR LF and LF CR each end
// a line (one pair is one break), since files from different systems use all four. UTF-16 input
// is turned into UTF-8 chunk by chunk before lines are split; other input is split as bytes and
// decoded line by line by the caller.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::genealogy {

enum class GedcomCodeUnits { Bytes, Utf16LittleEndian, Utf16BigEndian };

class TGedcomLineReader {
public:
    // Reads from the stream's current position; `skipBytes` leading bytes (a byte-order mark)
    // are dropped first.
    TGedcomLineReader(std::istream& input, GedcomCodeUnits units, std::size_t skipBytes = 0);

    // The next line without its break, valid until the next call; false at the end of input.
    bool next(std::string_view& line);

    // Whether the line last returned ended with a line break (a cut-off file ends without one).
    bool lastLineTerminated() const { return lastTerminated_; }
    // Whether the line last returned is plain ASCII, which every character set reads as it is.
    bool lastLineAscii() const { return lastAscii_; }

private:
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

}  // namespace orvane::genealogy
