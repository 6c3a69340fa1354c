// Feeds arbitrary text, read as engine XML, to everything that loads map data from it: a memory
// object source (settings and objects with their presenters) and a layer with its tree. Besides
// never crashing or hanging, every loaded object must be reachable by the id it was given, and
// what a source saves must load again into the same number of objects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/base/exception.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/xml/xml_document.h"

using namespace orvane::engine;

namespace {

void checkIds(TGObjectSource& source)
{
    std::uint32_t walked = 0;
    for (TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id)) {
        const TGMapObjectRef object = source.ObjectByID(id);
        if (!object || object->GetObjectID() != id)
            std::abort();
        object->GetMER();
        object->PointInObject(TGPointLL{0, 0, 0}, 1000);
        ++walked;
    }
    if (walked != source.GetObjectCount())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TGXML_Document document("Fuzz");
    document.LoadFromString(text);

    TGMemoryObjectSource source(nullptr);
    source.LoadEnvironment(&document.Root());
    source.LoadObjectsXML(&document.Root());
    checkIds(source);

    TGXML_Element saved("Data");
    source.SaveObjectsXML(saved);
    TGMemoryObjectSource reloaded(nullptr);
    reloaded.LoadObjectsXML(&saved);
    if (reloaded.GetObjectCount() != source.GetObjectCount())
        std::abort();

    TGLayer root(nullptr);
    try {
        root.Layers().LoadEnvironment(&document.Root());
        root.LoadEnvironment(&document.Root());
    } catch (const EGException&) {
        // Unknown layer classes and unit codes are reported, not survived silently.
    }
    root.GetMER();
    return 0;
}
