/*
 * Keeps a view and atlas options as plain values and mirrors them onto a globe when one is given.
 * Without a globe, the stored values are all there is; with one, the view is read from the globe's
 * projector, loaded settings are applied to the globe, and a reset restores the default options
 * and fits the whole world.
 */
#include "atlas/core/document/atlas_view.h"

#include "engine/core/globe/globe.h"

namespace orvane::atlas {

TGlobeAtlasView::TGlobeAtlasView(engine::TGGlobe* globe, const TAtlasOptions& defaultOptions)
    : globe_(globe), defaultOptions_(defaultOptions), options_(defaultOptions)
{
}

// With a globe, view_ is ignored here and the projector's current view is returned.
TGlobeView TGlobeAtlasView::View() const { return globe_ ? GlobeViewOf(globe_->Projector()) : view_; }

void TGlobeAtlasView::SetView(const TGlobeView& view)
{
    view_ = view;
    if (globe_)
        ApplyGlobeView(globe_->Projector(), view);
}

std::string TGlobeAtlasView::SaveGlobeSettings() { return GlobeSettingsToBytes(View(), options_); }

std::vector<std::string> TGlobeAtlasView::LoadGlobeSettings(std::string_view bytes)
{
    // Parsing comes first, so bytes that cannot be read throw before any value or the globe is
    // touched.
    const TGlobeSettings settings = GlobeSettingsFromBytes(bytes);
    if (settings.View)
        view_ = *settings.View;
    if (settings.Options)
        options_ = *settings.Options;
    // options_ is passed after the merge: the file's options when it held them, else the ones kept
    // before.
    if (globe_)
        ApplyGlobeSettings(*globe_, settings, options_);
    return settings.Warnings;
}

void TGlobeAtlasView::ResetView()
{
    view_ = {};
    options_ = defaultOptions_;
    if (!globe_)
        return;
    // Both changes are made between BeginUpdate and EndUpdate, as one update of the globe.
    globe_->BeginUpdate();
    options_.ApplyToGlobe(*globe_);
    globe_->FitWorld();
    globe_->EndUpdate();
}

}  // namespace orvane::atlas
