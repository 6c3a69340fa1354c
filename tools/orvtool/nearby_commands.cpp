// orvtool nearby-report: the nearby places report around a point, as the program builds it, one
// row a line, tab-separated, sorted by distance and then bearing.
#include "command.h"
#include "number_arguments.h"
#include "genealogy_files.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/placetools/distance_text.h"
#include "atlas/core/placetools/nearby_report.h"
#include "places/coordinate_text.h"
#include "places/great_circle.h"
#include "places/personal_places.h"
#include "places/place_db.h"

namespace orvtool {
namespace {

using namespace orvane;

// This text is appended to parse errors, and it is the whole message when the positional arguments
// or --placedb are missing.
constexpr const char* kUsage =
    "usage: orvtool nearby-report --placedb FILE [--personal FILE] [--atlas FILE.orvl | --genealogy FILE [--mapitems FILE]] "
    "[--units mi|km|nm] [--bearing quadrant|azimuth] [--no-places] [--no-genealogy] [--no-markers] LAT LON DISTANCE";

// The defaults are miles, quadrant bearings, and whatever TNearbyReportSettings sets until the
// flags turn sources off. Empty paths mean a source was not given.
struct NearbyArguments {
    std::string placeDB;
    std::string personal;
    std::string atlas;
    std::string genealogy;
    std::string mapItems;
    places::DistanceUnits units = places::DistanceUnits::Miles;
    bool azimuth = false;
    atlas::TNearbyReportSettings settings;
};

// Any name other than mi, km or nm throws, and main reports the error with exit 1.
places::DistanceUnits UnitsNamed(const std::string& name)
{
    if (name == "mi")
        return places::DistanceUnits::Miles;
    if (name == "km")
        return places::DistanceUnits::Kilometres;
    if (name == "nm")
        return places::DistanceUnits::NauticalMiles;
    throw std::invalid_argument("--units must be mi, km or nm");
}

// Only a "--" prefix marks an option, so a southern latitude such as "-33.9" is taken as a
// positional argument. Value options consume the next argument whatever it looks like.
NearbyArguments ParseArguments(const std::vector<std::string>& args)
{
    NearbyArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name.rfind("--", 0) != 0) {
            positional.push_back(name);
            continue;
        }
        if (name == "--no-places") {
            parsed.settings.IncludePlaces = false;
            continue;
        }
        if (name == "--no-genealogy") {
            parsed.settings.IncludeGenealogy = false;
            continue;
        }
        if (name == "--no-markers") {
            parsed.settings.IncludePlaceMarkers = false;
            continue;
        }
        // The three --no- flags are handled above, so every option that reaches this point needs a
        // value.
        if (i + 1 >= args.size())
            throw std::invalid_argument(name + " needs a value\n" + kUsage);
        const std::string& value = args[++i];
        if (name == "--placedb")
            parsed.placeDB = value;
        else if (name == "--personal")
            parsed.personal = value;
        else if (name == "--atlas")
            parsed.atlas = value;
        else if (name == "--genealogy")
            parsed.genealogy = value;
        else if (name == "--mapitems")
            parsed.mapItems = value;
        else if (name == "--units")
            parsed.units = UnitsNamed(value);
        else if (name == "--bearing" && (value == "quadrant" || value == "azimuth"))
            parsed.azimuth = value == "azimuth";
        else
            throw std::invalid_argument("unknown option " + name + " " + value + "\n" + kUsage);
    }
    // Exactly three positional arguments and a --placedb path are required, and a repeated option
    // keeps its last value.
    if (positional.size() != 3 || parsed.placeDB.empty())
        throw std::invalid_argument(kUsage);
    // --atlas supplies the genealogy and marker sets, so combining it with --genealogy or
    // --mapitems is refused.
    if (!parsed.atlas.empty() && (!parsed.genealogy.empty() || !parsed.mapItems.empty()))
        throw std::invalid_argument(std::string("--atlas holds its own genealogy and marker sets\n") + kUsage);
    // The '.' passed here is the decimal separator for both coordinates, whatever the locale.
    const auto latitude = places::StrToLatitude(positional[0], '.');
    const auto longitude = places::StrToLongitude(positional[1], '.');
    if (!latitude || !longitude)
        throw std::invalid_argument("LAT and LON must be a latitude and a longitude in degrees");
    // The range 1 to 100 is checked before the cast below, so the value always fits in uint8_t.
    const std::optional<int> distance = ParseNumber<int>(positional[2]);
    if (!distance || *distance < 1 || *distance > 100)
        throw std::invalid_argument("DISTANCE must be a whole number from 1 to 100");
    parsed.settings.OriginLatitude = *latitude;
    parsed.settings.OriginLongitude = *longitude;
    parsed.settings.Distance = static_cast<std::uint8_t>(*distance);
    return parsed;
}

// Argument errors throw out of ParseArguments, and main turns them into a message with exit 1.
// Data failures below return 1 directly.
int runNearbyReport(const Invocation& call)
{
    const NearbyArguments arguments = ParseArguments(call.args);
    atlas::TNearbyReportSources sources;
    sources.Units = arguments.units;
    // The sources hold pointers to these locals. They stay valid because BuildNearbyReport runs in
    // this same scope.
    const places::TPlaceDB placeDB{std::filesystem::path(arguments.placeDB)};
    sources.PlaceDB = &placeDB;
    places::TPersonalPlaceList personal;
    if (!arguments.personal.empty()) {
        // A missing personal places file is refused here, before LoadFromFile is tried.
        if (!std::filesystem::is_regular_file(arguments.personal))
            throw std::runtime_error("no personal places file " + arguments.personal);
        personal.LoadFromFile(arguments.personal);
        sources.PersonalPlaces = &personal;
    }
    // An atlas brings its genealogy and marker sets; its view is not needed.
    atlas::TGlobeAtlasView view;
    std::optional<atlas::TData> document;
    if (!arguments.atlas.empty()) {
        // The document is only constructed with --atlas given, and it is built over the unused
        // view.
        document.emplace(view);
        const atlas::TDataResult opened = document->LoadFromFile(arguments.atlas);
        for (const std::string& error : opened.Errors)
            call.err << "orvtool nearby-report: " << error << "\n";
        // Even a document that opens fails the command if it reported any errors. Each error has
        // already been written above.
        if (!opened || !opened.Errors.empty())
            return 1;
        sources.Genealogy = &document->Database();
        sources.MapItems = &document->MapItems();
    }
    std::unique_ptr<genealogy::TGenDatabase> database;
    // --atlas and --genealogy are mutually exclusive, so this never replaces the atlas's
    // genealogy.
    if (!arguments.genealogy.empty()) {
        database = ImportGenealogyFile(arguments.genealogy, "nearby-report", call.err);
        if (!database)
            return 1;
        sources.Genealogy = database.get();
    }
    std::optional<atlas::TOVMapItemList> mapItems;
    if (!arguments.mapItems.empty()) {
        // The marker list is built over the imported genealogy, or over nullptr when no
        // --genealogy was given.
        mapItems.emplace(database.get(), nullptr);
        if (const atlas::TFileResult read = mapItems->LoadFromFile(arguments.mapItems); !read) {
            atlas::ShowErrorMessage(read.Error);
            return 1;
        }
        sources.MapItems = &*mapItems;
    }
    // Rows are printed in the order BuildNearbyReport returns them, after one header line.
    const std::vector<atlas::TNearbyRow> rows = atlas::BuildNearbyReport(arguments.settings, sources);
    call.out << "Place\tName\tEvent Type\tDate\tDistance\tBearing\n";
    for (const atlas::TNearbyRow& row : rows)
        call.out << row.Place << '\t' << row.Name << '\t' << row.EventType << '\t' << row.Date << '\t'
                 << atlas::ReportDistanceText(row.Distance) << '\t' << places::BearingToStr(arguments.azimuth, row.Bearing)
                 << '\n';
    return 0;
}

const CommandRegistration nearbyReport{
    {"nearby-report",
     "--placedb FILE [--personal FILE] [--atlas FILE.orvl | --genealogy FILE [--mapitems FILE]] [--units mi|km|nm] "
     "[--bearing quadrant|azimuth] [--no-places] [--no-genealogy] [--no-markers] LAT LON DISTANCE",
     "the nearby places report around a point within DISTANCE (1 to 100) units: gazetteer places, personal "
     "places, genealogy events and place markers, tab-separated, nearest first",
     runNearbyReport}};

}  // namespace
}  // namespace orvtool
