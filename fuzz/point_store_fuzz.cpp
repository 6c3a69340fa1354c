// Reads arbitrary bytes as a point record and as a chain record. Whatever the bytes, reading
// ends in a store or an EGException; a store that was read writes a record that reads back to
// the same points.

#include "engine/core/base/exception.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/point_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace orvane::engine;

std::vector<std::byte> bytesOf(const std::uint8_t* data, std::size_t size)
{
    const auto* begin = reinterpret_cast<const std::byte*>(data);
    return {begin, begin + size};
}

void checkRoundTrip(const TGPointStore& store)
{
    // Fine stores hold exactly the points read; coarse ones are quantised again on writing.
    if (store.Coarse())
        return;
    TGMemoryStream out;
    TGStreamWriter writer(out);
    store.WritePoints(writer);
    out.SetPosition(0);
    TGStreamReader reader(out);
    TGPointStore again;
    again.ReadPoints(reader);
    if (again.Count() != store.Count())
        std::abort();
    for (std::int32_t i = 0; i < store.Count(); ++i)
        if (!(MakePointLLH(store.GetPoint(i).Longitude, store.GetPoint(i).Latitude, store.GetPoint(i).Height)
              == again.GetPoint(i)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::byte> bytes = bytesOf(data, size);

    try {
        TGMemoryStream stream(bytes);
        TGStreamReader reader(stream);
        TGPointStore store;
        store.ReadPoints(reader);
        (void)store.GetMER();
        (void)store.Centroid();
        checkRoundTrip(store);
    } catch (const EGException&) {
    }

    try {
        TGMemoryStream stream(bytes);
        TGChainStore chains;
        chains.LoadFromStream(stream);
        (void)chains.GetMER();
        (void)chains.Centroid();
        TGMemoryStream out;
        chains.SaveToStream(out);
    } catch (const EGException&) {
    }
    return 0;
}
