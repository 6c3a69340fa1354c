// The SVG drawings of a page file (or a pasted text) come from anywhere: whatever their bytes, what
// is kept of them is a drawing that names nothing outside itself, so keeping it again takes nothing
// more out and changes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "publisher/core/svg_references.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::publisher;
    const TSelfContainedSvg kept = KeepSvgSelfContained(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!kept.Readable) {
        if (!kept.Svg.empty() || kept.Removed != 0)
            __builtin_trap();
        return 0;
    }
    const TSelfContainedSvg again = KeepSvgSelfContained(kept.Svg);
    if (!again.Readable || again.Removed != 0 || again.Svg != kept.Svg)
        __builtin_trap();
    return 0;
}
