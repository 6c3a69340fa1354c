#pragma once

// TGGuid: the 16-byte identity of an object source, kept across saves so that a saved layer tree
// finds its database layers again. Its text form is the usual braced one,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::engine {

struct TGGuid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    bool IsEmpty() const { return *this == TGGuid{}; }
    friend bool operator==(const TGGuid&, const TGGuid&) = default;
};

// A random (version 4) identity.
TGGuid NewGuid();

std::string GuidToString(const TGGuid& guid);

// The identity written by GuidToString (hexadecimal digits in either case); nothing for any other
// text, including one without its braces.
std::optional<TGGuid> StringToGuid(std::string_view text);

}  // namespace orvane::engine
