// orvtool commands of the engine's map objects and layers.
#include "command.h"

#include "engine/core/base/exception.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/xml/xml_document.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace orvtool {
namespace {

using namespace orvane::engine;

// Reads the engine XML file into `document`; false (after saying why) when it cannot.
bool readDocument(const Invocation& call, const char* command, TGXML_Document& document)
{
    // Callers check that at least one argument exists, and FILE is always args[0]. A false return
    // from LoadFromFile is reported as "no such file", and an EGException is reported with its own
    // text.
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
    // Exactly one argument is accepted, otherwise the usage message is printed with exit 2.
    if (call.args.size() != 1) {
        call.err << "usage: orvtool map-objects FILE\n";
        return 2;
    }
    // The document is created with "Objects" as its root name, and LoadObjectsXML reads from that
    // root.
    TGXML_Document document("Objects");
    if (!readDocument(call, "map-objects", document))
        return 1;
    // The source is built over nullptr and is filled only from the document below.
    TGMemoryObjectSource source(nullptr);
    source.LoadObjectsXML(&document.Root());
    // Presenters are listed first, by index, each with its ID, class name and the ID of its next
    // presenter.
    for (int index = 0; index < source.Presenters().GetCount(); ++index) {
        const TGPresenter& presenter = source.Presenters().GetPresenter(index);
        call.out << "presenter " << presenter.PresenterID() << " " << presenter.ClassName() << " next "
                 << presenter.NextPresenterID() << "\n";
    }
    // Objects are walked from FirstID through NextID, and an ID of 0 ends the walk.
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
    // Each depth indents by two spaces. int{} prints the alpha as a number, and a brace conversion
    // refuses any narrowing.
    call.out << std::string(2 * static_cast<std::size_t>(depth), ' ') << "layer " << layer.GetName() << " source "
             << layer.GetObjectSource().ClassName() << " alpha "
             << int{layer.AlphaBlend()} << (layer.Visible() ? "" : " hidden") << (layer.Enabled() ? "" : " disabled")
             << " presenters " << layer.Presenters().GetCount() << "\n";
    // Child layers are listed after their parent at one more level of indent, so the output reads
    // as the tree in depth-first order.
    for (int index = 0; index < layer.Layers().GetCount(); ++index)
        listLayer(call, layer.Layers().GetLayer(index), depth + 1);
}

void listLayerObjects(const Invocation& call, const TGLayer& layer, int depth)
{
    // This has the same depth-first walk as listLayer, but it prints each layer's object source
    // class and object count instead of its display flags.
    TGObjectSource& source = layer.GetObjectSource();
    call.out << std::string(2 * static_cast<std::size_t>(depth), ' ') << "layer " << layer.GetName() << " source "
             << source.ClassName() << " objects " << source.GetObjectCount() << "\n";
    for (int index = 0; index < layer.Layers().GetCount(); ++index)
        listLayerObjects(call, layer.Layers().GetLayer(index), depth + 1);
}

// The globe gets a recording renderer and an 800 by 400 client size. It keeps a pointer to the
// database, which must outlive it.
std::unique_ptr<TGGlobe> globeOver(TGSpatialDatabase& database)
{
    auto globe = std::make_unique<TGGlobe>(std::make_unique<TGRecordingRenderer>());
    globe->SetClientSize(800, 400);
    globe->SetSpatialDatabase(&database);
    return globe;
}

// Loads the globe environment FILE over the spatial database DB and prints the layer tree with
// each layer's source and object count; with --save, a globe showing the database's layers first
// saves its environment to FILE.
int layerTreeOverDatabase(const Invocation& call)
{
    // --sdb takes the next argument, and the first other argument is FILE. Any further argument
    // marks the call as a usage error.
    std::filesystem::path databaseFile;
    std::filesystem::path file;
    bool save = false;
    bool extra = false;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (call.args[i] == "--sdb" && i + 1 < call.args.size())
            databaseFile = call.args[++i];
        else if (call.args[i] == "--save")
            save = true;
        else if (file.empty())
            file = call.args[i];
        else
            extra = true;
    }
    if (databaseFile.empty() || file.empty() || extra) {
        call.err << "usage: orvtool layer-tree --sdb DB [--save] FILE\n";
        return 2;
    }
    std::error_code error;
    // The error_code overload returns false for an unreadable or missing path instead of throwing.
    if (!std::filesystem::is_regular_file(databaseFile, error)) {
        call.err << "orvtool layer-tree: no spatial database " << databaseFile.string() << "\n";
        return 1;
    }
    try {
        // Only looked at: a listing must not change the database.
        TGSpatialDatabase database;
        database.SetReadOnly(true);
        database.SetDataSourceName(databaseFile.string());
        database.SetActive(true);
        // With --save, a temporary globe over the database writes FILE and is destroyed at the end
        // of this statement. A fresh globe then loads the file just written.
        if (save && !globeOver(database)->SaveEnvironmentFile(file)) {
            call.err << "orvtool layer-tree: cannot write " << file.string() << "\n";
            return 1;
        }
        std::unique_ptr<TGGlobe> globe = globeOver(database);
        // A layer named in the environment but absent from the database is reported on stderr.
        // Loading goes on, since the handler leaves its flag untouched.
        globe->Events().OnMissingLayer = [&](const std::string& layer, const std::string&, const TGXML_Element&,
                                            bool&) { call.err << "missing database layer " << layer << "\n"; };
        // If the environment file fails to load, the command reports it and exits 1 before any
        // listing.
        if (!globe->SetEnvironmentFile(file)) {
            call.err << "orvtool layer-tree: cannot load " << file.string() << "\n";
            return 1;
        }
        // Only the root's child layers are printed, starting at depth 0. The root itself is never
        // listed.
        const TGLayer& root = *globe->RootLayer();
        for (int index = 0; index < root.Layers().GetCount(); ++index)
            listLayerObjects(call, root.Layers().GetLayer(index), 0);
    } catch (const EGException& error) {
        call.err << "orvtool layer-tree: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// Loads FILE as the "Layers" element of a layer tree and prints the tree, a layer a line.
int layerTree(const Invocation& call)
{
    // The database form is chosen only when --sdb is the first argument. A later --sdb makes the
    // size check below fail with usage exit 2.
    if (!call.args.empty() && call.args[0] == "--sdb")
        return layerTreeOverDatabase(call);
    if (call.args.size() != 1) {
        call.err << "usage: orvtool layer-tree FILE | layer-tree --sdb DB [--save] FILE\n";
        return 2;
    }
    TGXML_Document document("Layers");
    if (!readDocument(call, "layer-tree", document))
        return 1;
    // A root layer built over nullptr only holds the loaded tree, and its children are listed
    // below.
    TGLayer root(nullptr);
    try {
        // LoadEnvironment reads the "Layers" root of the document. A malformed tree throws
        // EGException, which gives exit 1.
        root.Layers().LoadEnvironment(&document.Root());
    } catch (const EGException& error) {
        call.err << "orvtool layer-tree: " << error.what() << "\n";
        return 1;
    }
    for (int index = 0; index < root.Layers().GetCount(); ++index)
        listLayer(call, root.Layers().GetLayer(index), 0);
    return 0;
}

// map-objects and layer-tree register like the other commands, when the program starts.
const CommandRegistration mapObjectsCommand{
    {"map-objects", "FILE", "loads the map objects and presenters of an engine XML file and lists them", mapObjects}};
const CommandRegistration layerTreeCommand{
    {"layer-tree", "FILE | --sdb DB [--save] FILE",
     "lists the layers of a saved layer tree; with --sdb, loads a globe environment over a spatial database and "
     "lists each layer's source and object count (--save writes the database's layers to FILE first)",
     layerTree}};

}  // namespace
}  // namespace orvtool
