#pragma once

// Numbers given on the command line. The whole argument must be the number: no blanks, no sign
// other than a leading minus, nothing after it. Decimal points are always '.', whatever the
// locale, and infinities and NaN are not numbers.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace orvtool {

// The argument as a number of the type, or nothing when it is not one or does not fit. `base`
// applies to whole numbers only.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10)
{
    Number value{};
    const char* const end = text.data() + text.size();
    std::from_chars_result read{};
    if constexpr (std::is_integral_v<Number>)
        read = std::from_chars(text.data(), end, value, base);
    else
        read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc{} || read.ptr != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

// Stores the argument's number in `value`; false, and `value` left as it was, when it is not one.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10)
{
    const std::optional<Number> parsed = ParseNumber<Number>(text, base);
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

}  // namespace orvtool
