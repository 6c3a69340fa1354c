/*
 * Gives bounded views of the fixed-size records of two byte streams, follows chains of auxiliary
 * blocks to gather their data, decodes gathered UTF-16LE bytes as text, and splits stored person
 * names into parts. Every read goes through the counts, so a number outside a stream yields a view
 * of one shared array of zeros instead of a read past the vector. ReadChain is built on
 * ReadAuxBlock and ReadText on ReadChain, so a damaged link only produces zeros, an early stop or
 * a shorter result. SplitName works on the name text alone and touches neither stream.
 */
#include "genealogy/ftm/ftm_database.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "engine/core/base/byte_io.h"
#include "genealogy/gen_text.h"
#include "text/utf16.h"

namespace orvane::genealogy {

using engine::readLittleEndian;

namespace {

// One zero array serves both record sizes because recordOf takes only its first `size` bytes, so
// kIndividualSize must not be smaller than kBlockSize.
constexpr std::array<std::byte, TFtmDatabase::kIndividualSize> kZeros{};

std::int32_t countOf(const std::vector<std::byte>& stream, std::size_t size)
{
    // Counts whole records only: a 300-byte stream of 128-byte records counts 2 and its last 44
    // bytes are never read. The clamp keeps a huge stream from wrapping to a negative count.
    return static_cast<std::int32_t>(std::min<std::size_t>(stream.size() / size, std::numeric_limits<std::int32_t>::max()));
}

std::span<const std::byte> recordOf(const std::vector<std::byte>& stream, std::int32_t n, std::int32_t count,
                                    std::size_t size)
{
    // Record 0 reads as zeros along with negative and too-large numbers, so callers can pass raw
    // numbers taken from the file unchecked. With count 3, numbers 1 and 2 read the stream and 3
    // reads zeros.
    if (n <= 0 || n >= count)
        return std::span<const std::byte>(kZeros).first(size);
    // Since n is below the count, n times size lies inside the vector.
    return std::span<const std::byte>(stream).subspan(static_cast<std::size_t>(n) * size, size);
}

// Remembers the blocks a chain has visited: a short list for the usual chain of a block or
// two, a hash set once a chain grows long.
class VisitedBlocks {
public:
    // Whether the block was visited before; marks it visited.
    bool visit(std::int32_t block)
    {
        // Once the set holds the blocks, the list is never consulted again; insert reports false
        // in `second` when the block was already present.
        if (!many_.empty())
            return !many_.insert(block).second;
        if (std::ranges::find(few_, block) != few_.end())
            return true;
        few_.push_back(block);
        // At the 33rd block the list is copied into the set, and every later call takes the set
        // branch above.
        if (few_.size() > 32)
            many_.insert(few_.begin(), few_.end());
        return false;
    }

private:
    std::vector<std::int32_t> few_;
    std::unordered_set<std::int32_t> many_;
};

std::string upperAscii(std::string_view text)
{
    // Only ASCII a to z change; bytes of multibyte UTF-8 sequences fall outside that range and
    // pass through.
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool isOneOf(std::string_view word, std::initializer_list<std::string_view> list)
{
    // The list entries must be upper case, since only the word is upper-cased: "jr." and "Jr."
    // both match "JR.".
    const std::string upper = upperAscii(word);
    return std::ranges::find(list, upper) != list.end();
}

bool isSuffix(std::string_view word)
{
    return isOneOf(word, {"JR", "JR.", "JUNIOR", "SR", "SR.", "SENIOR", "II", "III"});
}

bool isSurnamePrefix(std::string_view word)
{
    // A word matches only whole, so "Mc" is a prefix but "McDonald" is not.
    return isOneOf(word, {"DAL", "DA",   "DELA",  "DELOS", "DEL",   "DEN",   "DES",    "DE",     "DI",  "DU",
                          "D'",  "LE",   "LA",    "LOS",   "LO",    "L'",    "MAC",    "MC",     "O'",  "SANTA",
                          "SAN", "SAINT", "ST",   "ST.",   "VANDEN", "VANDER", "VAN",  "VONDEN", "VONDER", "VON"});
}

std::string_view trimRight(std::string_view text)
{
    // Every byte up to and including the space counts as a blank, so tabs and other control
    // characters are dropped too: "Smith \t" becomes "Smith".
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// Takes the last word (the characters after the last blank) off `text`; nothing when the text
// holds no blank, since the first word is never taken.
bool takeLastWord(std::string_view& text, std::string_view& word)
{
    // Trimming first keeps trailing blanks from making an empty last word: "John Smith " yields
    // "Smith".
    text = trimRight(text);
    // Only a space separates words here; a tab inside the text does not.
    const auto blank = text.find_last_of(' ');
    if (blank == std::string_view::npos)
        return false;
    word = text.substr(blank + 1);
    text = text.substr(0, blank);
    return true;
}

}  // namespace

TFtmDatabase::TFtmDatabase(std::vector<std::byte> individuals, std::vector<std::byte> auxiliary)
    : individuals_(std::move(individuals)), auxiliary_(std::move(auxiliary))
{
}

std::int32_t TFtmDatabase::IndividualCount() const
{
    return countOf(individuals_, kIndividualSize);
}

std::int32_t TFtmDatabase::AuxBlockCount() const
{
    return countOf(auxiliary_, kBlockSize);
}

std::span<const std::byte> TFtmDatabase::ReadIndividual(std::int32_t n) const
{
    return recordOf(individuals_, n, IndividualCount(), kIndividualSize);
}

std::span<const std::byte> TFtmDatabase::ReadAuxBlock(std::int32_t n) const
{
    return recordOf(auxiliary_, n, AuxBlockCount(), kBlockSize);
}

std::size_t TFtmDatabase::ZeroedAuxBlocks() const
{
    std::size_t zeroed = 0;
    std::size_t run = 0;
    // A run is counted only when it is at least 8 blocks long: zeros in blocks 3 to 12 add 10,
    // zeros in blocks 20 to 24 add nothing.
    const auto endRun = [&] {
        if (run >= kBlocksPerSmallestSector)
            zeroed += run;
        run = 0;
    };
    // Starts at block 1 as block 0 is unused; any block with a non-zero byte closes the current
    // run.
    for (std::int32_t block = 1; block < AuxBlockCount(); ++block) {
        const auto bytes = ReadAuxBlock(block);
        if (std::ranges::all_of(bytes, [](std::byte b) { return b == std::byte{0}; }))
            ++run;
        else
            endRun();
    }
    // Closes a run that reaches the last block, which the loop itself never ends.
    endRun();
    return zeroed;
}

std::vector<std::byte> TFtmDatabase::ReadChain(std::int32_t first) const
{
    std::vector<std::byte> data;
    // The cap on the total: a stream of 100 blocks allows at most 5000 bytes, so a garbage length
    // field cannot set an unbounded target.
    const std::int64_t longest = std::int64_t{AuxBlockCount()} * kChainDataSize;
    std::int64_t total = 0;
    VisitedBlocks visited;
    // The loop stops at a link of 0 or less, at a block seen before, or once the total is
    // gathered. A block beyond the stream reads as zeros, so its link ends the chain and its zero
    // length keeps the current total.
    for (std::int32_t block = first; block > 0 && !visited.visit(block);) {
        const auto bytes = ReadAuxBlock(block);
        // A zero length keeps the previous total. A negative length clamps to 0, and so does a
        // first block with length 0; either way the check below ends the chain with nothing
        // gathered.
        if (const auto length = readLittleEndian<std::int32_t>(bytes.data() + kChainLengthAt); length != 0)
            total = std::clamp<std::int64_t>(length, 0, longest);
        // The bytes still needed, never negative: with a total of 120 and 100 gathered, 20 are
        // wanted and the chunk takes 20 of the block's 50.
        const auto wanted = static_cast<std::size_t>(total) - std::min(data.size(), static_cast<std::size_t>(total));
        const auto chunk = bytes.subspan(kChainDataAt, std::min(wanted, kChainDataSize));
        data.insert(data.end(), chunk.begin(), chunk.end());
        if (data.size() >= static_cast<std::size_t>(total))
            break;
        block = readLittleEndian<std::int32_t>(bytes.data() + kChainNextAt);
    }
    return data;
}

std::string TFtmDatabase::ReadText(std::int32_t first, std::int32_t skip) const
{
    if (first == 0)
        return {};
    const auto bytes = ReadChain(first);
    // A skip of 0 or 1 skips nothing; larger skips are capped at the data's size so subspan stays
    // in range.
    const std::size_t skipped = skip > 1 ? std::min<std::size_t>(static_cast<std::size_t>(skip), bytes.size()) : 0;
    return FtmUtf16Text(std::span<const std::byte>(bytes).subspan(skipped));
}

std::string FtmUtf16Text(std::span<const std::byte> bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        const auto unit = readLittleEndian<std::uint16_t>(bytes.data() + at);
        if (unit == 0)
            break;
        units.push_back(static_cast<char16_t>(unit));
    }
    // The units go to utf16ToUtf8 as read, including any surrogate units.
    return text::utf16ToUtf8(units);
}

TFtmName TFtmDatabase::SplitName(std::string_view name)
{
    // The name ends at its first NUL character, and blanks around it are trimmed before any split.
    name = TrimBlanks(name.substr(0, name.find('\0')));
    TFtmName split;
    // "John\Smith\Jr." gives given "John", surname "Smith", suffix "Jr."; with one backslash,
    // "John\Smith" has no suffix.
    if (const auto backslash = name.find('\\'); backslash != std::string_view::npos) {
        split.Given = TrimBlanks(name.substr(0, backslash));
        std::string_view surname = name.substr(backslash + 1);
        if (const auto second = surname.find('\\'); second != std::string_view::npos) {
            split.Suffix = TrimBlanks(surname.substr(second + 1));
            surname = surname.substr(0, second);
        }
        split.Surname = TrimBlanks(surname);
    } else {
        std::string_view rest = name;
        std::string_view word;
        if (!takeLastWord(rest, word)) {
            // A name of one word is kept as the surname, as the program's own exports write it.
            split.Surname = std::string(name);
            if (split.Surname.ends_with(','))
                split.Surname.pop_back();
            return split;
        }
        // "John Smith Jr" gives suffix "Jr", surname "Smith", given "John". For "Smith Jr" no word
        // is left after the suffix, so the surname is empty and "Smith" becomes the given name.
        if (isSuffix(word)) {
            split.Suffix = TrimBlanks(word);
            if (!takeLastWord(rest, word))
                word = {};
        }
        std::string surname(TrimBlanks(word));
        std::string_view before = rest;
        // Only one prefix word is joined: "Ludwig van Beethoven" gives surname "van Beethoven",
        // but "Maria de la Cruz" gives surname "la Cruz" and given "Maria de".
        if (std::string_view prefix; takeLastWord(before, prefix) && isSurnamePrefix(prefix)) {
            surname = std::string(prefix) + " " + surname;
            rest = before;
        }
        split.Surname = std::string(TrimBlanks(surname));
        split.Given = TrimBlanks(rest);
    }
    // One trailing comma is dropped, so "John Smith," gives surname "Smith".
    if (split.Surname.ends_with(','))
        split.Surname.pop_back();
    return split;
}

}  // namespace orvane::genealogy
