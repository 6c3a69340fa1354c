// The names and texts of orvtool-qt's commands, shared by orvtool's help and orvtool-qt itself.
#include "qt_commands.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace orvtool {
namespace {

// One row per command: its name, its usage line and its summary. QtCommand finds a row by a linear
// search on the name, so the row order matters only where the whole table is listed through
// QtCommandTexts.
constexpr CommandText kQtCommands[] = {
    {"publish",
     "(--mapitems MapItems.xml [--genealogy FILE] | --atlas FILE.orvl) [--sdb MapData.sdb] [--paper NAME] [--portrait] "
     "[--legend none|top|bottom|left|right] [--title T] [--subtitle S] [--quality 0|1|2] [--map-out MAP.png] --out F.orvm",
     "publishes the map of the marker sets (over the base map when --sdb is given) onto a Publisher page as the "
     "Publish Map dialog does, and saves it; an atlas file is published with its own genealogy, marker sets, view "
     "and options, its view as the map window of 1000 x 700 pixels shows it (as render --atlas draws it at that "
     "size); --map-out also saves the page's map picture"},
    {"publish-layout",
     "[--paper NAME] [--portrait] [--legend none|top|bottom|left|right] [--title T] [--subtitle S] [--dpi N]",
     "prints where publishing puts the title, subtitle, legend and map (mm from the top left)"},
    {"publisher-export", "FILE.orvm --out FILE.pdf|png|jpg|gif|bmp", "exports the first page of a publisher map"},
    {"publisher-info", "FILE.orvm", "prints the pages and one line per shape of a publisher map"},
    {"publisher-sample", "--out FILE.orvm", "writes a publisher map with every shape kind"},
    {"render",
     "(--fixture world-test|bench-polygons|bench-lines|bench-symbols | --sdb FILE) --projection "
     "spherical|mercator|cartesian --size WxH [--center LAT,LON] [--distance KM] [--graticule DEG] [--labels] "
     "[--options ATLASOPTIONS.xml] [--genealogy FILE [--placedb FILE] [--years FROM:TO] [--connectors PX] | --atlas FILE.orvl] "
     "[--layer-file FILE.lyr] [--raster FILE [--morph WEST,SOUTH,DEGX,DEGY]] (--out FILE.png | --bench N)",
     "draws a map through the globe into a PNG, or times N frames; a genealogy is drawn over it as one marker set "
     "of everyone's events, its places geocoded by the program's rule from the gazetteer alone; an atlas file is drawn with "
     "its marker sets in its own view and options, as the map window shows it (a globe stays in the middle); --options draws a database with an atlas options file applied "
     "as the map frame does (colours, layers faded by altitude, scale legend; the projection from its shape unless "
     "--projection is given); a layer file and a raster image (its bottom-left corner at WEST,SOUTH, DEGX and DEGY "
     "degrees a pixel) are drawn over the fixture"},
    {"render-sheet", "--out FILE.png",
     "draws a sheet of pens, brushes, titles, alpha fills and textures with each renderer"},
    {"settings-dump", "", "the user's preferences as the program reads them, name<TAB>value a line"},
};

}  // namespace

// The span views the static array itself, so it stays valid for the life of the program and needs
// no copy.
std::span<const CommandText> QtCommandTexts()
{
    return kQtCommands;
}

// Takes the first row whose name equals name and builds the Command from it. The row's views are
// copied into strings so the Command owns its texts, and run is moved in.
Command QtCommand(std::string_view name, CommandFunction run)
{
    const auto text = std::find_if(std::begin(kQtCommands), std::end(kQtCommands),
                                   [&](const CommandText& entry) { return entry.name == name; });
    // A missing name prints its message to std::cerr and aborts instead of returning a Command,
    // since there is no usage or summary to give one.
    if (text == std::end(kQtCommands)) {
        std::cerr << "orvtool-qt: the command '" << name << "' is missing from the table in qt_commands.cpp\n";
        std::abort();
    }
    return {std::string(text->name), std::string(text->usage), std::string(text->summary), std::move(run)};
}

}  // namespace orvtool
