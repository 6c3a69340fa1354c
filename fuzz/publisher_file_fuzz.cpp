// Publisher map files and clipboard texts: any bytes either load or give a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_shape_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::publisher;
    RegisterPublisherShapes();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TdtpDocument document;
    if (ReadDocument(document, bytes).Ok())
        (void)WriteDocument(document);
    document.Paste(bytes);
    return 0;
}
