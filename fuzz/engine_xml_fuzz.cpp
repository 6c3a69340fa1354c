// Feeds arbitrary bytes to the engine's XML parser. Besides never crashing or hanging, the
// one-line form must be stable: reading what the writer produced writes the same text again.
#include "engine/core/xml/xml_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using orvane::engine::TGXML_Document;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TGXML_Document document("Fuzz");
    document.LoadFromString(text);
    const std::string once = document.SaveToString();
    TGXML_Document again("Fuzz");
    again.LoadFromString(once);
    if (again.SaveToString() != once)
        std::abort();
    return 0;
}
