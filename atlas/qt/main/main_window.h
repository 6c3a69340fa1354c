#pragma once

// TfrmMain: the program's main window. It owns the open atlas (Data()), hosts the side bar with
// the marker-set list and the Family Explorer, the map and the time slider under it, and carries
// every top-level command. What it decides itself is the order of the steps around the atlas
// (save question, clearing, loading, caption, Explorer, slider, redraw), the recent-file list,
// one genealogy import per atlas, and the wiring between the marker sets' years and the slider.
//
// Commands whose windows are not part of this window stay disabled until someone gives them a
// handler with SetCommand (or the matching hook of TMainWindowHooks). Every command runs inside
// an error guard: an error restores the cursor and shows its message in an error box.
//
// Persistent state, in the program's preferences: the placement "frmMainLeft" .. "frmMainMax"
// (maximized on the first start), the recent files "MRU", "SideBarWidth" and "MapItemListHeight".

#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "atlas/core/program/recent_files.h"
#include "atlas/qt/main/main_window_ports.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace orvane::atlas {

class TProgramHelp;
class TSideBarSplitter;
class TTimeSlider;
class TfrmMap;
class TfrmMapItemList;
class TMapItemCommands;
class TvkHeaderPanel;
class TvkPreferences;

struct TMainWindowSetup {
    // Makes the atlas document on the window's map (a document that can only be empty when
    // not given).
    std::function<std::unique_ptr<IAtlasDocument>(TfrmMap& map)> MakeDocument;
    // Makes the Family Explorer as a child of `parent` (the Explorer frame when not given).
    std::function<std::unique_ptr<IExplorerView>(QWidget& parent, IAtlasDocument& document)> MakeExplorer;
    TMainWindowHooks Hooks;
    // The program's arguments without the program's name; the first is opened on the first show.
    QStringList Arguments;
    // The help pages (none: F1 and the help command say that help is missing). Not owned.
    TProgramHelp* Help = nullptr;
    // Where the window keeps its state (the program's preferences when they exist). Not owned.
    TvkPreferences* Store = nullptr;
};

// The main window's commands, made with the window and owned by it. Each is also named "act" +
// its member's name ("actFileNew"), the name Action and SetCommand take.
struct TMainCommands {
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* ImportGenealogy = nullptr;
    QAction* ImportPlaces = nullptr;
    QAction* FileClose = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* ExportGoogleEarth = nullptr;
    QAction* FileSearch = nullptr;
    QAction* FilePublish = nullptr;
    QAction* FileExit = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* AtlasOptions = nullptr;
    QAction* ViewTimeSlider = nullptr;
    QAction* GenealogyPlaceList = nullptr;
    QAction* PersonalPlaceList = nullptr;
    QAction* ListsNearbyPlaces = nullptr;
    QAction* AddMapItem = nullptr;
    QAction* MapItemEdit = nullptr;
    QAction* MapItemDelete = nullptr;
    QAction* MapItemCopy = nullptr;
    QAction* ToolsGazetteer = nullptr;
    QAction* ToolsPublisher = nullptr;
    QAction* ToolsCoordinateConverter = nullptr;
    QAction* ToolsDistanceCalculator = nullptr;
    QAction* ToolsProgramOptions = nullptr;
    QAction* HelpContents = nullptr;
    QAction* HelpWebSite = nullptr;
    QAction* HelpCheckUpdates = nullptr;
    QAction* HelpAbout = nullptr;
    QAction* ExplorerBack = nullptr;
    QAction* ExplorerForward = nullptr;
    QAction* ExplorerHome = nullptr;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1070;
    // Wide enough for every column of the Family Explorer's lists of individuals (name, birth
    // year and place, death year and place) beside a vertical scroll bar.
    static constexpr int kDefaultSideBarWidth = 320;
    static constexpr int kDefaultMapItemListHeight = 200;

    explicit TfrmMain(TMainWindowSetup setup, QWidget* parent = nullptr);
    ~TfrmMain() override;

    IAtlasDocument& Data() { return *data_; }
    TfrmMap& Map() { return *map_; }
    TTimeSlider& TimeSlider() { return *timeSlider_; }
    TfrmMapItemList& MapItemList() { return *mapItemList_; }
    IExplorerView& Explorer() { return *explorer_; }
    TvkHeaderPanel& MapItemsPanel() { return *pnlMapItems_; }
    TvkHeaderPanel& ExplorerPanel() { return *pnlExplorer_; }
    TSideBarSplitter& SideBarSplitter() { return *sideBarSplitter_; }
    QToolBar& ToolBar() { return *toolBar_; }
    QMenu& RecentFilesMenu() { return *recentMenu_; }
    // Status panels 0 .. 4.
    QLabel& StatusPanel(int index) { return *statusPanels_.at(static_cast<std::size_t>(index)); }

    const TMainCommands& Commands() const { return commands_; }
    // The command of that object name ("actFileNew", ...); null when there is none.
    QAction* Action(const QString& name) const;
    // Gives a command its handler and enables it (for the windows other parts build); nothing
    // for a name no command has.
    void SetCommand(const QString& name, std::function<void()> run);
    void SetCommand(QAction& command, std::function<void()> run);

    const TRecentFiles& RecentFiles() const { return recentFiles_; }
    int SideBarWidth() const;
    int MapItemListHeight() const;
    // How often the map was told to redraw (for those who check that a step redraws).
    int MapRedraws() const { return mapRedraws_; }

    // The save question for a changed atlas; false only when the user cancels or a save that
    // was asked for did not happen (Save As cancelled, or the save failed).
    bool QuerySave();
    void AddToMRU(const std::filesystem::path& fileName);
    // Opens an atlas or a publisher file; an empty name gives a new, empty atlas.
    void OpenDocument(const std::filesystem::path& fileName);
    void CloseDocument() { OpenDocument({}); }
    void UpdateTimeSliderRange();
    void ShowTimeSlider(bool visible);
    // The program options at page 0 "Formats", 1 "Folders" or 2 "Time Slider".
    void ShowOptions(int page);
    void RedrawMap();

    // The commands.
    void FileNew();
    void FileOpen();
    void FileClose();
    bool FileSave();
    bool FileSaveAs();
    void FileSearch();
    void OpenRecentFile(int index);
    void ImportGenealogy();
    // A new genealogy marker set in its editor (the Markers commands and the import's last page).
    void AddGenealogyMarkers();
    void CheckForUpdates();
    void OpenWebSite();
    void ShowAbout();
    void ShowHelpContents();
    // F1: the help page of the focused control's context, or the window's.
    void ShowContextHelp();

    // Runs `work` as a command runs: an error restores the cursor and shows its message.
    static void Guarded(const std::function<void()>& work);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildCommands();
    void BuildMenusAndToolBar();
    void BuildStatusBar();
    // Makes the command `member`, named `name`; without `run` it stays disabled until SetCommand.
    QAction* AddCommand(QAction* TMainCommands::*member, const char* name, const char* caption, const QKeySequence& shortcut, const char* hint,
                        std::function<void()> run);
    void LoadState();
    void SaveState();
    void RebuildRecentFilesMenu();
    void UpdateExplorerActions();
    void TimeSliderChange();
    void AfterMarkerSetsChanged();
    // Gives the Markers commands and the side bar's buttons their handlers.
    void InstallMarkerSetCommands();
    bool OpenUrl(const QString& address);
    // The place import wizard over the open atlas's marker sets.
    void ImportPlaces();
    // The open atlas as the import wizard fills it.
    TGenealogyImportHost ImportHost();
    QString InitialAtlasFolder() const;

    TMainWindowSetup setup_;
    bool firstShow_ = true;
    int mapRedraws_ = 0;
    int sideBarWidth_ = kDefaultSideBarWidth;
    int mapItemListHeight_ = kDefaultMapItemListHeight;
    TRecentFiles recentFiles_;

    TSideBarSplitter* sideBarSplitter_ = nullptr;
    QSplitter* sideBar_ = nullptr;
    TvkHeaderPanel* pnlMapItems_ = nullptr;
    TvkHeaderPanel* pnlExplorer_ = nullptr;
    QWidget* pnlBody_ = nullptr;
    TfrmMap* map_ = nullptr;
    TTimeSlider* timeSlider_ = nullptr;
    TfrmMapItemList* mapItemList_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::vector<QLabel*> statusPanels_;
    TMainCommands commands_;
    std::map<QString, QAction*> actions_;
    std::map<QString, std::function<void()>> handlers_;
    // Destroyed before the child widgets, so while the map's globe still exists: the Explorer
    // first, then the atlas it shows.
    std::unique_ptr<IAtlasDocument> data_;
    std::unique_ptr<IExplorerView> explorer_;
    std::unique_ptr<TMapItemCommands> markerSetCommands_;
};

}  // namespace orvane::atlas
