/*
 * Formats a double in the general form. It prints the magnitude in scientific notation with 15
 * significant digits and strips that text down to a bare digit string and an exponent. The
 * exponent then decides where the caller's separator goes: exponent form outside -4 to 14, leading
 * zeros for small magnitudes, padding zeros for whole numbers. Both zeros are caught early, so
 * negative zero also reads "0".
 */
#include "atlas/core/util/general_float.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace orvane::atlas {

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string FormatGeneralFloat(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // Rounded to 15 significant digits first, so that 999999999999999.9 counts as 1E15.
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits. The longest such text (one digit,
    // point, 14 digits, "e", sign, three exponent digits) fits easily in 64 bytes.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // atoi accepts the sign after "e". For example, 1234.5 prints as "1.23450000000000e+03":
    // digits "12345" after trimming, exponent 3.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= kSignificantDigits) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    // 0.0123 has exponent -2, so it becomes "0", the separator, one zero and "123".
    if (exponent < 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // 1234.5 needs 4 integer digits and splits as "1234" and "5". 1500 has digits "15", padded
    // with two zeros to "1500".
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, integerDigits);
    out += decimalSeparator;
    out.append(digits, integerDigits);
    return out;
}

}  // namespace orvane::atlas
