#pragma once

// The map an atlas document is shown on, as the document sees it: the globe its marker sets draw
// on and the member Globe.xml (the view and the atlas options). The main window's map frame is
// one (atlas/qt/document/map_frame_view.h); TGlobeAtlasView below serves tools and tests, with or
// without a globe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/map/globe_settings.h"
#include "atlas/core/options/atlas_options.h"

namespace orvane::engine {
class TGGlobe;
}

namespace orvane::atlas {

class TAtlasView {
public:
    virtual ~TAtlasView() = default;

    // The globe the marker sets are made on; null for none (the sets then draw nothing).
    virtual engine::TGGlobe* Globe() = 0;
    // Globe.xml for the current view and options. Throws EAppXMLError when it cannot.
    virtual std::string SaveGlobeSettings() = 0;
    // Reads Globe.xml and applies what it holds; gives the warning for values read as their
    // defaults, if any. Throws EAppXMLError for a member it cannot read, having changed nothing.
    virtual std::vector<std::string> LoadGlobeSettings(std::string_view bytes) = 0;
    // The default view and options, for an atlas without Globe.xml.
    virtual void ResetView() = 0;
};

// A view kept in values, applied to a globe when one is given (not owned; it must outlive the
// view).
class TGlobeAtlasView final : public TAtlasView {
public:
    explicit TGlobeAtlasView(engine::TGGlobe* globe = nullptr, const TAtlasOptions& defaultOptions = {});

    engine::TGGlobe* Globe() override { return globe_; }
    std::string SaveGlobeSettings() override;
    std::vector<std::string> LoadGlobeSettings(std::string_view bytes) override;
    void ResetView() override;

    // The view: the globe's when there is one, else the one last read or set.
    TGlobeView View() const;
    // Sets the view: on the globe when there is one.
    void SetView(const TGlobeView& view);
    TAtlasOptions& Options() { return options_; }
    const TAtlasOptions& Options() const { return options_; }

private:
    engine::TGGlobe* globe_;
    TAtlasOptions defaultOptions_;
    TAtlasOptions options_;
    TGlobeView view_;
};

}  // namespace orvane::atlas
