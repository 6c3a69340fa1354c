/*
 * Keeps what the globe shows apart from how it is viewed: the constructor builds the root layer
 * and its selection, and the destructor tears them down in a fixed order. The layer tree is read
 * from and written to XML elements. A TGGlobeDatabaseSync object exists only while a database is
 * followed, and it brings that database's layers into the tree. Image names are resolved against
 * the image folder and decoded through a decoder set from outside, and SetSurfaceTexture uses
 * both.
 */
#include "engine/core/globe/globe_model.h"

#include <system_error>

#include "engine/core/base/ascii_text.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/layers/globe_selection.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

// The selection is built over *rootLayer_, which works only because rootLayer_ is declared before
// selection_ and so is initialised first; swapping the two fields would dereference an empty
// pointer.
TGGlobeModel::TGGlobeModel(TGGlobe& globe)
    : globe_(globe),
      rootLayer_(std::make_unique<TGLayer>(&globe)),
      selection_(std::make_unique<TGGlobeSelection>(*rootLayer_))
{
}

TGGlobeModel::~TGGlobeModel()
{
    // The database's listener goes first, so the database no longer reaches a globe that is going.
    databaseSync_.reset();
    // Layers reach the globe while they go.
    selection_.reset();
    rootLayer_.reset();
}

void TGGlobeModel::ResetRootLayer()
{
    rootLayer_->Clear();
    auto points = std::make_unique<TGPointPresenter>(&globe_);
    points->SetPresenterID(-1);
    points->SetPointUnit(guPixel);
    rootLayer_->Presenters().Add(std::move(points));
    auto polys = std::make_unique<TGPolyPresenter>(&globe_);
    polys->SetPresenterID(-2);
    rootLayer_->Presenters().Add(std::move(polys));
}

bool TGGlobeModel::ClearSelection() { return rootLayer_->ClearSelection(); }

void TGGlobeModel::LoadLayers(const TGXML_Element& element)
{
    // The LayerStore form wins when both forms are present; its Presenters element is looked up on
    // its own and passed on even when absent, so LoadEnvironment can receive null.
    if (const TGXML_Element* layers = element.FindElement("LayerStore")) {
        rootLayer_->Presenters().LoadEnvironment(element.FindElement("Presenters"));
        rootLayer_->Layers().LoadEnvironment(layers);
    } else if (const TGXML_Element* root = element.FindElement("GlobeLayer")) {
        rootLayer_->LoadEnvironment(root);
    }
}

void TGGlobeModel::SaveLayers(TGXML_Element& element) const
{
    rootLayer_->Presenters().SaveEnvironment(element.AddElement("Presenters"));
    rootLayer_->Layers().SaveEnvironment(element.AddElement("LayerStore"));
}

TGSpatialDatabase* TGGlobeModel::SpatialDatabase() const
{
    return databaseSync_ ? databaseSync_->Database() : nullptr;
}

void TGGlobeModel::SetSpatialDatabase(TGSpatialDatabase* database)
{
    // Setting the same database again returns before ReleaseLayers, so its layers stay in the
    // tree.
    if (database == SpatialDatabase())
        return;
    // The old database's layers leave the tree: their sources would read a database the globe no
    // longer follows, and which may go at any time.
    if (databaseSync_)
        databaseSync_->ReleaseLayers();
    databaseSync_.reset();
    if (database)
        databaseSync_ = std::make_unique<TGGlobeDatabaseSync>(globe_, *database);
}

void TGGlobeModel::SynchroniseLayers()
{
    if (databaseSync_)
        databaseSync_->Synchronise();
}

void TGGlobeModel::SynchroniseLayersIfPending()
{
    if (databaseSync_)
        databaseSync_->SynchroniseIfPending();
}

std::optional<std::filesystem::path> TGGlobeModel::ResolveImage(const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    std::filesystem::path file(name);
    // Absolute names are used as given. A relative name with no folder set stays relative to the
    // working directory; "sea.png" with folder "maps" becomes "maps/sea.png".
    if (file.is_relative() && !imageFolder_.empty())
        file = imageFolder_ / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

bool TGGlobeModel::DecodeImage(TGBitmap& bitmap, const std::filesystem::path& file) const
{
    return imageDecoder_ && imageDecoder_(bitmap, file);
}

void TGGlobeModel::SetSurfaceTexture(const std::string& name)
{
    const std::string trimmed(TrimBlanks(name));
    // The old image is cleared first, so a failed load never leaves the previous texture in place.
    surfaceImage_.Clear();
    surfaceTextureName_ = trimmed;
    if (!trimmed.empty()) {
        const auto file = ResolveImage(trimmed);
        if (!file || !DecodeImage(surfaceImage_, *file))
            surfaceImage_.Clear();
    }
    // Checks the image, not the name, so a name whose image decodes to nothing is dropped too.
    if (surfaceImage_.Empty())
        surfaceTextureName_.clear();
}

}  // namespace orvane::engine
