/*
 * Runs the marker-set commands on the host's map item list through the callbacks of
 * TMapItemCommandHost. Each command that changes the list declares a TRefreshGuard before its
 * dialogs, so on every exit the dialogs are destroyed first and the host's Refresh runs last. A
 * new set is added to the list before its editor or wizard opens and is handed to KeepIfConfirmed,
 * which deletes it unless the confirm step returns true. Confirmed, edited and copied sets go
 * through Changed: rebuild, mark modified, update the time slider range.
 */
#include "atlas/qt/editors/map_item_commands.h"

#include <memory>
#include <string>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/action_dialog.h"
#include "atlas/qt/editors/map_item_editors.h"

namespace orvane::atlas {

const char* const TMapItemCommands::kImportFirstMessage =
    "Before adding a map item, you need to first import a genealogy file.\n\nWould you like to do so now?";

namespace {

// Runs the common refresh when the command ends, however it ends; the dialog it guards is freed
// before (it is declared after the guard).
class TRefreshGuard {
public:
    explicit TRefreshGuard(const TMapItemCommandHost& host) : host_(host) {}
    ~TRefreshGuard()
    {
        // Refresh is optional; an empty callback is skipped.
        if (host_.Refresh)
            host_.Refresh();
    }
    TRefreshGuard(const TRefreshGuard&) = delete;
    TRefreshGuard& operator=(const TRefreshGuard&) = delete;

private:
    const TMapItemCommandHost& host_;
};

void Changed(const TMapItemCommandHost& host, TOVMapItem& item)
{
    // The rebuild comes first, so marking modified and the slider range follow the rebuilt item.
    item.Rebuild();
    host.MarkModified();
    host.UpdateTimeSliderRange();
}

// A new set is only a draft until `confirm` says yes: any other end, a throw too, removes it.
void KeepIfConfirmed(const TMapItemCommandHost& host, TOVMapItem& item, const std::function<bool()>& confirm)
{
    // The destructor deletes the draft from the host's list when confirm returns false or throws;
    // clearing item disarms it.
    struct DropDraft {
        TOVMapItemList& list;
        TOVMapItem* item;
        ~DropDraft()
        {
            if (item)
                list.Delete(item);
        }
    } draft{host.MapItems(), &item};
    if (!confirm())
        return;
    // Disarmed before Changed runs, so a throw from Changed leaves the confirmed set in the list.
    draft.item = nullptr;
    Changed(host, item);
}

}  // namespace

std::unique_ptr<TfrmEditMapItem> TMapItemCommands::MakeEditor(const TOVMapItem& item,
                                                              genealogy::TGenDatabase* database, QWidget* owner,
                                                              const TPlaceMarkersEditorHost& placeEditing)
{
    // The first matching check wins; a genealogy set with no database falls through to the later
    // checks.
    if (dynamic_cast<const TOVGenealogyMarkers*>(&item) && database)
        return std::make_unique<TfrmEditGenealogyMarkers>(*database, owner);
    if (dynamic_cast<const TOVPlaceMarkers*>(&item))
        return std::make_unique<TfrmEditPlaceMarkers>(placeEditing, owner);
    if (dynamic_cast<const TOVMarker*>(&item))
        return std::make_unique<TfrmEditMarker>(owner);
    return std::make_unique<TfrmEditMapItem>(owner);
}

std::string TMapItemCommands::DeleteQuestion(const TOVMapItem& item)
{
    const std::string name = item.Title().empty() ? "untitled map item" : "map item \"" + item.Title() + "\"";
    return "Do you want to delete the " + name + "?";
}

TOVMapItem* TMapItemCommands::FocusedItem() const
{
    const int index = host_.FocusedIndex();
    TOVMapItemList& list = host_.MapItems();
    // A -1, or any index outside the list, gives null, which each caller takes as nothing to do.
    return index >= 0 && index < list.Count() ? &list.Items(index) : nullptr;
}

void TMapItemCommands::AddMapItem()
{
    int kind = TfrmAddMapItem::kGenealogyMarkers;
    {
        TfrmAddMapItem dialog(host_.Owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
        kind = dialog.Tag();
    }
    // Any other Tag value does nothing.
    if (kind == TfrmAddMapItem::kGenealogyMarkers)
        AddGenealogyMarkers();
    else if (kind == TfrmAddMapItem::kPlaceMarkers)
        AddPlaceMarkers();
}

void TMapItemCommands::AddGenealogyMarkers()
{
    // Both a recorded import and a database are needed; answering Yes runs the import but does not
    // go on to add a set.
    if (!host_.HasImportedGenealogy() || !host_.Database()) {
        if (MessageDlg(kImportFirstMessage, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) ==
            MessageButton::Yes)
            host_.ImportGenealogy();
        return;
    }
    const TRefreshGuard refresh(host_);
    // The editor is built before the draft is added, so a throwing constructor leaves no draft in
    // the list.
    TfrmEditGenealogyMarkers editor(*host_.Database(), host_.Owner);
    TOVMapItem& item = host_.MapItems().AddItem<TOVGenealogyMarkers>();
    KeepIfConfirmed(host_, item, [&] {
        editor.LoadMapItem(item);
        return editor.exec() == QDialog::Accepted;
    });
}

void TMapItemCommands::AddPlaceMarkers()
{
    const TRefreshGuard refresh(host_);
    TOVMapItem& item = host_.MapItems().AddItem<TOVPlaceMarkers>();
    KeepIfConfirmed(host_, item, [&] {
        // The editor lives only inside the confirm step, so it is freed before DropDraft can
        // delete the item it edited.
        const std::unique_ptr<TfrmEditMapItem> editor =
            MakeEditor(item, host_.Database(), host_.Owner, host_.PlaceEditing);
        editor->LoadMapItem(item);
        return editor->exec() == QDialog::Accepted;
    });
}

void TMapItemCommands::ImportPlaces()
{
    // Without a wizard callback, nothing is added and no refresh runs.
    if (!host_.ImportPlacesInto)
        return;
    const TRefreshGuard refresh(host_);
    auto& set = host_.MapItems().AddItem<TOVPlaceMarkers>();
    // The wizard's own result is the confirmation: false, or a throw, drops the new set.
    KeepIfConfirmed(host_, set, [&] { return host_.ImportPlacesInto(set); });
}

void TMapItemCommands::EditMapItem()
{
    TOVMapItem* item = FocusedItem();
    if (!item)
        return;
    const TRefreshGuard refresh(host_);
    const std::unique_ptr<TfrmEditMapItem> editor =
        MakeEditor(*item, host_.Database(), host_.Owner, host_.PlaceEditing);
    editor->LoadMapItem(*item);
    // What an editor changed directly stays after Cancel, and the map must show it.
    if (editor->exec() == QDialog::Accepted || editor->ChangedDirectly())
        Changed(host_, *item);
}

void TMapItemCommands::DeleteMapItem()
{
    TOVMapItem* item = FocusedItem();
    if (!item)
        return;
    // A declined question returns before the guard exists, so nothing is refreshed.
    if (MessageDlg(DeleteQuestion(*item), MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) !=
        MessageButton::Yes)
        return;
    const TRefreshGuard refresh(host_);
    // The set is not rebuilt after deletion; the atlas is only marked modified, and the guard's
    // Refresh follows.
    host_.MapItems().Delete(item);
    host_.MarkModified();
}

void TMapItemCommands::CopyMapItem()
{
    TOVMapItem* source = FocusedItem();
    if (!source)
        return;
    // The set's place count is compared with PlaceMarkerRoom: with room for 100 more and a set of
    // 150 places, the copy is refused with an error and no refresh.
    if (const auto* places = dynamic_cast<const TOVPlaceMarkers*>(source);
        places && static_cast<std::size_t>(places->PlaceCount()) > host_.MapItems().PlaceMarkerRoom()) {
        ShowErrorMessage("The marker set \"" + places->Title() + "\" is not copied: with its " +
                         std::to_string(places->PlaceCount()) + " markers, the marker sets would hold more than " +
                         std::to_string(TOVMapItemList::kMaxPlaceMarkers) +
                         " place markers together, more than an atlas can hold.");
        return;
    }
    const TRefreshGuard refresh(host_);
    // The copy is created from the source's class and then takes all its contents through Assign.
    TOVMapItem& copy = host_.MapItems().AddItem(source->ItemClass());
    copy.Assign(*source);
    if (auto* marker = dynamic_cast<TOVMarker*>(&copy))
        marker->SymbolArtist().NextDefaultStyle();
    Changed(host_, copy);
}

}  // namespace orvane::atlas
