#pragma once

// TAtlasOptions: how the base map looks. Projection, colours (TAtlasColors), the label and scale
// fonts, the scale legend, the graticule, and when the state and county layers and the names of
// countries, states and counties show. The options are kept inside an atlas's Globe.xml (element
// "options") and as the user's defaults ("DefaultAtlasOptions.xml", root element "options").
//
// XML form (the application's form, app_xml.h), children of the options element in this order,
// each left out while it has its key's default:
//   colors (its 13 colours), single-land-color, label-font-name ("Arial"), label-font-size (10),
//   label-font-bold, label-font-italic, label-font-underline, label-font-outline (True),
//   shape ("", "cartesian", "mercator"), scale-legend ("large", "", "none"),
//   scale-font-name ("Arial"), scale-font-size (10), scale-font-bold, scale-font-italic,
//   scale-font-underline, scale-font-outline (True), states-visible, counties-visible,
//   country-labels-visible, state-labels-visible, county-labels-visible ("off", "on", "" for
//   automatic), graticule ("off", "" for behind, "front").
// "colors" is always written. A style flag is written ("True") only when set and is read by the
// element's presence alone. The label font's own default size is 12 while its key's default is
// 10, so the default options write "label-font-size" 12, and a file without the key reads 10.
//
// Applying to a globe (options_on_globe.cpp) and drawing the scale legend (scale_legend.cpp)
// work on the engine's window-free globe, so tools and tests use them without a display.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atlas/core/options/atlas_colors.h"
#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/file_result.h"

namespace orvane::engine {
class TGGlobe;
}

namespace orvane::atlas {

// A font as the options keep it. StrikeOut is not stored in the files; the scale legend uses it.
struct TAtlasFont {
    std::string Name = "Arial";
    std::int32_t Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TAtlasFont&, const TAtlasFont&) = default;
};

enum TMapShape : std::uint8_t { msSpherical = 0, msCartesian = 1, msMercator = 2 };
enum TScaleLegendSize : std::uint8_t { slLarge = 0, slNormal = 1, slNone = 2 };
enum TLayerVisibility : std::uint8_t { lvOff = 0, lvOn = 1, lvAutomatic = 2 };
enum TGraticuleMode : std::uint8_t { gmOff = 0, gmBehind = 1, gmInFront = 2 };

// The font sizes the options dialog offers; a file's size outside them reads as the nearest end
// (a huge font would make every render of the map slow or fail).
inline constexpr std::int32_t kMinOptionFontSize = 2;
inline constexpr std::int32_t kMaxOptionFontSize = 72;

class TAtlasOptions {
public:
    TAtlasOptions() { SetDefaults(); }

    TAtlasColors Colors;
    bool SingleLandColor = false;  // every land polygon in Land1
    TAtlasFont LabelFont;
    bool LabelOutline = true;
    TMapShape Shape = msSpherical;
    TScaleLegendSize ScaleLegend = slNormal;
    TAtlasFont ScaleFont;
    bool ScaleOutline = true;
    TLayerVisibility StatesVisible = lvAutomatic;
    TLayerVisibility CountiesVisible = lvAutomatic;
    TLayerVisibility CountryLabelsVisible = lvAutomatic;
    TLayerVisibility StateLabelsVisible = lvAutomatic;
    TLayerVisibility CountyLabelsVisible = lvAutomatic;
    TGraticuleMode Graticule = gmBehind;

    // The defaults above: "Arial" 12 for labels, "Arial" 10 for the scale, default colours.
    void SetDefaults();
    // Copies every field; null is ignored.
    void Assign(const TAtlasOptions* source)
    {
        if (source)
            *this = *source;
    }

    // Writes the options as children of `element` (see the file comment).
    void SaveToXML(TAppXMLElement element) const;
    // SetDefaults, then reads the children of `element` by name (unknown names ignored). A
    // Boolean or number that cannot be read reads as its default and is noted in the document.
    void LoadFromXML(const TAppXMLElement& element);

    // The standalone document: root element "options", defaults left out.
    std::string SaveToBytes() const;
    // Reads a standalone document's root element; throws EAppXMLError for malformed XML, leaving
    // the options unchanged. Gives the warning for values read as their defaults, if any.
    std::vector<std::string> LoadFromBytes(std::string_view bytes);

    // Writes the standalone file (through a temporary file, so a failure keeps the old one).
    // A failure gives the error's text for an error box.
    TFileResult SaveToFile(const std::filesystem::path& fileName) const;
    // A file that does not exist leaves the options unchanged and succeeds. Any error in
    // reading or parsing gives its text for an error box, the options unchanged; values read as
    // their defaults give a warning.
    TFileResult LoadFromFile(const std::filesystem::path& fileName);

    // Sets the globe's projection, colours and graticule, and the six boundary layers of the
    // base map (order, visibility, zoom ranges, presenters, label fonts and label ranges), then
    // UpdateLayerFading. Layers that are missing are skipped.
    void ApplyToGlobe(engine::TGGlobe& globe) const;
    // The projection class of Shape.
    const char* ProjectionClass() const;
    // Fades the state and county layers and shows or hides the countries beneath the states,
    // by the view's viewing distance.
    void UpdateLayerFading(engine::TGGlobe& globe) const;
    // Draws the scale legend at the lower right of the globe's renderer (after a render).
    void DrawScaleLegend(engine::TGGlobe& globe) const;

    friend bool operator==(const TAtlasOptions&, const TAtlasOptions&) = default;
};

// Every value of the options as one "key value" text a line, in the stored order and with the
// stored keys (colours as "colors/KEY"), as read: colours as decimal integers, Booleans and
// style flags "True"/"False", choices by their words ("" for the word left out) (orvtool).
std::string DescribeAtlasOptions(const TAtlasOptions& options);

// The folder of the user's own settings files ("DefaultAtlasOptions.xml"): "Orvane" in the
// user's data folder ($XDG_DATA_HOME), created when missing; the program folder when the system
// names no data folder or it cannot be created. Ends in "/".
std::string GetUserSettingsFolder();
// The folder of the colour schemes: "Colors" in the user settings folder, created when missing
// (Linux has no shared folder every user may write). Ends in "/".
std::string GetColorSchemeFolder();

inline constexpr std::string_view kDefaultAtlasOptionsFileName = "DefaultAtlasOptions.xml";

}  // namespace orvane::atlas
