#include "genealogy/gedcom/gedcom_line.h"

namespace orvane::genealogy {

namespace {

constexpr bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsFieldBlank(text[i]))
        ++i;
    return text.substr(i);
}

// Trims blanks and every other control character, as values are stored trimmed.
std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

std::string_view TakeWord(std::string_view& rest)
{
    std::size_t end = 0;
    while (end < rest.size() && !IsFieldBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(0, end);
    rest = SkipBlanks(rest.substr(end));
    return word;
}

}  // namespace

std::optional<TGedcomLine> ParseGedcomLineHead(std::string_view line, std::string_view& rest)
{
    rest = Trim(line);
    if (rest.empty() || !IsDigit(rest.front()))
        return std::nullopt;

    TGedcomLine fields;
    std::size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) {
        if (fields.level <= MaxGedcomLevel)
            fields.level = fields.level * 10 + (rest[digits] - '0');
        ++digits;
    }
    if (digits < rest.size() && !IsFieldBlank(rest[digits]))
        return std::nullopt;  // "1NAME": the level runs into the next field
    if (fields.level > MaxGedcomLevel)
        fields.level = MaxGedcomLevel;
    rest = SkipBlanks(rest.substr(digits));

    if (!rest.empty() && rest.front() == '@') {
        const std::size_t close = rest.find('@', 1);
        if (close == std::string_view::npos) {
            rest = {};
            return fields;  // the tag stays unknown
        }
        fields.xref = rest.substr(1, close - 1);
        rest = SkipBlanks(rest.substr(close + 1));
    }

    fields.tagText = TakeWord(rest);
    fields.tag = TagCode(fields.tagText);
    return fields;
}

void ParseGedcomLineValue(std::string_view rest, TGedcomLine& fields)
{
    const std::string_view value = Trim(rest);
    if (value.size() >= 2 && value.front() == '@' && value.back() == '@') {
        fields.pointer = value.substr(1, value.size() - 2);
        fields.isPointer = true;
    } else {
        fields.value = value;
    }
}

std::optional<TGedcomLine> ParseGedcomLine(std::string_view line)
{
    std::string_view rest;
    auto fields = ParseGedcomLineHead(line, rest);
    if (fields)
        ParseGedcomLineValue(rest, *fields);
    return fields;
}

}  // namespace orvane::genealogy
