/*
 * Runs each place tool from a TPlaceToolsContext. PlaceToolsContextOf fills the context from an
 * open document and its map. Each Show* function builds its dialog on the stack and runs it
 * modally, so the dialog is destroyed when the function returns. The gazetteer is made on the heap
 * with the main window as its parent. The genealogy list is guarded by AfterGenealogyPlaces, whose
 * destructor rebuilds the markers, updates the slider and redraws the map even when an exception
 * leaves the list.
 */
#include "atlas/qt/placetools/place_tools_commands.h"

#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/placetools/coordinate_converter.h"
#include "atlas/qt/placetools/distance_calculator.h"
#include "atlas/qt/placetools/gazetteer_window.h"
#include "atlas/qt/placetools/genealogy_place_list.h"
#include "atlas/qt/placetools/nearby_places.h"
#include "atlas/qt/placetools/personal_place_list.h"

namespace orvane::atlas {
namespace {

// Copies the four pointers into the report's own source struct; null ones stay null.
TNearbyReportSources ReportSources(const TPlaceToolsContext& context)
{
    TNearbyReportSources sources;
    sources.PlaceDB = context.Places.PlaceDB;
    sources.PersonalPlaces = context.Places.PersonalPlaces;
    sources.Genealogy = context.Genealogy;
    sources.MapItems = context.MapItems;
    return sources;
}

// The genealogy's places changed: its marker sets, the slider's range and the map follow, also
// when the list ended with an error.
class AfterGenealogyPlaces {
public:
    explicit AfterGenealogyPlaces(const TPlaceToolsContext& context) : context_(context) {}
    ~AfterGenealogyPlaces()
    {
        // A destructor must not throw, because a throw during unwinding from the list's own
        // exception would end the program; so both refresh steps are fenced here.
        try {
            // dynamic_cast keeps only the genealogy marker sets; map items of any other kind are
            // skipped.
            if (context_.MapItems)
                for (int i = 0; i < context_.MapItems->Count(); ++i)
                    if (auto* set = dynamic_cast<TOVGenealogyMarkers*>(&context_.MapItems->Items(i)))
                        set->Rebuild();
            if (context_.UpdateTimeSliderRange)
                context_.UpdateTimeSliderRange();
        } catch (...) {
            // The map is redrawn whatever happened; the error has been shown where it arose.
        }
        // Outside the try, so the map is redrawn even after Rebuild or the slider update threw.
        if (context_.Map)
            context_.Map->Redraw();
    }
    // A copy would run the refresh a second time when it is destroyed.
    AfterGenealogyPlaces(const AfterGenealogyPlaces&) = delete;
    AfterGenealogyPlaces& operator=(const AfterGenealogyPlaces&) = delete;

private:
    // A reference: the context must outlive the guard, as it does in ShowGenealogyPlaces, where
    // both live in the same call.
    const TPlaceToolsContext& context_;
};

}  // namespace

TPlaceToolsContext PlaceToolsContextOf(TData& data, TfrmMap* map)
{
    TPlaceToolsContext context;
    context.Genealogy = &data.Database();
    context.MapItems = &data.MapItems();
    context.Map = map;
    // Captures the document by reference, so calling MarkModified after the document is gone is
    // invalid.
    context.MarkModified = [&data] {
        data.Modified = true;
        data.RefreshDataSources();
    };
    return context;
}

void ShowGenealogyPlaces(QWidget* parent, const TPlaceToolsContext& context)
{
    if (!context.Genealogy)
        return;
    // Declared before the list, so it is destroyed after it: the refresh runs once the dialog has
    // closed and been freed.
    const AfterGenealogyPlaces after(context);
    TfrmPlaceList list(*context.Genealogy, context.Places, parent);
    if (context.MarkModified)
        QObject::connect(&list, &TfrmPlaceList::Modified, [&context] { context.MarkModified(); });
    list.ShowModal();
}

void ShowPersonalPlaces(QWidget* parent, const TPlaceToolsContext& context)
{
    if (!context.Places.PersonalPlaces)
        return;
    TfrmUserPlaceDictionary list(*context.Places.PersonalPlaces, context.Places, parent);
    list.ShowModal();
}

void ShowNearbyPlaces(QWidget* parent, const TPlaceToolsContext& context)
{
    TfrmNearbyPlaces report(context.Places, ReportSources(context), parent);
    report.Execute();
}

void ShowCoordinateConverter(QWidget* parent, const TPlaceToolsContext& context)
{
    TfrmCoordinateConverter converter(context.Places, parent);
    // Blocks until the converter closes; no result is read.
    converter.exec();
}

void ShowDistanceCalculator(QWidget* parent, const TPlaceToolsContext& context)
{
    TfrmDistanceCalculator calculator(context.Places, parent);
    calculator.exec();
}

TfrmGazetteer* MakeGazetteer(QWidget& mainWindow, const TPlaceToolsContext& context)
{
    // The main window, as Qt parent, deletes the gazetteer; the caller keeps the returned pointer
    // to show it.
    return new TfrmGazetteer(context.Places, context.Map, ReportSources(context), &mainWindow);
}

}  // namespace orvane::atlas
