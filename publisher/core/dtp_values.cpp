/*
 * Converts page-model values to and from text: numbers through the locale-independent to_chars and
 * from_chars, integers and colours as plain decimals, Booleans as words. Each parser must consume
 * the whole text, or it returns the caller's fallback, so "12mm" never passes as 12.
 */
#include "publisher/core/dtp_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace orvane::publisher {
namespace {

// ASCII-only case folding: the lengths must match, then each byte is compared with A to Z lowered,
// so "TRUE" matches "true" but non-ASCII letters must match exactly.
bool EqualsFolded(std::string_view text, std::string_view word)
{
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

}  // namespace

std::string FormatNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Turns -0.0 into +0.0, which compares equal, so a zero always writes as "0".
    if (value == 0)
        value = 0;  // no "-0"
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

double ParseNumber(std::string_view text, double fallback, double min, double max)
{
    // The 64-byte copy below bounds the length, so longer text is refused rather than cut. The
    // copy turns "2,5" into "2.5". A leading '+' is skipped because from_chars does not take one.
    // "inf" and "nan" parse but fail the finiteness test.
    if (text.empty() || text.size() > 64)
        return fallback;
    std::array<char, 64> copy{};
    std::replace_copy(text.begin(), text.end(), copy.begin(), ',', '.');
    const char* begin = copy.data();
    const char* end = copy.data() + text.size();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value) || value < min || value > max)
        return fallback;
    return value;
}

std::string FormatInteger(long long value)
{
    return std::to_string(value);
}

long long ParseInteger(std::string_view text, long long fallback, long long min, long long max)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Empty text, or a value from_chars reports as out of range, gives the fallback; "+7" reads as
    // 7.
    if (text.empty() || error != std::errc{} || stop != end || value < min || value > max)
        return fallback;
    return value;
}

std::string FormatColor(TColor color)
{
    return std::to_string(color);
}

TColor ParseColor(std::string_view text, TColor fallback)
{
    // The range is 0 to UINT32_MAX, so "-1" and "4294967296" both give the fallback.
    return static_cast<TColor>(ParseInteger(text, fallback, 0, UINT32_MAX));
}

std::string FormatBool(bool value)
{
    return value ? "True" : "False";
}

bool ParseBool(std::string_view text, bool fallback)
{
    if (EqualsFolded(text, "true") || text == "1")
        return true;
    if (EqualsFolded(text, "false") || text == "0")
        return false;
    return fallback;
}

}  // namespace orvane::publisher
