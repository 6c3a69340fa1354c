// orvtool commands of the engine's map objects and layers.
#include "command.h"

#include "engine/core/base/exception.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/xml/xml_document.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace orvtool {
namespace {

using namespace orvane::engine;

// Reads the engine XML file into `document`; false (after saying why) when it cannot.
bool readDocument(const Invocation& call, const char* command, TGXML_Document& document)
{
    const std::filesystem::path file = call.args[0];
    try {
        if (document.LoadFromFile(file))
            return true;
        call.err << "orvtool " << command << ": cannot read " << file.string() << ": no such file\n";
    } catch (const EGException& error) {
        call.err << "orvtool " << command << ": cannot read " << file.string() << ": " << error.what() << "\n";
    }
    return false;
}

// Loads FILE (an element with "Presenters" and "Objects" children) into a memory source and
// lists its presenters and objects, one a line.
int mapObjects(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool map-objects FILE\n";
        return 2;
    }
    TGXML_Document document("Objects");
    if (!readDocument(call, "map-objects", document))
        return 1;
    TGMemoryObjectSource source(nullptr);
    source.LoadObjectsXML(&document.Root());
    for (int index = 0; index < source.Presenters().GetCount(); ++index) {
        const TGPresenter& presenter = source.Presenters().GetPresenter(index);
        call.out << "presenter " << presenter.PresenterID() << " " << presenter.ClassName() << " next "
                 << presenter.NextPresenterID() << "\n";
    }
    for (TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id)) {
        const TGMapObjectRef object = source.ObjectByID(id);
        call.out << "object " << id << " " << object->GetClassName() << " presenter " << object->GetPresenterID()
                 << " centroid " << PointLLToStr(object->GetCentroid()) << " mer " << MERToStr(object->GetMER())
                 << (object->GetHidden() ? " hidden" : "") << " csl " << object->GetObjectDataCSL() << "\n";
    }
    return 0;
}

void listLayer(const Invocation& call, const TGLayer& layer, int depth)
{
    call.out << std::string(2 * static_cast<std::size_t>(depth), ' ') << "layer " << layer.GetName() << " source "
             << layer.GetObjectSource().ClassName() << " alpha "
             << int{layer.AlphaBlend()} << (layer.Visible() ? "" : " hidden") << (layer.Enabled() ? "" : " disabled")
             << " presenters " << layer.Presenters().GetCount() << "\n";
    for (int index = 0; index < layer.Layers().GetCount(); ++index)
        listLayer(call, layer.Layers().GetLayer(index), depth + 1);
}

// Loads FILE as the "Layers" element of a layer tree and prints the tree, a layer a line.
int layerTree(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool layer-tree FILE\n";
        return 2;
    }
    TGXML_Document document("Layers");
    if (!readDocument(call, "layer-tree", document))
        return 1;
    TGLayer root(nullptr);
    try {
        root.Layers().LoadEnvironment(&document.Root());
    } catch (const EGException& error) {
        call.err << "orvtool layer-tree: " << error.what() << "\n";
        return 1;
    }
    for (int index = 0; index < root.Layers().GetCount(); ++index)
        listLayer(call, root.Layers().GetLayer(index), 0);
    return 0;
}

const CommandRegistration mapObjectsCommand{
    {"map-objects", "FILE", "loads the map objects and presenters of an engine XML file and lists them", mapObjects}};
const CommandRegistration layerTreeCommand{
    {"layer-tree", "FILE", "loads a saved layer tree from an engine XML file and lists its layers", layerTree}};

}  // namespace
}  // namespace orvtool
