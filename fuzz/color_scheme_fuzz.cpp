// Colour scheme files ("NAME.colors") are shared between users and machines: any bytes must read
// as a scheme or fail with EAppXMLError, and whatever was read must write out and read back the
// same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "atlas/core/options/color_schemes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::atlas;
    TAtlasColors colors;
    try {
        colors = ColorSchemeFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EAppXMLError&) {
        return 0;
    }
    if (!(ColorSchemeFromBytes(ColorSchemeToBytes(colors)) == colors))
        __builtin_trap();
    return 0;
}
