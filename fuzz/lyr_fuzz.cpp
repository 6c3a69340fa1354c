// Feeds arbitrary bytes, written to a file, to the layer-file reader. Besides never crashing,
// hanging or allocating without bound, the walk must end: a file cannot hold more objects than
// it has bytes, and the documented errors are the only exceptions.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/sources/lyr_file_reader.h"

using namespace orvane::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string fileName = "/tmp/orvane_lyr_fuzz_" + std::to_string(::getpid()) + ".lyr";
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TGLYRFileReader reader(nullptr);
    reader.SetFileName(fileName);
    std::size_t objects = 0;
    try {
        for (TGMapObjectRef object = reader.First(); object; object = reader.Next()) {
            object->GetMER();
            object->GetCentroid();
            if (IGMapPoly* poly = object->AsMapPoly())
                poly->GetChains().Count();
            if (++objects > size)
                std::abort();
        }
    } catch (const EGException&) {
        // An unknown version or object class.
    }
    return 0;
}
