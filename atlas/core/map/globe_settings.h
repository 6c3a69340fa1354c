#pragma once

// Globe.xml, the atlas member that keeps the map's view and the atlas options:
//
//   <root>
//     <globe> scalefactor, centralmeridian, centralparallel, firstparallel, secondparallel,
//             fieldofview (default 50), xrotation, yrotation, zrotation, xorigin, yorigin </globe>
//     <options> ... the atlas options (atlas_options.h) ... </options>
//   </root>
//
// in the application's XML form (app_xml.h): values equal to their defaults (0, and 50 for the
// field of view) are left out, floats have six significant digits, the origins are whole pixels.
// The projection class is not kept in "globe"; it follows from the options' shape.
//
// Reading is lenient: a missing value, or a text that is not a number (with "." or ","), or one
// that is not finite, reads as the default; an origin that is not a whole number reads as 0. The
// options read a value that cannot be converted as its default too. Such values are counted in
// one warning. A value that places the view (the central meridian and parallel, the rotations,
// the origins) that cannot be read costs the whole view, as if "globe" were missing: half a place
// would show somewhere the atlas never looked. "globe" and "options" are each found as the first element of that name below the
// root, depth first; either may be missing.
//
// This is the headless half: the map frame applies a TGlobeView to its globe's projector, the
// atlas document and orvtool read and write the file without a window.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/options/atlas_options.h"

namespace orvane::engine {
class TGGlobe;
class TGProjector;
}

namespace orvane::atlas {

// The view values of "globe", in their stored order, with their defaults.
struct TGlobeView {
    double ScaleFactor = 0;  // 0 fits the world
    double CentralMeridian = 0;
    double CentralParallel = 0;
    double FirstParallel = 0;
    double SecondParallel = 0;
    double FieldOfView = 50;
    double XRotation = 0;
    double YRotation = 0;
    double ZRotation = 0;
    std::int32_t XOrigin = 0;
    std::int32_t YOrigin = 0;

    friend bool operator==(const TGlobeView&, const TGlobeView&) = default;
};

// The view of a projector, and the view set on one so that the projector holds exactly the
// values stored: the rotations first (a flat map turns them into pans), then the scale factor (0
// fits the world and centres it, and the origins are then not set), the meridian, the parallels,
// the field of view and the origins. Values the projector refuses (not finite, out of its range)
// are left to it.
TGlobeView GlobeViewOf(const engine::TGProjector& projector);
void ApplyGlobeView(engine::TGProjector& projector, const TGlobeView& view);

// What a Globe.xml holds; each part is missing when its element is.
struct TGlobeSettings {
    std::optional<TGlobeView> View;
    std::optional<TAtlasOptions> Options;
    // The warning for values read as their defaults, when there were any.
    std::vector<std::string> Warnings;
};

// Applies what a Globe.xml holds to a globe, within one update: the options' projection class
// first (changing the class re-centres the globe and sets the central meridian to 0, which would
// undo a view set before it), then the view values, then the options (ApplyToGlobe, which finds
// the class in place), which `options` takes on. Parts that are missing are left as they are. A
// flat or Mercator map thus reopens where it was saved, as the sphere does.
void ApplyGlobeSettings(engine::TGGlobe& globe, const TGlobeSettings& settings, TAtlasOptions& options);

// The map's rule for the sphere: the globe's origin stays in the middle of its picture, so that
// panning turns the globe instead of moving it. Sets a spherical view's origin to the middle of
// the globe's renderer; nothing for the other projections. The map frame runs it whenever the
// view pans (a view read from Globe.xml included); a globe drawn without the frame runs it to
// show an atlas's view as the window shows it.
void KeepSphereInTheMiddle(engine::TGGlobe& globe);

// The file's bytes for a view and options.
std::string GlobeSettingsToBytes(const TGlobeView& view, const TAtlasOptions& options);
// Throws EAppXMLError for malformed XML; the values themselves never fail.
TGlobeSettings GlobeSettingsFromBytes(std::string_view bytes);

// Writes the file through a temporary file beside it; throws EAppXMLError when it cannot.
void WriteGlobeSettingsFile(const std::filesystem::path& fileName, const TGlobeView& view, const TAtlasOptions& options);
// Throws EAppXMLError when the file cannot be read or parsed.
TGlobeSettings ReadGlobeSettingsFile(const std::filesystem::path& fileName);

// The view's values as one "name value" text a line, in the stored order and with the stored
// names, numbers written as the file writes them (orvtool globe-xml).
std::string DescribeGlobeView(const TGlobeView& view);

}  // namespace orvane::atlas
