#pragma once

// The place tools as the main window's commands run them:
//   "&Genealogy Places..."     ShowGenealogyPlaces (enabled while an atlas is open)
//   "&Personal Places..."      ShowPersonalPlaces
//   "&Nearby Places..."        ShowNearbyPlaces
//   "&Gazetteer..." (Ctrl+G)   TfrmGazetteer::Toggle on the window MakeGazetteer made with the
//                              main window (freed after the time slider)
//   "&Coordinate Converter..." ShowCoordinateConverter
//   "&Distance Calculator..."  ShowDistanceCalculator
// All but the gazetteer are modal and live for one use.

#include <functional>

#include "atlas/qt/placetools/place_sources.h"

class QWidget;

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TData;
class TfrmGazetteer;
class TfrmMap;
class TOVMapItemList;

// What the commands work on: the gazetteer and dictionary (the global data module's), and the
// open atlas (its genealogy and marker sets, null without an atlas) with its map.
struct TPlaceToolsContext {
    TPlaceSources Places = GlobalPlaceSources();
    genealogy::TGenDatabase* Genealogy = nullptr;
    TOVMapItemList* MapItems = nullptr;
    TfrmMap* Map = nullptr;
    // Sets the atlas's Modified: its places were edited or geocoded.
    std::function<void()> MarkModified;
    // The main window's UpdateTimeSliderRange, after the genealogy's markers changed.
    std::function<void()> UpdateTimeSliderRange;
};

// The context of an open atlas document shown on `map` (may be null): its genealogy and marker
// sets; an edit of its places sets its Modified and refreshes the lists that follow it. The
// document must outlive the context. UpdateTimeSliderRange is left for the main window.
TPlaceToolsContext PlaceToolsContextOf(TData& data, TfrmMap* map);

// The genealogy place list, modally; afterwards (also after an error) every genealogy marker set
// is rebuilt, the time slider's range updated and the map redrawn. Nothing without a genealogy.
void ShowGenealogyPlaces(QWidget* parent, const TPlaceToolsContext& context);
// The personal place list over the dictionary, modally. Nothing without a dictionary.
void ShowPersonalPlaces(QWidget* parent, const TPlaceToolsContext& context);
// A new nearby places report: its options, then the report, modally.
void ShowNearbyPlaces(QWidget* parent, const TPlaceToolsContext& context);
void ShowCoordinateConverter(QWidget* parent, const TPlaceToolsContext& context);
void ShowDistanceCalculator(QWidget* parent, const TPlaceToolsContext& context);
// The hidden gazetteer window, made once with the main window, which owns it (a Qt child).
TfrmGazetteer* MakeGazetteer(QWidget& mainWindow, const TPlaceToolsContext& context);

}  // namespace orvane::atlas
