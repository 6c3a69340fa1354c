// The main window's Markers commands, carried out by the marker-set editors' commands.
#include "atlas/qt/editors/map_item_commands.h"
#include "atlas/qt/main/main_window.h"
#include "atlas/qt/main/map_item_list_frame.h"

namespace orvane::atlas {

// Builds the host through which the marker-set commands reach the window, its atlas data and its
// list frame. Each callback captures this and is read when a command runs. The host is moved into
// the commands, so every callback must be set before they are made.
void TfrmMain::InstallMarkerSetCommands()
{
    TMapItemCommandHost host;
    host.Owner = this;
    host.MapItems = [this]() -> TOVMapItemList& { return data_->MapItems(); };
    host.Database = [this] { return data_->Database(); };
    host.HasImportedGenealogy = [this] { return data_->HasImportedGenealogy(); };
    host.ImportGenealogy = [this] { ImportGenealogy(); };
    host.MarkModified = [this] { data_->MarkModified(); };
    host.UpdateTimeSliderRange = [this] { UpdateTimeSliderRange(); };
    host.Refresh = [this] { AfterMarkerSetsChanged(); };
    host.FocusedIndex = [this] { return mapItemList_->FocusedIndex(); };
    // The gazetteer and the personal places are the global data module's.
    host.PlaceEditing.Places.MarkModified = [this] { data_->MarkModified(); };
    // Only when the start-up supplied a place import hook does the host get ImportPlacesInto;
    // without one it stays unset.
    if (setup_.Hooks.ImportPlaces)
        host.ImportPlacesInto = [this](TOVPlaceMarkers& markerSet) {
            // The hook gets its own callback for marking the atlas modified, so the wizard can
            // mark the data module's atlas as changed directly.
            return setup_.Hooks.ImportPlaces(*this, markerSet, [this] { data_->MarkModified(); });
        };
    markerSetCommands_ = std::make_unique<TMapItemCommands>(std::move(host));
    // Each menu action calls through markerSetCommands_ when it fires, so the commands must exist
    // before these actions can run.
    SetCommand(*commands_.AddMapItem, [this] { markerSetCommands_->AddMapItem(); });
    SetCommand(*commands_.MapItemEdit, [this] { markerSetCommands_->EditMapItem(); });
    SetCommand(*commands_.MapItemDelete, [this] { markerSetCommands_->DeleteMapItem(); });
    SetCommand(*commands_.MapItemCopy, [this] { markerSetCommands_->CopyMapItem(); });
}

void TfrmMain::AddGenealogyMarkers()
{
    Guarded([this] { markerSetCommands_->AddGenealogyMarkers(); });
}

}  // namespace orvane::atlas
