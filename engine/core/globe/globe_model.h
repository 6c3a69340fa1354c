#pragma once

// TGGlobeModel: what a globe shows, apart from how it is viewed. It owns the root layer with the
// layer tree and the root presenters, the selection over that tree, the link to the spatial
// database whose layers the tree shows (the database itself is not owned), the name of the
// environment file, the world texture (its name and its image) and the way image files are found
// and decoded for the layers.
//
// The globe owns it and is the context its layers and presenters are made for; the globe fires
// the notifications of what changes here.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/render/bitmap.h"

namespace orvane::engine {

class TGGlobe;
class TGGlobeDatabaseSync;
class TGGlobeSelection;
class TGLayer;
class TGSpatialDatabase;
class TGXML_Element;

// Decodes an image file into a bitmap; false when it cannot be read.
using TGImageDecoder = std::function<bool(TGBitmap& bitmap, const std::filesystem::path& file)>;

class TGGlobeModel {
public:
    // Makes an empty root layer and its selection for `globe`, which owns this object.
    explicit TGGlobeModel(TGGlobe& globe);
    // The database lets go of the globe first, then the selection and the layers go.
    ~TGGlobeModel();
    TGGlobeModel(const TGGlobeModel&) = delete;
    TGGlobeModel& operator=(const TGGlobeModel&) = delete;

    // --- layers -----------------------------------------------------------------------------
    TGLayer& RootLayer() const { return *rootLayer_; }
    TGGlobeSelection& Selection() const { return *selection_; }
    // Clears the layer tree and gives the root its presenters -1 (points in pixels) and -2
    // (polys), which draw the objects that name no presenter of their own layer.
    void ResetRootLayer();
    // Clears the selection of the whole tree; answers whether anything was selected.
    bool ClearSelection();
    // Reads the layer tree of a globe element ("Presenters" and "LayerStore", or the older
    // "GlobeLayer"); nothing when it holds neither. A layer of a class that is not registered
    // raises EGException, leaving the layers read before it in the tree.
    void LoadLayers(const TGXML_Element& element);
    // Writes the root's presenters and the layer tree as LoadLayers reads them.
    void SaveLayers(TGXML_Element& element) const;

    // --- spatial database -------------------------------------------------------------------
    // The database whose layers the tree shows; null for none, or once the database went.
    TGSpatialDatabase* SpatialDatabase() const;
    // Follows another database: the old one's layers leave the tree, the new one's join it.
    // Nothing when it is the one followed.
    void SetSpatialDatabase(TGSpatialDatabase* database);
    // Shows the database's layers again (after the tree was replaced); nothing without one.
    void SynchroniseLayers();
    // Shows them again when the database changed while the globe was being updated.
    void SynchroniseLayersIfPending();

    // --- environment and images -------------------------------------------------------------
    const std::filesystem::path& EnvironmentFile() const { return environmentFile_; }
    void SetEnvironmentFile(std::filesystem::path file) { environmentFile_ = std::move(file); }
    void SetImageDecoder(TGImageDecoder decoder) { imageDecoder_ = std::move(decoder); }
    // Relative image names are looked for in this folder.
    void SetImageFolder(std::filesystem::path folder) { imageFolder_ = std::move(folder); }
    // The regular file an image name stands for; none for an empty name or when there is no such
    // regular file (a pipe or device would block or never end).
    std::optional<std::filesystem::path> ResolveImage(const std::string& name) const;
    // Decodes an image file; false without a decoder or when the file cannot be read.
    bool DecodeImage(TGBitmap& bitmap, const std::filesystem::path& file) const;

    const std::string& SurfaceTextureName() const { return surfaceTextureName_; }
    const TGBitmap& SurfaceImage() const { return surfaceImage_; }
    // Loads the world texture from an image name (blanks trimmed); an empty name, or an image
    // that cannot be found or read, leaves no texture and no name.
    void SetSurfaceTexture(const std::string& name);

private:
    TGGlobe& globe_;
    std::unique_ptr<TGLayer> rootLayer_;
    std::unique_ptr<TGGlobeSelection> selection_;
    std::unique_ptr<TGGlobeDatabaseSync> databaseSync_;
    TGImageDecoder imageDecoder_;
    std::filesystem::path imageFolder_;
    std::filesystem::path environmentFile_;
    std::string surfaceTextureName_;
    TGBitmap surfaceImage_;
};

}  // namespace orvane::engine
