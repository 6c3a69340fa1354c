#include "genealogy/gedcom/gedcom_line_reader.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

#include "text/utf16.h"

namespace orvane::genealogy {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;

constexpr bool IsLeadSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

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
    nextLf_ = nextCr_ = NotSearched;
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

// The next CR or LF at or after the read position, or the chunk's size. The last positions found
// of each are kept, so that every byte is searched at most once for each (a CR-only file would
// otherwise search the whole chunk for an LF at every line).
std::size_t TGedcomLineReader::nextBreak()
{
    const auto search = [&](std::size_t& cached, char wanted) {
        if (cached < position_ || cached == NotSearched) {
            const void* at = std::memchr(chunk_.data() + position_, wanted, chunk_.size() - position_);
            cached = at == nullptr ? chunk_.size() : static_cast<std::size_t>(static_cast<const char*>(at) - chunk_.data());
        }
        return cached;
    };
    return std::min(search(nextLf_, '\n'), search(nextCr_, '\r'));
}

bool TGedcomLineReader::next(std::string_view& line)
{
    if (carriedReturned_) {
        carried_.clear();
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
        const std::size_t found = nextBreak();
        const std::string_view piece(chunk_.data() + position_, found - position_);
        if (found == chunk_.size()) {
            carried_.append(piece);
            position_ = chunk_.size();
            continue;
        }
        breakPartner_ = chunk_[found] == '\r' ? '\n' : '\r';
        position_ = found + 1;
        lastTerminated_ = true;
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
