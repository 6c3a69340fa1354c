#include "genealogy/gedcom/gedcom_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "genealogy/gedcom/gedcom_byte_words.h"

namespace orvane::genealogy {

namespace {

// Millions of lines pass through here, most of them a few bytes long: the fields are walked by
// pointer, each byte looked at once.
constexpr bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
// Blanks and every other control character, which values are stored without at either end.
constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

const char* SkipBlanks(const char* at, const char* end)
{
    while (at != end && IsFieldBlank(*at))
        ++at;
    return at;
}

// The first blank at or after `at`, or `end`. Where the line holds eight more bytes they are
// tested at once: nearly every tag has three or four characters, so this finds its end.
const char* NextBlank(const char* at, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (end - at >= static_cast<std::ptrdiff_t>(sizeof(std::uint64_t))) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            const std::uint64_t blanks = byte_words::HasByte(word, ' ') | byte_words::HasByte(word, '\t');
            if (blanks != 0)
                return at + byte_words::FirstFlaggedByte(blanks);
            at += sizeof word;
        }
    }
    while (at != end && !IsFieldBlank(*at))
        ++at;
    return at;
}

std::string_view Between(const char* begin, const char* end)
{
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::string_view Trim(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsTrimmed(*begin))
        ++begin;
    while (end != begin && IsTrimmed(end[-1]))
        --end;
    return Between(begin, end);
}

}  // namespace

int ParseGedcomLineLevel(std::string_view line, std::string_view& rest)
{
    const char* at = line.data();
    const char* end = at + line.size();
    // Nearly every line is "N TAG...": one digit, one blank, nothing to trim at either end.
    if (line.size() >= 3 && IsDigit(at[0]) && at[1] == ' ' && !IsTrimmed(at[2]) && !IsTrimmed(end[-1])) {
        rest = Between(at + 2, end);
        return at[0] - '0';
    }
    while (at != end && IsTrimmed(*at))
        ++at;
    if (at == end || !IsDigit(*at))
        return NoGedcomLevel;
    while (IsTrimmed(end[-1]))  // stops at the digit at the latest
        --end;

    int level = 0;
    do {
        if (level <= MaxGedcomLevel)
            level = level * 10 + (*at - '0');
        ++at;
    } while (at != end && IsDigit(*at));
    if (at != end && !IsFieldBlank(*at))
        return NoGedcomLevel;  // "1NAME": the level runs into the next field
    rest = Between(SkipBlanks(at, end), end);
    return std::min(level, MaxGedcomLevel);
}

void ParseGedcomLineTag(std::string_view& rest, TGedcomLine& fields)
{
    const char* at = rest.data();
    const char* const end = at + rest.size();
    fields.xref = {};
    fields.tagText = {};
    fields.tag = UnknownGedcomTag;
    if (at != end && *at == '@') {
        const char* const close = std::find(at + 1, end, '@');
        if (close == end) {
            rest = {};
            return;  // the tag stays unknown
        }
        fields.xref = Between(at + 1, close);
        at = SkipBlanks(close + 1, end);
    }
    const char* const tagEnd = NextBlank(at, end);
    fields.tagText = Between(at, tagEnd);
    fields.tag = TagCode(fields.tagText);
    rest = Between(SkipBlanks(tagEnd, end), end);
}

void ParseGedcomLineValue(std::string_view rest, TGedcomLine& fields)
{
    const std::string_view value = Trim(rest);
    fields.isPointer = value.size() >= 2 && value.front() == '@' && value.back() == '@';
    fields.value = fields.isPointer ? std::string_view{} : value;
    fields.pointer = fields.isPointer ? value.substr(1, value.size() - 2) : std::string_view{};
}

std::optional<TGedcomLine> ParseGedcomLine(std::string_view line)
{
    std::string_view rest;
    const int level = ParseGedcomLineLevel(line, rest);
    if (level == NoGedcomLevel)
        return std::nullopt;
    TGedcomLine fields;
    fields.level = level;
    ParseGedcomLineTag(rest, fields);
    ParseGedcomLineValue(rest, fields);
    return fields;
}

}  // namespace orvane::genealogy
