/*
 * Fills the main window's hooks and commands with the program's own dialogs and tools.
 * AddProgramHooks sets each hook of TMainWindowHooks only while it is still empty.
 * AddPlaceToolCommands and AddAtlasOptionsCommand bind named actions of an already built TfrmMain
 * to lambdas that hold the window by reference, so the window must outlive those commands. The
 * place tools, except the gazetteer, read the window's atlas each time they run, not once when
 * they are bound.
 */
#include "atlas/qt/main/program_hooks.h"

#include <memory>

#include "atlas/qt/export/google_earth.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/import/import_genealogy.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/options/atlas_options_dialog.h"
#include "atlas/qt/placetools/gazetteer_window.h"
#include "atlas/qt/placetools/place_tools_commands.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/find_files.h"

namespace orvane::atlas {

void AddProgramHooks(TMainWindowHooks& hooks)
{
    if (!hooks.ImportGenealogy)
        hooks.ImportGenealogy = [](QWidget& owner, const TGenealogyImportHost& host) {
            ExecuteImportGenealogy(host, &owner);
        };
    if (!hooks.SearchFiles)
        hooks.SearchFiles = [](QWidget& owner) -> std::optional<std::filesystem::path> {
            TvkFindFilesDialog search;
            search.Title = QStringLiteral("Search for Orvane Files");
            search.SearchMasks = QStringLiteral("*.orvl");
            search.OKButtonText = QStringLiteral("&Open");
            // The search dialog is made anew on each call. A cancelled search gives nullopt, and
            // the chosen name goes through UTF-8 into the path.
            if (!search.Execute(&owner))
                return std::nullopt;
            return std::filesystem::path(ToUtf8(search.Filename()));
        };
    if (!hooks.ImportPlaces)
        hooks.ImportPlaces = [](QWidget& owner, TOVPlaceMarkers& markerSet, const std::function<void()>& markModified) {
            // A fresh host for each import carries only the caller's MarkModified, and the
            // import's result goes back to the caller unchanged.
            TPlaceImportHost host;
            host.MarkModified = markModified;
            return ExecuteImportPlaces(markerSet, host, &owner);
        };
    if (!hooks.ExportGoogleEarth) {
        // One export for the session, so that the "open in Google Earth" box keeps its last state.
        auto googleEarth = std::make_shared<TGoogleEarthExport>();
        // The shared_ptr is captured by value, so every copy of the hook shares the one export
        // object made above.
        hooks.ExportGoogleEarth = [googleEarth](QWidget& owner, const TOVMapItemList& markerSets) {
            googleEarth->Execute(&owner, markerSets);
        };
    }
}

namespace {

// Read at every command: the open atlas's genealogy and marker sets.
TPlaceToolsContext PlaceToolsContext(TfrmMain& window)
{
    TPlaceToolsContext context;
    context.Genealogy = window.Data().Database();
    context.MapItems = &window.Data().MapItems();
    context.Map = &window.Map();
    // Both callbacks hold a reference to the window, so a context must not be used after the
    // window has gone.
    context.MarkModified = [&window] { window.Data().MarkModified(); };
    context.UpdateTimeSliderRange = [&window] { window.UpdateTimeSliderRange(); };
    return context;
}

}  // namespace

void AddPlaceToolCommands(TfrmMain& window)
{
    using TShow = void (*)(QWidget*, const TPlaceToolsContext&);
    // Each row pairs an action's object name with the function that opens its tool. A new tool of
    // the same shape only needs a row here.
    const std::pair<const char*, TShow> commands[] = {
        {"actGenealogyPlaceList", ShowGenealogyPlaces},
        {"actPersonalPlaceList", ShowPersonalPlaces},
        {"actListsNearbyPlaces", ShowNearbyPlaces},
        {"actToolsCoordinateConverter", ShowCoordinateConverter},
        {"actToolsDistanceCalculator", ShowDistanceCalculator},
    };
    for (const auto& command : commands) {
        const TShow show = command.second;
        // The context is built inside the lambda at each trigger, so the tool sees the atlas open
        // at that moment.
        window.SetCommand(QString::fromUtf8(command.first), [&window, show] { show(&window, PlaceToolsContext(window)); });
    }
    // Unlike the tools above, the gazetteer gets one context, built here, and one window that its
    // command only toggles.
    TfrmGazetteer* gazetteer = MakeGazetteer(window, PlaceToolsContext(window));
    window.SetCommand(QStringLiteral("actToolsGazetteer"), [gazetteer] { gazetteer->Toggle(); });
}

void AddAtlasOptionsCommand(TfrmMain& window)
{
    window.SetCommand(QStringLiteral("actAtlasOptions"), [&window] {
        // Only when ShowAtlasOptions returns true is the atlas marked modified. A cancelled dialog
        // leaves it as it was.
        if (ShowAtlasOptions(window.Map(), &window))
            window.Data().MarkModified();
    });
}

}  // namespace orvane::atlas
