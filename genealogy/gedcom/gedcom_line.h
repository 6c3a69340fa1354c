#pragma once

// One GEDCOM line split into its fields: level, optional cross-reference identifier, tag and
// value ("1 HUSB @I1@", "0 @F2@ FAM"). The fields are views into the line.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "genealogy/gedcom/gedcom_byte_words.h"
#include "genealogy/gedcom/gedcom_tags.h"

namespace orvane::genealogy {

// Deeper levels are read as this one: a tree is never deeper than 100 lines, so walking and
// freeing it stays cheap whatever a file claims.
inline constexpr int MaxGedcomLevel = 99;

struct TGedcomLine {
    int level = 0;
    std::string_view xref;     // without the enclosing at signs
    GedcomTagCode tag = UnknownGedcomTag;
    std::string_view tagText;  // as written, for tags the table does not know
    std::string_view value;    // trimmed; empty when the value is a pointer
    std::string_view pointer;  // a value enclosed in at signs, without them
    bool isPointer = false;
};

// Splits one line. Blanks and tabs may lead the line and may repeat between the fields. Returns
// nothing for a blank line and for a line that does not begin with a level number (such a line
// is malformed). A cross-reference without its closing at sign leaves the tag unknown, so the
// line is dropped like any line with an unknown tag.
std::optional<TGedcomLine> ParseGedcomLine(std::string_view line);

// The same in three steps, for a reader that drops most lines by their level or tag alone, so
// that a dropped line is read no further than needed. The level step gives NoGedcomLevel exactly
// where ParseGedcomLine gives nothing (a plain number, as a returned optional costs a stall in
// the hot loop) and sets `rest` to the trimmed text after the level; the tag step splits the
// identifier and tag off `rest` and leaves the value's text in it; the value step fills the
// value fields from that text. Each step sets every field it reads, so one TGedcomLine can serve
// line after line.
inline constexpr int NoGedcomLevel = -1;

namespace detail {

constexpr bool IsGedcomFieldBlank(char c) { return c == ' ' || c == '\t'; }
// Blanks and every other control character, which values are stored without at either end.
constexpr bool IsGedcomTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

int ParseUncommonGedcomLineLevel(std::string_view line, std::string_view& rest);
// Splits "@XREF@" and the blanks after it off `rest`; false (with `rest` emptied) when the
// closing at sign is missing.
bool SplitGedcomXRef(std::string_view& rest, TGedcomLine& fields);
// The tag step after the identifier, byte by byte: for a tag of more than eight characters.
void ParseLongGedcomTag(std::string_view& rest, TGedcomLine& fields);

// The first bytes of `text` (at most eight) in one little-endian word, zeros after its end. Only
// the text's own bytes are read.
inline std::uint64_t LoadGedcomWord(const char* text, std::size_t size)
{
    std::uint64_t word = 0;
    if (size >= sizeof word) {
        std::memcpy(&word, text, sizeof word);
    } else if (size >= 4) {
        // Two overlapping four-byte loads: the bytes they share are the same in both.
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, text, 4);
        std::memcpy(&high, text + size - 4, 4);
        word = low | (std::uint64_t{high} << (8 * (size - 4)));
    } else {
        for (std::size_t i = 0; i < size; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return word;
}

}  // namespace detail

// The three steps are inline: they run for millions of lines, and the common forms take a few
// instructions each; what is uncommon goes out of line.
inline int ParseGedcomLineLevel(std::string_view line, std::string_view& rest)
{
    const char* const at = line.data();
    // Nearly every line is "N TAG...": one digit, one blank, nothing to trim at either end.
    if (line.size() >= 3 && static_cast<unsigned char>(at[0] - '0') < 10 && at[1] == ' ' &&
        !detail::IsGedcomTrimmed(at[2]) && !detail::IsGedcomTrimmed(line.back())) {
        rest = line.substr(2);
        return at[0] - '0';
    }
    return detail::ParseUncommonGedcomLineLevel(line, rest);
}

// The tag is found from one word of the line's first eight bytes: where its first blank is, and
// (for the three or four letters every table tag has) its packed name.
inline void ParseGedcomLineTag(std::string_view& rest, TGedcomLine& fields)
{
    fields.xref = {};
    if (!rest.empty() && rest.front() == '@' && !detail::SplitGedcomXRef(rest, fields))
        return;
    if constexpr (std::endian::native != std::endian::little) {
        detail::ParseLongGedcomTag(rest, fields);
        return;
    }
    const char* const at = rest.data();
    const std::size_t size = rest.size();
    const std::uint64_t word = detail::LoadGedcomWord(at, size);
    std::uint64_t ends = byte_words::HasByte(word, ' ') | byte_words::HasByte(word, '\t');
    if (size < sizeof word)
        ends |= std::uint64_t{0x80} << (8 * size);  // the text's end ends the tag too
    if (ends == 0) {
        detail::ParseLongGedcomTag(rest, fields);
        return;
    }
    // Only bytes above a blank can be flagged wrongly, so the lowest flag is the tag's end.
    const auto tagSize = static_cast<std::size_t>(byte_words::FirstFlaggedByte(ends));
    fields.tagText = rest.substr(0, tagSize);
    fields.tag = UnknownGedcomTag;
    if (tagSize == 3 || tagSize == 4) {
        const auto letters = static_cast<std::uint32_t>(word) & (tagSize == 4 ? 0xFFFFFFFFU : 0x00FFFFFFU);
        fields.tag = detail::FindPackedTagIgnoringCase(__builtin_bswap32(letters));
    }
    std::size_t valueAt = tagSize;
    while (valueAt != size && detail::IsGedcomFieldBlank(at[valueAt]))
        ++valueAt;
    rest = rest.substr(valueAt);
}

inline void ParseGedcomLineValue(std::string_view rest, TGedcomLine& fields)
{
    const char* begin = rest.data();
    const char* end = begin + rest.size();
    while (begin != end && detail::IsGedcomTrimmed(*begin))
        ++begin;
    while (end != begin && detail::IsGedcomTrimmed(end[-1]))
        --end;
    const std::string_view value(begin, static_cast<std::size_t>(end - begin));
    fields.isPointer = value.size() >= 2 && value.front() == '@' && value.back() == '@';
    fields.value = fields.isPointer ? std::string_view{} : value;
    fields.pointer = fields.isPointer ? value.substr(1, value.size() - 2) : std::string_view{};
}

}  // namespace orvane::genealogy
