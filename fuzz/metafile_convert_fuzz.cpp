// The EMF and WMF converters, in this process, so that a crash in them shows here (the program
// itself converts in a child process). The first byte picks the kind.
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
    (void)ConvertMetafileInProcess(std::span<const std::uint8_t>(data + 1, size - 1), kind);
    return 0;
}
