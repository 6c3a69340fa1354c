/*
 * The out-of-line half of the GEDCOM line splitter: the level forms the inline fast path rejects,
 * identifier splitting and tags longer than eight bytes. ParseGedcomLine chains the level, tag and
 * value steps on one shared `rest`, each step consuming its field from the front.
 */
#include "genealogy/gedcom/gedcom_line.h"

#include <algorithm>

namespace orvane::genealogy {

namespace {

// The uncommon forms of lines: the fields are walked by pointer, each byte looked at once.
constexpr bool IsFieldBlank(char c) { return detail::IsGedcomFieldBlank(c); }
// Characters below '0' wrap to large unsigned values, so one compare checks both bounds ('/' gives
// 255).
constexpr bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
constexpr bool IsTrimmed(char c) { return detail::IsGedcomTrimmed(c); }

const char* SkipBlanks(const char* at, const char* end)
{
    while (at != end && IsFieldBlank(*at))
        ++at;
    return at;
}

std::string_view Between(const char* begin, const char* end)
{
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

namespace detail {

int ParseUncommonGedcomLineLevel(std::string_view line, std::string_view& rest)
{
    const char* at = line.data();
    const char* end = at + line.size();
    while (at != end && IsTrimmed(*at))
        ++at;
    if (at == end || !IsDigit(*at))
        return NoGedcomLevel;
    // Needs no bound check: `at` sits on a digit, which is not trimmed.
    while (IsTrimmed(end[-1]))  // stops at the digit at the latest
        --end;

    int level = 0;
    do {
        // Digits past the cap are consumed but not accumulated, so the int cannot overflow:
        // "12345" stops at 123 and returns 99.
        if (level <= MaxGedcomLevel)
            level = level * 10 + (*at - '0');
        ++at;
    } while (at != end && IsDigit(*at));
    if (at != end && !IsFieldBlank(*at))
        return NoGedcomLevel;  // "1NAME": the level runs into the next field
    rest = Between(SkipBlanks(at, end), end);
    return std::min(level, MaxGedcomLevel);
}

bool SplitGedcomXRef(std::string_view& rest, TGedcomLine& fields)
{
    const char* const at = rest.data();
    const char* const end = at + rest.size();
    // The search starts past the leading '@' that the caller checked.
    const char* const close = std::find(at + 1, end, '@');
    if (close == end) {
        fields.tagText = {};
        fields.tag = UnknownGedcomTag;
        rest = {};
        return false;
    }
    fields.xref = Between(at + 1, close);
    rest = Between(SkipBlanks(close + 1, end), end);
    return true;
}

void ParseLongGedcomTag(std::string_view& rest, TGedcomLine& fields)
{
    const char* const at = rest.data();
    const char* const end = at + rest.size();
    const char* tagEnd = at;
    while (tagEnd != end && !IsFieldBlank(*tagEnd))
        ++tagEnd;
    fields.tagText = Between(at, tagEnd);
    fields.tag = TagCode(fields.tagText);
    rest = Between(SkipBlanks(tagEnd, end), end);
}

}  // namespace detail

std::optional<TGedcomLine> ParseGedcomLine(std::string_view line)
{
    std::string_view rest;
    const int level = ParseGedcomLineLevel(line, rest);
    if (level == NoGedcomLevel)
        return std::nullopt;
    TGedcomLine fields;
    fields.level = level;
    // Must run before the value step, which reads only what the tag step leaves in `rest`.
    ParseGedcomLineTag(rest, fields);
    ParseGedcomLineValue(rest, fields);
    return fields;
}

}  // namespace orvane::genealogy
