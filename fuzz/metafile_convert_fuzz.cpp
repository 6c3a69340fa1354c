// The EMF and WMF conversion as the program runs it: the converters work in a child process, so
// whatever damaged bytes do to them (in-process runs showed the WMF reader asking for gigabytes)
// must come back here as a message. The first byte picks the kind.
#include <cstddef>
#include <cstdint>
#include <span>

#include "publisher/core/metafile_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::publisher;
    if (size < 1)
        return 0;
    const TMetafileKind kind = data[0] & 1 ? TMetafileKind::Wmf : TMetafileKind::Emf;
    const TMetafileConversion result = ConvertMetafileToSvg(std::span<const std::uint8_t>(data + 1, size - 1), kind);
    if (result.Error.empty() == result.Svg.empty())
        __builtin_trap();  // exactly one of a drawing and a message
    return 0;
}
