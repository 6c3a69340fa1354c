/*
 * Loads and saves a globe's environment (surface texture and colours, graticule, projector,
 * renderer and layers) to an XML element or file, passes model callbacks to the globe's event
 * handlers, and finds images for the layers. LoadEnvironment runs inside BeginUpdate/EndUpdate
 * with the loading flag set. It clears the layer tree, reads each part, rescales the view to the
 * saved size and then synchronises the layers. SaveEnvironmentFile records the file only after a
 * successful write. SetEnvironmentFile records the file before trying to load it.
 */
#include "engine/core/globe/globe.h"

#include <system_error>

#include "engine/core/base/file_replacement.h"
#include "engine/core/base/log.h"
#include "engine/core/base/scope_exit.h"
#include "engine/core/drawing/color.h"
#include "engine/core/globe/flag_scope.h"
#include "engine/core/layers/layer.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_element.h"

// TGGlobe: the environment (surface, colours, graticule, view and layers of a globe element),
// and image files found and decoded for the layers.

namespace orvane::engine {

void TGGlobe::SetSurfaceTextureName(const std::string& name)
{
    model_->SetSurfaceTexture(name);
    Redraw();
}

void TGGlobe::LoadEnvironment(const TGXML_Element* element)
{
    BeginUpdate();
    // EndUpdate runs even when a step below throws. SetEnvironmentFile catches such errors, and
    // the globe is not left inside an update.
    const TGScopeExit endUpdate([this] { EndUpdate(); });
    TGFlagScope loading(loading_);
    // The old tree goes before the new one is read: its database layers must not be found again
    // by the synchronisation below in place of the saved ones.
    ResetRootLayer();
    if (element) {
        SetSurfaceTextureName(element->GetAttribute("SurfaceTextureName", SurfaceTextureName()));
        SetSurfaceColor(StringToColor(element->GetAttribute("SurfaceColor", "clAqua")));
        SetMinObjectColor(StringToColor(element->GetAttribute("MinObjectColor", "clGray")));
        // The saved size defaults to the current client size, so an environment without it
        // rescales by a factor of one.
        const std::int32_t width = element->GetIntegerAttribute("Width", ClientWidth());
        const std::int32_t height = element->GetIntegerAttribute("Height", ClientHeight());
        SetGraticule(TGComponent::CreateFromXML<TGGraticule>(this, element->FindElement("Graticule"),
                                                             TGComponent::DefaultTo<TGGraticule, TGGraticule>()));
        Projector().LoadEnvironment(element->FindElement("Projector"));
        Renderer().LoadEnvironment(element->FindElement("Renderer"));
        model_->LoadLayers(*element);
        // The view is rescaled only after the projector and layers are read, from the saved size
        // to the current one.
        view_.RescaleFromSavedSize(width, height);
    }
    // Saved database layers took their stored layers back while they were read; the stored
    // layers that no saved layer names are shown again at the end of the tree.
    model_->SynchroniseLayers();
    UpdateScrollBars();
}

void TGGlobe::SaveEnvironment(TGXML_Element& element) const
{
    element.SetAttribute("SurfaceTextureName", SurfaceTextureName());
    // The third argument is the same default that LoadEnvironment falls back on when reading.
    element.SetAttribute("SurfaceColor", ColorToString(surfaceColor_), "clAqua");
    element.SetAttribute("MinObjectColor", ColorToString(minObjectColor_), "clGray");
    element.SetIntegerAttribute("Width", ClientWidth(), -1);
    element.SetIntegerAttribute("Height", ClientHeight(), -1);
    graticule_->SaveEnvironment(element.AddElement("Graticule"));
    Projector().SaveEnvironment(element.AddElement("Projector"));
    Renderer().SaveEnvironment(element.AddElement("Renderer"));
    model_->SaveLayers(element);
}

bool TGGlobe::SaveEnvironmentFile(const std::filesystem::path& file)
{
    TGXML_Document document("Globe");
    document.Indent = true;
    SaveEnvironment(document.Root());
    // The handler can add its own content to the document before it is turned into text.
    if (events_.OnSaveEnvironment)
        events_.OnSaveEnvironment(document);
    const std::string text = document.SaveToString();
    try {
        ReplaceFileWithBytes(file, text);
    } catch (const std::system_error&) {
        return false;
    }
    model_->SetEnvironmentFile(file);
    return true;
}

bool TGGlobe::SetEnvironmentFile(const std::filesystem::path& file)
{
    // The file is recorded first, so even a missing or unreadable file becomes the globe's
    // environment file.
    model_->SetEnvironmentFile(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    TGXML_Document document("");
    try {
        if (!document.LoadFromFile(file) || !document.HasRoot())
            return false;
        LoadEnvironment(&document.Root());
    } catch (const std::exception&) {
        LogCaughtError("Globe environment " + file.string() + " not loaded");
        return false;
    }
    if (events_.OnLoadEnvironment)
        events_.OnLoadEnvironment(document);
    return true;
}

// Returns null when there is no model. SetSpatialDatabase below makes no such check.
TGSpatialDatabase* TGGlobe::SpatialDatabase() const { return model_ ? model_->SpatialDatabase() : nullptr; }

void TGGlobe::SetSpatialDatabase(TGSpatialDatabase* database) { model_->SetSpatialDatabase(database); }

void TGGlobe::MissingLayer(const std::string& layerName, const std::string& sourceName, const TGXML_Element& user,
                           bool& retry)
{
    if (events_.OnMissingLayer)
        events_.OnMissingLayer(layerName, sourceName, user, retry);
}

void TGGlobe::Progress(TGProgressType kind, int count, int percentage)
{
    if (events_.OnProgress)
        events_.OnProgress(kind, count, percentage);
}

void TGGlobe::LayersSynchronised()
{
    NotifyListeners(TGGlobeNotification::LayersSynchronised);
    Fire(events_.OnLayersChanged);
}

bool TGGlobe::LoadImage(TGBitmap& bitmap, const std::string& name)
{
    // There are kMissingImageRetries + 1 lookups in all, and the handler is asked between them.
    // For example, with 2 retries there are three lookups and at most two questions to the
    // handler. Once a file is found, the decode result is returned as it is, with no further
    // retry.
    for (int attempt = 0; attempt <= kMissingImageRetries; ++attempt) {
        if (const auto file = model_->ResolveImage(name))
            return model_->DecodeImage(bitmap, *file);
        if (!events_.OnMissingImage || attempt == kMissingImageRetries)
            return false;
        bool retry = false;
        events_.OnMissingImage(name, retry);
        if (!retry)
            return false;
    }
    return false;
}

}  // namespace orvane::engine
