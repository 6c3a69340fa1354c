/*
 * Converts numbers to and from a text form that ignores the locale. FloatToStrPoint handles NaN,
 * the infinities and zero itself. For other values, decimalDigitsOf rounds the magnitude to 15
 * significant digits through scientific to_chars, drops the point and trailing zeros and parses
 * the exponent, and then fixedForm or exponentForm lays out those digits. Both parsers skip
 * leading spaces and one sign themselves, require a digit (or a point for floats) next, and accept
 * the text only when from_chars uses up all of the rest.
 */
#include "engine/core/base/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace orvane::engine {
namespace {

constexpr int SignificantDigits = 15;
constexpr int MostIntegerDigits = 15;
constexpr int SmallestFixedExponent = -5;  // 0.00001 is still written without an exponent

struct DecimalDigits {
    std::string digits;  // without trailing zeros, at least one digit
    int exponent = 0;    // the value is d.ddd x 10^exponent
};

// Rounds to 15 significant digits; std::to_chars is exact and ignores the locale.
DecimalDigits decimalDigitsOf(double magnitude)
{
    std::array<char, 64> buffer{};
    // A precision of 14 after the point gives 15 significant digits; 0.1 becomes
    // "1.00000000000000e-01", so the digits are "1" and the exponent is -1.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const auto e = text.find('e');
    DecimalDigits decimal;
    for (char c : text.substr(0, e))
        if (c != '.')
            decimal.digits += c;
    // Stops at one digit, so the digits are never empty.
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return decimal;
}

std::string exponentForm(const DecimalDigits& decimal)
{
    std::string text(1, decimal.digits.front());
    if (decimal.digits.size() > 1)
        text.append(1, '.').append(decimal.digits, 1);
    return text.append(1, 'E').append(std::to_string(decimal.exponent));
}

std::string fixedForm(const DecimalDigits& decimal)
{
    // With digits "12345": exponent 2 gives 3 integer digits and "123.45", exponent -3 gives
    // "0.0012345", and exponent 6 gives "1234500".
    const int integerDigits = decimal.exponent + 1;
    const auto digitCount = static_cast<int>(decimal.digits.size());
    std::string text;
    if (integerDigits <= 0)
        return text.append("0.").append(static_cast<std::size_t>(-integerDigits), '0').append(decimal.digits);
    if (integerDigits >= digitCount)
        return text.append(decimal.digits).append(static_cast<std::size_t>(integerDigits - digitCount), '0');
    const auto split = static_cast<std::size_t>(integerDigits);
    return text.append(decimal.digits, 0, split).append(1, '.').append(decimal.digits, split);
}

}  // namespace

std::string FloatToStrPoint(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // -0.0 also compares equal to 0.0, so it prints "0" with no sign.
    if (value == 0.0)
        return "0";
    const DecimalDigits decimal = decimalDigitsOf(std::fabs(value));
    // 1e15 has exponent 15, so 16 integer digits, and prints "1E15"; 0.00001 (exponent -5) stays
    // "0.00001"; 0.000001 prints "1E-6".
    const bool useExponent = decimal.exponent + 1 > MostIntegerDigits || decimal.exponent < SmallestFixedExponent;
    std::string text = value < 0 ? "-" : "";
    return text.append(useExponent ? exponentForm(decimal) : fixedForm(decimal));
}

double StrToFloatPoint(std::string_view text, double fallback)
{
    std::size_t at = 0;
    // Only leading spaces are skipped; any trailing blank leaves from_chars short of the end, so
    // the text is refused.
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // from_chars would also take "inf", "nan" and a second sign; a number starts with a digit or ".".
    if (at == text.size() || !((text[at] >= '0' && text[at] <= '9') || text[at] == '.'))
        return fallback;
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars starts after the sign, so the sign is applied afterwards. An out-of-range text
    // such as "1e400" reports an error and gives the fallback.
    const auto result = std::from_chars(text.data() + at, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return fallback;
    return negative ? -value : value;
}

std::optional<std::int32_t> StrToInt32(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at == text.size() || text[at] < '0' || text[at] > '9')
        return std::nullopt;
    std::int64_t magnitude = 0;
    const char* end = text.data() + text.size();
    // Parsing into 64 bits lets "-2147483648" through: the magnitude 2147483648 fits, and its
    // negation is inside the int32 range. A magnitude too large even for int64 makes from_chars
    // fail.
    const auto result = std::from_chars(text.data() + at, end, magnitude);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace orvane::engine
