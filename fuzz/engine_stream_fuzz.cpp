// Reads arbitrary bytes through the engine's typed stream reader: every value kind, including the
// strings whose lengths come from the bytes, must stay inside the input and allocate no more
// than it holds.
#include "engine/core/geometry/stream_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::engine;
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>(data[i]);
    TGMemoryStream stream(std::move(bytes));
    TGStreamReader reader(stream);
    std::size_t text = 0;
    // The first byte of each step picks what to read next, as record readers mix value kinds.
    while (reader.Ok() && stream.Remaining() > 0) {
        switch (reader.ReadByte() % 8) {
        case 0: text += reader.ReadString().size(); break;
        case 1: text += reader.ReadLongString().size(); break;
        case 2: text += reader.ReadShortString().size(); break;
        case 3: reader.ReadPointLL(true, false); break;
        case 4: reader.ReadPointLL(false, true); break;
        case 5: reader.ReadMER(); break;
        case 6: reader.ReadDouble(); break;
        default: reader.ReadPoint(); break;
        }
    }
    if (text > size)
        std::abort();
    return 0;
}
