/*
 * Text helpers shared by the importers: ASCII case-insensitive comparison, search and replace;
 * reading a decimal field at a fixed position; repairing malformed UTF-8 through
 * text::nextCodePoint; and checking coordinate ranges.
 */
#include "genealogy/import_text.h"

#include "genealogy/gen_text.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane::genealogy {
namespace {

// Only A to Z are folded; every other byte, UTF-8 included, compares exactly.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(char a, char b) { return foldAscii(a) == foldAscii(b); }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameIgnoringCase);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view from, std::string_view to)
{
    // Returning early also stops the loop from finding an empty match at the same position
    // forever.
    if (from.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        // The search resumes after the last match, so the replacement is never rescanned.
        // Replacing "aa" with "b" in "aAa" gives "ba".
        const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), from.begin(),
                                       from.end(), sameIgnoringCase);
        const auto at = static_cast<std::size_t>(found - text.begin());
        result.append(text.substr(start, at - start));
        if (found == text.end())
            return result;
        result.append(to);
        start = at + from.size();
    }
}

int DecimalField(std::string_view text, std::size_t position, std::size_t length)
{
    // substr clamps the length at the text's end. Example: DecimalField("AB 12 ", 2, 4) takes " 12
    // ", trims it to "12", and returns 12.
    if (position >= text.size())
        return 0;
    const std::string_view field = TrimBlanks(text.substr(position, length));
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Trailing characters such as "12a", a leading "+", or a value too large for int all give 0.
    return error == std::errc{} && end == field.data() + field.size() ? value : 0;
}

std::string CheckedUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        const char32_t codePoint = text::nextCodePoint(text, position);
        // U+FFFD that came from bytes other than its own encoding marks a malformed sequence,
        // which is replaced with one U+FFFD per step. Well-formed bytes, a genuine U+FFFD
        // included, are copied unchanged.
        if (codePoint == text::kReplacementCharacter && text.substr(start, position - start) != "\uFFFD")
            text::appendUtf8(result, codePoint);
        else
            result.append(text.substr(start, position - start));
    }
    return result;
}

bool IsValidCoordinatePair(double latitude, double longitude)
{
    // NaN and infinities fail isfinite. The bounds are inclusive, so 90 and -180 pass.
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

}  // namespace orvane::genealogy
