#pragma once

// What the main window needs of the parts it hosts but does not make itself: the atlas document,
// the Family Explorer, and the windows other commands open. The program's start-up
// (program_startup.h) plugs the real ones in; tests plug in their own.

#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "atlas/core/import/genealogy_import.h"
#include "atlas/core/markers/marker_place.h"

class QWidget;

namespace orvane::atlas {

class TOVMapItemList;
class TOVPlaceMarkers;
class TfrmMap;
}  // namespace orvane::atlas

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

// The open atlas. The window creates one with itself and keeps it to the end; a new, opened or
// closed atlas reuses it after Clear.
class IAtlasDocument {
public:
    virtual ~IAtlasDocument() = default;
    // Empty for an atlas that was never saved.
    virtual std::string FileName() const = 0;
    virtual bool Modified() const = 0;
    // Whether the atlas records an imported genealogy (one import per atlas).
    virtual bool HasImportedGenealogy() const = 0;
    // No file name, not modified, nothing in it.
    virtual void Clear() = 0;
    // Reads the atlas file; reports its own failures and gives false. After a failure the
    // document is empty and unnamed.
    virtual bool LoadFromFile(const std::filesystem::path& fileName) = 0;
    // Writes the atlas under `fileName`, or under FileName() when it is empty; reports its own
    // failures and gives false (then FileName() and Modified() are as before).
    virtual bool SaveToFile(const std::filesystem::path& fileName) = 0;
    virtual TOVMapItemList& MapItems() = 0;
    // The atlas's genealogy, which the Family Explorer shows.
    virtual genealogy::TGenDatabase* Database() = 0;
    // Tells the grids that show the atlas that its contents changed.
    virtual void RefreshDataSources() {}
    // Records a genealogy import in the atlas (after which HasImportedGenealogy is true).
    virtual void RecordImport(const TGenealogyImportRecord& record) = 0;
    // The commands that change the atlas say so through this.
    virtual void MarkModified() = 0;
};

// The Family Explorer in the side bar.
class IExplorerView {
public:
    virtual ~IExplorerView() = default;
    virtual QWidget* Widget() = 0;
    // History cleared, home page shown.
    virtual void Reset() = 0;
    virtual void GoHome() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    // The page of a place clicked on the map.
    virtual void ShowPlace(const TMarkerPlace& place) = 0;
    // Told whenever the history changes, so the window updates Back and Forward.
    virtual void SetHistoryChanged(std::function<void()> changed) = 0;
};

// The windows of commands that others build. An empty hook leaves its command disabled.
struct TMainWindowHooks {
    // The "Import Genealogy" wizard, modal over the owner, filling the atlas through `host`.
    std::function<void(QWidget& owner, const TGenealogyImportHost& host)> ImportGenealogy;
    // The place import wizard, modal over the owner, filling `markerSet` (a new set the marker-set
    // commands added); `markModified` is called when it changed the atlas. True when the wizard
    // was finished: else the commands remove the set again.
    std::function<bool(QWidget& owner, TOVPlaceMarkers& markerSet, const std::function<void()>& markModified)>
        ImportPlaces;
    // "&Google Earth...": the marker sets written to a KML file, modally.
    std::function<void(QWidget& owner, const TOVMapItemList& markerSets)> ExportGoogleEarth;
    // The file search; the chosen atlas file, or nothing.
    std::function<std::optional<std::filesystem::path>(QWidget& owner)> SearchFiles;
    // Opens a publisher file in the publisher window, modally. Without it the window says that
    // the file cannot be opened by this program.
    std::function<void(QWidget& owner, const std::filesystem::path& fileName)> OpenPublisherFile;
    // "&Publisher...": a new, empty publisher window, modally.
    std::function<void(QWidget& owner)> ShowPublisher;
    // "&Publish Map": the "Publish Map" dialog over the map and the atlas's marker sets, modally.
    std::function<void(QWidget& owner, TfrmMap& map, const TOVMapItemList& items)> PublishMap;
    // Opens an address in the desktop's browser, exactly as given (OpenAddress when empty).
    std::function<bool(const QString& address)> OpenUrl;
};

// Opens an address in the desktop's browser through QDesktopServices. QUrl writes unreserved
// characters plainly ("%2E" goes as "."), which addresses treat as the same.
bool OpenAddress(const QString& address);

}  // namespace orvane::atlas
