// Atlas documents: orvtool atlas-new makes an atlas file from a genealogy file (saved with a view
// centred on its people's places), atlas-info describes one, atlas-roundtrip opens one and saves
// it again.
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/map/places_view.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/util/date_time.h"
#include "atlas/core/util/file_system.h"
#include "built_files.h"
#include "command.h"
#include "engine/core/geometry/point_ll.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"
#include "genealogy_files.h"
#include "places/place_db.h"

namespace {

namespace fs = std::filesystem;
using orvtool::CommandRegistration;
using orvtool::Invocation;
using namespace orvane::atlas;

// Errors are printed before warnings, each prefixed with the command's name, and all go to the
// error stream.
void PrintErrors(const Invocation& call, std::string_view command, const TDataResult& result)
{
    for (const std::string& error : result.Errors)
        call.err << "orvtool " << command << ": " << error << "\n";
    for (const std::string& warning : result.Warnings)
        call.err << "orvtool " << command << ": warning: " << warning << "\n";
}

std::string DateTimeText(double value)
{
    // Zero prints as 0 instead of being decoded as a calendar date.
    if (value == 0)
        return "0";
    const CivilDate date = DecodeDate(value);
    const CivilTime time = DecodeTime(value);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.Year, date.Month, date.Day, time.Hour,
                  time.Minute, time.Second);
    return text;
}

void PrintCounts(const Invocation& call, const TData& data)
{
    const orvane::genealogy::TGenDatabase& database = data.Database();
    // Geocoded places are counted by walking every place in the database.
    std::size_t geocoded = 0;
    for (const orvane::genealogy::TGenPlace* place : database.Places)
        geocoded += place->IsGeocoded() ? 1 : 0;
    call.out << "people " << database.Individuals.GetCount() << "\n"
             << "families " << database.Families.GetCount() << "\n"
             << "event_types " << database.EventTypes.GetCount() << "\n"
             << "events " << database.Events.GetCount() << "\n"
             << "places " << database.Places.GetCount() << "\n"
             << "geocoded_places " << geocoded << "\n"
             << "marker_sets " << data.MapItems().Count() << "\n";
}

int AtlasNew(const Invocation& call)
{
    // The gazetteer path defaults to the one found beside the built tool; the genealogy and output
    // paths have no default and are checked after parsing.
    fs::path genealogy, out, placeDB = orvtool::BuiltPlaceDB();
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& argument = call.args[i];
        // Each option takes the next argument as its value. An option with no value left, or any
        // other word, is rejected with exit code 2, the code for usage errors; failures while
        // working return 1.
        if (i + 1 < call.args.size() && (argument == "--genealogy" || argument == "--placedb" || argument == "--out")) {
            (argument == "--genealogy" ? genealogy : argument == "--placedb" ? placeDB : out) = call.args[++i];
        } else {
            call.err << "orvtool atlas-new: unexpected argument " << argument << "\n";
            return 2;
        }
    }
    if (genealogy.empty() || out.empty()) {
        call.err << "usage: orvtool atlas-new --genealogy FILE [--placedb FILE] --out FILE.orvl\n";
        return 2;
    }
    std::unique_ptr<orvane::places::TPlaceDB> gazetteer;
    // An exception from building the gazetteer is reported and ends the command with 1, before any
    // genealogy is imported.
    try {
        gazetteer = std::make_unique<orvane::places::TPlaceDB>(placeDB);
    } catch (const std::exception& error) {
        call.err << "orvtool atlas-new: " << error.what() << "\n";
        return 1;
    }

    TGlobeAtlasView view;
    TData data(view);
    if (!orvtool::ImportGenealogyInto(data.Database(), genealogy, "atlas-new", call.err))
        return 1;
    // The import record holds the absolute path, the file's date and the import type, which
    // atlas-info prints back.
    data.Config().ImportFileName = fs::absolute(genealogy).string();
    data.Config().ImportFileDate = GetFileDateTime(genealogy);
    data.Config().ImportType = TImportType::Genealogy;

    TPlaceSearch search;
    search.SetPlaceDB(gazetteer.get());
    TGeocodingLoopSteps steps;
    TGeocodingRun run;
    // Each target is geocoded by the one search over the gazetteer, with results gathered in run.
    steps.AddPlace = [&search, &run](const TGeocodeTarget& target) { return GeocodePlace(search, target, run); };
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(data.Database()), steps, run);
    call.out << "geocoded " << counts.Gazetteer << " places, " << counts.Unmatched << " not found\n";

    // One marker set covering all people and all event types is the only map item the new atlas
    // gets.
    auto& set = data.MapItems().AddItem<TOVGenealogyMarkers>();
    set.SetTitle("All People");
    set.AllPeople = true;
    set.AllEventTypes = true;
    // The set is saved, not drawn: its symbols are made when the atlas opens, and making them
    // here as well (a million people have millions of events) would change no byte of the file.
    data.RefreshDataSources();
    // The atlas opens on its people rather than on the whole world. The view depends only on
    // which places the events name, so each place counts once, however many events it holds (a
    // million people hold millions of events at far fewer places).
    std::vector<orvane::engine::TGPointLL> places;
    std::unordered_set<const orvane::genealogy::TGenPlace*> named;
    // A place is used only if it is geocoded and not yet seen, because insert's second is false
    // for a repeat. E.g. five events at two places add two points.
    for (const orvane::genealogy::TGenEvent* event : data.Database().Events)
        if (event->Place && event->Place->IsGeocoded() && named.insert(event->Place).second)
            places.push_back(orvane::engine::DegreesToPointLL(event->Place->GetLongitude(), event->Place->GetLatitude()));
    // With no geocoded place the view stays as constructed.
    if (!places.empty())
        view.SetView(ViewOfPlaces(places));

    const TDataResult result = data.SaveToFile(out);
    PrintErrors(call, "atlas-new", result);
    // The result converts to false on failure; its errors were already printed, so only the exit
    // code remains, and the counts are not printed.
    if (!result)
        return 1;
    PrintCounts(call, data);
    return 0;
}

int AtlasInfo(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool atlas-info FILE.orvl\n";
        return 2;
    }
    const fs::path file = call.args[0];
    try {
        // Archive members are listed before loading; an exception while listing ends the command
        // with 1 before a load is tried.
        for (const TArchiveEntry& entry : ListArchive(file))
            call.out << "member " << entry.Name << " " << entry.Size << " " << entry.CompressedSize << "\n";
    } catch (const std::exception& error) {
        call.err << "orvtool atlas-info: " << file.string() << ": " << error.what() << "\n";
        return 1;
    }
    TGlobeAtlasView view;
    TData data(view);
    const TDataResult result = data.LoadFromFile(file);
    PrintErrors(call, "atlas-info", result);
    if (!result)
        return 1;
    const TDataConfig& config = data.Config();
    call.out << "fileversion " << config.FileVersion << "\n"
             << "minversioncanread " << config.MinVersionCanRead << "\n"
             << "import_file " << config.ImportFileName << "\n"
             << "import_type " << ImportTypeName(config.ImportType) << "\n"
             << "import_date " << DateTimeText(config.ImportFileDate) << "\n";
    PrintCounts(call, data);
    // A load that passes the check above but reports errors still prints the description, yet
    // exits with 1.
    return result.Errors.empty() ? 0 : 1;
}

int AtlasRoundTrip(const Invocation& call)
{
    if (call.args.size() != 2) {
        call.err << "usage: orvtool atlas-roundtrip IN.orvl OUT.orvl\n";
        return 2;
    }
    TGlobeAtlasView view;
    TData data(view);
    const TDataResult opened = data.LoadFromFile(call.args[0]);
    PrintErrors(call, "atlas-roundtrip", opened);
    // Stricter than atlas-info: any load error ends the command with 1 before saving, so OUT is
    // not written from a partly read atlas.
    if (!opened || !opened.Errors.empty())
        return 1;
    const TDataResult saved = data.SaveToFile(call.args[1]);
    PrintErrors(call, "atlas-roundtrip", saved);
    if (!saved)
        return 1;
    PrintCounts(call, data);
    return 0;
}

// Each static registration adds its command to the shared list through CommandRegistration, with
// no central table to edit.
const CommandRegistration atlasNew{
    {"atlas-new", "--genealogy FILE [--placedb FILE] --out FILE.orvl",
     "imports a genealogy file, geocodes its places by the gazetteer's clear best match, records the import and "
     "writes an atlas file with one marker set of all people and event types; prints the counts",
     AtlasNew}};

const CommandRegistration atlasInfo{
    {"atlas-info", "FILE.orvl",
     "lists an atlas file's members (name, size, packed size), its versions, the import record and the counts of "
     "people, families, event types, events, places, geocoded places and marker sets",
     AtlasInfo}};

const CommandRegistration atlasRoundTrip{
    {"atlas-roundtrip", "IN.orvl OUT.orvl", "opens an atlas file and saves it again; prints the counts",
     AtlasRoundTrip}};

}  // namespace
