#pragma once

// Numbers as orvtool prints them: a fixed count of decimals after a '.', whatever the locale the
// process runs under (orvtool takes the user's locale at start-up, as the program does, and
// printf would follow it).

#include <array>
#include <charconv>
#include <string>

namespace orvtool {

inline std::string FixedText(double value, int decimals)
{
    std::array<char, 400> text{};  // room for the largest double in fixed form
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return std::string(text.data(), written.ptr);
}

}  // namespace orvtool
