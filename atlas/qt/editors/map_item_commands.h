#pragma once

// The marker-set commands of the main window: add (through "Add Marker Set"), import places into
// a new set, edit, delete and copy the atlas's marker sets. A new set stays in the list only when
// its editor or wizard is confirmed; then it is rebuilt, the atlas marked modified and the time
// slider's range updated. Each ends with the common refresh (the list's grid and the time
// slider's range), which also runs, and the command's dialog is also freed, when a step throws.

#include <functional>
#include <memory>
#include <string>

#include "atlas/qt/editors/place_markers_editor.h"

class QWidget;

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TOVMapItem;
class TOVMapItemList;
class TOVPlaceMarkers;
class TfrmEditMapItem;

// What the commands need of the window that hosts them.
struct TMapItemCommandHost {
    // Owner of the dialogs.
    QWidget* Owner = nullptr;
    std::function<TOVMapItemList&()> MapItems;
    std::function<genealogy::TGenDatabase*()> Database;
    // Whether the atlas records an imported genealogy.
    std::function<bool()> HasImportedGenealogy;
    std::function<void()> ImportGenealogy;
    std::function<void()> MarkModified;
    std::function<void()> UpdateTimeSliderRange;
    // The list's grid and the slider's range after a command.
    std::function<void()> Refresh;
    // The focused set's index in the list, or -1.
    std::function<int()> FocusedIndex;
    // What the place-marker editor needs: places to look up, the one-marker dialog.
    TPlaceMarkersEditorHost PlaceEditing;
    // The place import wizard on a new place marker set, modally; true when it was finished.
    // Without it "Import Places" does nothing.
    std::function<bool(TOVPlaceMarkers&)> ImportPlacesInto;
};

class TMapItemCommands {
public:
    explicit TMapItemCommands(TMapItemCommandHost host) : host_(std::move(host)) {}

    // "Add Marker Set", then the kind chosen.
    void AddMapItem();
    void AddGenealogyMarkers();
    // A new place marker set in its editor; no import is needed first.
    void AddPlaceMarkers();
    // A new place marker set filled by the place import wizard.
    void ImportPlaces();
    void EditMapItem();
    void DeleteMapItem();
    void CopyMapItem();

    // The editor a set of this kind opens in.
    static std::unique_ptr<TfrmEditMapItem> MakeEditor(const TOVMapItem& item, genealogy::TGenDatabase* database,
                                                       QWidget* owner, const TPlaceMarkersEditorHost& placeEditing = {});
    // "Do you want to delete the map item "Smith"?" or "... the untitled map item?".
    static std::string DeleteQuestion(const TOVMapItem& item);
    // "Before adding a map item, ..." with its question.
    static const char* const kImportFirstMessage;

private:
    TOVMapItem* FocusedItem() const;

    TMapItemCommandHost host_;
};

}  // namespace orvane::atlas
