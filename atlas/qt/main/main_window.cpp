/*
 * Builds and runs the atlas's main window. The commands are made first, as actions keyed by object
 * name. Then come the side bar, map frame and time slider, the menus and tool bar, and the status
 * bar. Only after these are the document and explorer view made, since they need the map frame and
 * the explorer panel. Each action's handler is looked up by name when it fires, so SetCommand can
 * install or replace one later. Every handler runs through Guarded, which shows an escaping
 * exception in an error box. Window geometry, recent files and splitter sizes come from the
 * setup's store at construction and go back to it on close.
 */
#include "atlas/qt/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/program/main_window_texts.h"
#include "atlas/core/program/program_info.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/header_panel.h"
#include "atlas/qt/controls/image_buttons.h"
#include "atlas/qt/controls/side_bar_splitter.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/editors/map_item_commands.h"
#include "atlas/qt/main/atlas_document.h"
#include "atlas/qt/main/explorer_view.h"
#include "atlas/qt/main/map_item_list_frame.h"
#include "atlas/qt/main/new_atlas_dialog.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/placetools/place_sources.h"
#include "atlas/qt/settings/form_settings.h"
#include "atlas/qt/ui/file_dialog_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/text_fit.h"
#include "atlas/qt/util/wait_cursor.h"
#include "atlas/qt/windows/about_window.h"
#include "atlas/qt/windows/options_dialog.h"

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// These values go into each widget's helpContext property; F1 passes the focused widget to
// TProgramHelp::ContextOf, and 0 falls back to the window's own context.
constexpr int kMapHelpContext = 1080;
constexpr int kMapItemsHelpContext = 1090;
constexpr int kExplorerHelpContext = 1100;
constexpr int kBarsHelpContext = 1110;
constexpr int kTimeSliderHelpContext = 1503;

const QString kAtlasFilter = QStringLiteral("Orvane Files (*.orvl);;All Files (*)");

void SetHelpContext(QWidget& widget, int context)
{
    widget.setProperty("helpContext", context);
}

fs::path PathOf(const QString& name)
{
    return fs::path(ToUtf8(name));
}

// The pictures of the side-bar buttons, drawn as plain glyphs.
QPixmap GlyphPicture(const QString& glyph)
{
    // An 18 by 18 transparent picture with the glyph centred in bold 14-pixel text, small enough
    // for the 22 by 22 buttons made by ActionButton.
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(30, 60, 120));
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return picture;
}

// A side-bar button that runs an action and follows its enabled state.
TvkPngImageButton* ActionButton(QAction& action, const QList<QPixmap>& pictures, int picture, QWidget* parent)
{
    auto* button = new TvkPngImageButton(parent);
    // The button's name is "btn" plus the action's name without its first three characters:
    // actAddMapItem gives btnAddMapItem.
    button->setObjectName(QStringLiteral("btn") + action.objectName().mid(3));
    // Only the list's address is handed over. BuildLayout passes a function-static list, so that
    // address stays valid for the program's run.
    button->SetImageList(&pictures);
    ImageListButtonIndexes indexes;
    indexes.PicNormal = picture;
    button->SetIndexes(indexes);
    button->setFixedSize(22, 22);
    button->setToolTip(action.toolTip());
    button->setEnabled(action.isEnabled());
    // A click triggers the action itself, so the button runs the same handler as the menu item.
    QObject::connect(button, &TvkCustomButton::clicked, &action, &QAction::trigger);
    // The enabled state is copied now and again on every change of the action. A command enabled
    // later through SetCommand therefore enables its button too.
    QObject::connect(&action, &QAction::changed, button, [button, &action] { button->setEnabled(action.isEnabled()); });
    return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons)
{
    // No margins, and a trailing stretch that keeps the buttons packed at the left.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QWidget* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return row;
}

}  // namespace

TfrmMain::TfrmMain(TMainWindowSetup setup, QWidget* parent) : QMainWindow(parent), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ToQString(kProgramTitle));
    SetHelpContext(*this, kHelpContext);
    // Without a store from the setup, the preferences' store is used when there are preferences.
    // Otherwise the store stays null: LoadState then only maximizes the window, and SaveState
    // saves nothing.
    if (setup_.Store == nullptr && HasPreferences())
        setup_.Store = &Preferences();

    // The order is needed. The actions must exist before BuildLayout makes side-bar buttons from
    // them. The map frame made there must exist before the status bar connects to it and before
    // the document is built on it.
    BuildCommands();
    BuildLayout();
    BuildMenusAndToolBar();
    BuildStatusBar();

    // The setup's factories, when given, replace the default document and explorer view. The
    // explorer gets the explorer panel as its parent, and the document to read its genealogy from.
    data_ = setup_.MakeDocument ? setup_.MakeDocument(*map_) : std::make_unique<TAtlasDocument>(*map_);
    explorer_ = setup_.MakeExplorer ? setup_.MakeExplorer(*pnlExplorer_, *data_)
                                    : std::make_unique<TExplorerView>(*pnlExplorer_, *data_);
    // The panel's layout was made in BuildLayout below the panel's button row, so the frame sits
    // under the buttons.
    pnlExplorer_->layout()->addWidget(explorer_->Widget());
    explorer_->SetHistoryChanged([this] { UpdateExplorerActions(); });
    // Both frames point into the document's marker sets; the destructor clears these pointers
    // before the document goes.
    mapItemList_->SetList(&data_->MapItems());
    map_->SetMapItemList(&data_->MapItems());
    InstallMarkerSetCommands();

    // Comes last because it sizes the splitters made by BuildLayout and fills the recent-files
    // menu made by BuildMenusAndToolBar.
    LoadState();
    UpdateTimeSliderRange();
    UpdateExplorerActions();
}

TfrmMain::~TfrmMain()
{
    // The slider stops before the atlas goes; the Explorer and the atlas go before the map.
    timeSlider_->Stop();
    // The list frame and map frame let go of the document's marker sets before the document
    // holding them is destroyed.
    mapItemList_->SetList(nullptr);
    map_->SetMapItemList(nullptr);
    explorer_.reset();
    data_.reset();
}

// ---- layout -------------------------------------------------------------------------------

void TfrmMain::BuildLayout()
{
    // A default size only; LoadForm in LoadState may replace it.
    resize(742, 550);
    sideBarSplitter_ = new TSideBarSplitter(Qt::Horizontal, this);
    sideBarSplitter_->setObjectName(QStringLiteral("SideBarSplitter"));
    // The side bar may be collapsed to nothing; SideBarWidth then reports the width it had instead
    // of 0.
    sideBarSplitter_->setChildrenCollapsible(true);

    sideBar_ = new QSplitter(Qt::Vertical, sideBarSplitter_);
    sideBar_->setObjectName(QStringLiteral("SideBar"));
    sideBar_->setHandleWidth(5);
    sideBar_->setChildrenCollapsible(false);

    // One function-static list shared by every side-bar button. Indexes 0 to 5 are used below for
    // Add, Edit, Delete, Back, Forward and Home, in that order.
    static const QList<QPixmap> pictures = {GlyphPicture(QStringLiteral("+")), GlyphPicture(QStringLiteral("\u270E")),
                                            GlyphPicture(QStringLiteral("\u2212")),
                                            GlyphPicture(QStringLiteral("\u25C0")),
                                            GlyphPicture(QStringLiteral("\u25B6")),
                                            GlyphPicture(QStringLiteral("\u2302"))};

    pnlMapItems_ = new TvkHeaderPanel(sideBar_);
    pnlMapItems_->setObjectName(QStringLiteral("pnlMapItems"));
    pnlMapItems_->SetCaption(QStringLiteral("Marker Sets"));
    SetHelpContext(*pnlMapItems_, kMapItemsHelpContext);
    auto* mapItemsLayout = new QVBoxLayout(pnlMapItems_);
    mapItemsLayout->setSpacing(2);
    mapItemsLayout->addLayout(ButtonRow({ActionButton(*commands_.AddMapItem, pictures, 0, pnlMapItems_),
                                         ActionButton(*commands_.MapItemEdit, pictures, 1, pnlMapItems_),
                                         ActionButton(*commands_.MapItemDelete, pictures, 2, pnlMapItems_)}));
    mapItemList_ = new TfrmMapItemList(pnlMapItems_);
    mapItemsLayout->addWidget(mapItemList_);
    // A change in the marker sets refreshes the data sources, list, slider range and map, all
    // guarded.
    connect(mapItemList_, &TfrmMapItemList::Changed, this, [this] { Guarded([this] { AfterMarkerSetsChanged(); }); });
    // A request to edit goes through the MapItemEdit action, so nothing runs while that action has
    // no handler.
    connect(mapItemList_, &TfrmMapItemList::EditRequested, this, [this] { commands_.MapItemEdit->trigger(); });

    pnlExplorer_ = new TvkHeaderPanel(sideBar_);
    pnlExplorer_->setObjectName(QStringLiteral("pnlExplorer"));
    pnlExplorer_->SetCaption(QStringLiteral("Family Explorer"));
    SetHelpContext(*pnlExplorer_, kExplorerHelpContext);
    auto* explorerLayout = new QVBoxLayout(pnlExplorer_);
    explorerLayout->setSpacing(2);
    explorerLayout->addLayout(ButtonRow({ActionButton(*commands_.ExplorerBack, pictures, 3, pnlExplorer_),
                                         ActionButton(*commands_.ExplorerForward, pictures, 4, pnlExplorer_),
                                         ActionButton(*commands_.ExplorerHome, pictures, 5, pnlExplorer_)}));
    sideBar_->addWidget(pnlMapItems_);
    sideBar_->addWidget(pnlExplorer_);
    // The explorer panel takes any extra height; the marker-set panel keeps its own.
    sideBar_->setStretchFactor(1, 1);

    pnlBody_ = new QWidget(sideBarSplitter_);
    pnlBody_->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyLayout = new QVBoxLayout(pnlBody_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    map_ = new TfrmMap(pnlBody_);
    map_->setObjectName(QStringLiteral("Map"));
    SetHelpContext(*map_, kMapHelpContext);
    // The map takes all spare height, and the time slider below it keeps its natural height.
    bodyLayout->addWidget(map_, 1);
    timeSlider_ = new TTimeSlider(pnlBody_);
    timeSlider_->setObjectName(QStringLiteral("TimeSlider"));
    SetHelpContext(*timeSlider_, kTimeSliderHelpContext);
    bodyLayout->addWidget(timeSlider_);
    // Slider moves go to TimeSliderChange, which hands the new range to the globe between frames.
    connect(timeSlider_, &TTimeSlider::SliderChange, this, [this] { Guarded([this] { TimeSliderChange(); }); });
    connect(timeSlider_, &TTimeSlider::SliderOptions, this, [this] { Guarded([this] { ShowOptions(2); }); });

    sideBarSplitter_->addWidget(sideBar_);
    sideBarSplitter_->addWidget(pnlBody_);
    sideBarSplitter_->setStretchFactor(1, 1);
    setCentralWidget(sideBarSplitter_);

    // The place is captured by reference only inside Guarded, which runs at once, while the
    // signal's argument is still alive.
    connect(map_, &TfrmMap::PlaceClicked, this,
            [this](const TMarkerPlace& place) { Guarded([this, &place] { explorer_->ShowPlace(place); }); });
    // AtlasOptions is made without a handler, so it starts disabled; a request from the map does
    // nothing until one is installed.
    connect(map_, &TfrmMap::AtlasOptionsRequested, this, [this] {
        if (QAction* options = commands_.AtlasOptions; options->isEnabled())
            options->trigger();
    });
}

void TfrmMain::BuildStatusBar()
{
    // Panel 0 fills the width; 1 and 2 (the pointer's latitude and longitude) are right-aligned
    // and wide enough for the longest coordinate of any format, 3 is 100 pixels wide.
    for (int index = 0; index < 5; ++index) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        if (index == 1 || index == 2)
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (index == 1)
            panel->setFixedWidth(std::max(100, LabelWidthFor(*panel, LongestLatitudeTexts())));
        else if (index == 2)
            panel->setFixedWidth(std::max(100, LabelWidthFor(*panel, LongestLongitudeTexts())));
        else if (index == 3)
            panel->setFixedWidth(100);
        // Only panel 0 gets stretch 1, so it takes the width the fixed panels and panel 4's
        // natural size leave.
        statusBar()->addPermanentWidget(panel, index == 0 ? 1 : 0);
        statusPanels_.push_back(panel);
    }
    // Relies on panels 1 and 2 made by the loop above.
    connect(map_, &TfrmMap::CoordinatesChanged, this, [this](const QString& latitude, const QString& longitude) {
        statusPanels_[1]->setText(latitude);
        statusPanels_[2]->setText(longitude);
    });
}

// ---- commands -------------------------------------------------------------------------------

QAction* TfrmMain::AddCommand(QAction* TMainCommands::*member, const char* name, const char* caption, const QKeySequence& shortcut, const char* hint,
                              std::function<void()> run)
{
    // `member` names the field of commands_ that receives the new action, so every command is
    // reachable both by field and by name.
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(shortcut);
    // "Short|Long": the short text is the tool tip, the long one the status bar's hint.
    const QString text = QString::fromUtf8(hint);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // For example, "New|Create a new ..." gives the tool tip "New" and the long text as status
    // tip. A hint with no bar is used for both.
    action->setToolTip(bar < 0 ? text : text.left(bar));
    action->setStatusTip(bar < 0 ? text : text.mid(bar + 1));
    // An action without a handler starts disabled; SetCommand later installs one and enables it.
    if (run) {
        handlers_[action->objectName()] = std::move(run);
    } else {
        action->setEnabled(false);
    }
    connect(action, &QAction::triggered, this, [this, action] {
        // The handler is looked up by name at each trigger, so a replaced handler takes effect,
        // and a missing one does nothing.
        const auto handler = handlers_.find(action->objectName());
        if (handler != handlers_.end())
            Guarded(handler->second);
    });
    // Keyed by object name for Action and SetCommand(name); a second action with the same name
    // would take over this entry.
    actions_[action->objectName()] = action;
    commands_.*member = action;
    return action;
}

void TfrmMain::SetCommand(const QString& name, std::function<void()> run)
{
    // An unknown name is ignored.
    if (QAction* action = Action(name))
        SetCommand(*action, std::move(run));
}

void TfrmMain::SetCommand(QAction& command, std::function<void()> run)
{
    // Replaces any handler the command had.
    handlers_[command.objectName()] = std::move(run);
    command.setEnabled(true);
}

QAction* TfrmMain::Action(const QString& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

void TfrmMain::BuildCommands()
{
    // Commands backed by a hook get a handler only when the hook is set, and otherwise start
    // disabled. Those passed nullptr here stay disabled until SetCommand gives them a handler.
    const TMainWindowHooks& hooks = setup_.Hooks;
    AddCommand(&TMainCommands::FileNew, "actFileNew", "&New Atlas...", QKeySequence(QKeySequence::New), "New|Create a new Orvane File",
               [this] { FileNew(); });
    AddCommand(&TMainCommands::FileOpen, "actFileOpen", "&Open Atlas...", QKeySequence(QKeySequence::Open),
               "Open|Opens an existing Orvane File", [this] { FileOpen(); });
    AddCommand(&TMainCommands::ImportGenealogy, "actImportGenealogy", "&Genealogy...", {}, "Import a genealogy file into the atlas",
               hooks.ImportGenealogy ? std::function<void()>([this] { ImportGenealogy(); }) : nullptr);
    AddCommand(&TMainCommands::ImportPlaces, "actImportPlaces", "&Places...", {}, "Import places and events from a spreadsheet or text file",
               hooks.ImportPlaces ? std::function<void()>([this] { ImportPlaces(); }) : nullptr);
    AddCommand(&TMainCommands::FileClose, "actFileClose", "&Close Atlas", {}, "Close|Close the current Orvane File", [this] { FileClose(); });
    AddCommand(&TMainCommands::FileSave, "actFileSave", "&Save Atlas", QKeySequence(QKeySequence::Save), "Save the current file",
               [this] { FileSave(); });
    AddCommand(&TMainCommands::FileSaveAs, "actFileSaveAs", "Save As...", {}, "Save File As|Saves the current file with a new name",
               [this] { FileSaveAs(); });
    AddCommand(&TMainCommands::ExportGoogleEarth, "actExportGoogleEarth", "&Google Earth...", {}, "Export the marker sets to a Google Earth file",
               hooks.ExportGoogleEarth
                   ? std::function<void()>([this] { setup_.Hooks.ExportGoogleEarth(*this, data_->MapItems()); })
                   : nullptr);
    AddCommand(&TMainCommands::FileSearch, "actFileSearch", "&Search for Files...", {}, "Search|Search your computer for Orvane Files",
               hooks.SearchFiles ? std::function<void()>([this] { FileSearch(); }) : nullptr);
    AddCommand(&TMainCommands::FilePublish, "actFilePublish", "&Publish Map", QKeySequence(Qt::CTRL | Qt::Key_P), "Publish the map",
               hooks.PublishMap ? std::function<void()>([this] { setup_.Hooks.PublishMap(*this, *map_, data_->MapItems()); })
                                : nullptr);
    AddCommand(&TMainCommands::FileExit, "actFileExit", "E&xit", {}, "Exit|Quits the application", [this] { close(); });

    AddCommand(&TMainCommands::ZoomIn, "actZoomIn", "Zoom In", QKeySequence(Qt::ALT | Qt::Key_Up), "Zoom In", [this] { map_->ZoomIn(); });
    AddCommand(&TMainCommands::ZoomOut, "actZoomOut", "Zoom Out", QKeySequence(Qt::ALT | Qt::Key_Down), "Zoom Out", [this] { map_->ZoomOut(); });
    AddCommand(&TMainCommands::AtlasOptions, "actAtlasOptions", "&Atlas Options", {}, "Atlas Options|Change the colours, fonts and layers of the map",
               nullptr);
    QAction* slider = AddCommand(&TMainCommands::ViewTimeSlider, "actViewTimeSlider", "&Time Slider", QKeySequence(Qt::CTRL | Qt::Key_T),
                                 "Time Slider|Show or hide the time slider",
                                 [this] { ShowTimeSlider(!timeSlider_->isVisibleTo(this)); });
    // Made checkable after creation; ShowTimeSlider keeps the check mark in step with the slider's
    // visibility.
    slider->setCheckable(true);

    AddCommand(&TMainCommands::GenealogyPlaceList, "actGenealogyPlaceList", "&Genealogy Places...", {}, "List the places of the genealogy", nullptr);
    AddCommand(&TMainCommands::PersonalPlaceList, "actPersonalPlaceList", "&Personal Places...", {}, "List your personal places", nullptr);
    AddCommand(&TMainCommands::ListsNearbyPlaces, "actListsNearbyPlaces", "&Nearby Places...", {}, "List the places near a place", nullptr);

    AddCommand(&TMainCommands::AddMapItem, "actAddMapItem", "&Add...", QKeySequence(Qt::CTRL | Qt::Key_M), "Add|Add a marker set", nullptr);
    AddCommand(&TMainCommands::MapItemEdit, "actMapItemEdit", "Edit...", {}, "Edit|Edit the selected marker set", nullptr);
    AddCommand(&TMainCommands::MapItemDelete, "actMapItemDelete", "Delete...", {}, "Delete|Delete the selected marker set", nullptr);
    AddCommand(&TMainCommands::MapItemCopy, "actMapItemCopy", "Copy...", {}, "Copy|Copy the selected marker set", nullptr);

    AddCommand(&TMainCommands::ToolsGazetteer, "actToolsGazetteer", "&Gazetteer...", QKeySequence(Qt::CTRL | Qt::Key_G),
               "Gazetteer|Search the gazetteer for places", nullptr);
    AddCommand(&TMainCommands::ToolsPublisher, "actToolsPublisher", "&Publisher...", {}, "Publisher|Lay out maps for printing",
               hooks.ShowPublisher ? std::function<void()>([this] { setup_.Hooks.ShowPublisher(*this); }) : nullptr);
    AddCommand(&TMainCommands::ToolsCoordinateConverter, "actToolsCoordinateConverter", "&Coordinate Converter...", {},
               "Coordinate Converter|Convert coordinates between formats and grids", nullptr);
    AddCommand(&TMainCommands::ToolsDistanceCalculator, "actToolsDistanceCalculator", "&Distance Calculator...", {},
               "Distance Calculator|Measure the distance between two places", nullptr);
    AddCommand(&TMainCommands::ToolsProgramOptions, "actToolsProgramOptions", "&Options...", {}, "Options|Change the program's options",
               [this] { ShowOptions(0); });

    AddCommand(&TMainCommands::HelpContents, "actHelpContents", "&Help...", {}, "Help|Show the help contents", [this] { ShowHelpContents(); });
    AddCommand(&TMainCommands::HelpWebSite, "actHelpWebSite", "Orvane Web-site", {}, "Open the Orvane web site", [this] { OpenWebSite(); });
    AddCommand(&TMainCommands::HelpCheckUpdates, "actHelpCheckUpdates", "&Check for Updates", {}, "Check for a newer version of Orvane",
               [this] { CheckForUpdates(); });
    AddCommand(&TMainCommands::HelpAbout, "actHelpAbout", "&About Orvane...", {}, "About|Shows the program's version", [this] { ShowAbout(); });

    AddCommand(&TMainCommands::ExplorerBack, "actExplorerBack", "Back", {}, "Go back to the previous page", [this] { explorer_->GoBack(); });
    AddCommand(&TMainCommands::ExplorerForward, "actExplorerForward", "Forward", {}, "Go to the next page in the explorer history",
               [this] { explorer_->GoForward(); });
    AddCommand(&TMainCommands::ExplorerHome, "actExplorerHome", "Home", {}, "Go to the Family Explorer home page", [this] { explorer_->GoHome(); });

    // F1: the help of whatever has the focus; no "What's this?" on this window.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Goes through ShowContextHelp, which picks the context of the focused widget.
    connect(help, &QShortcut::activated, this, [this] { Guarded([this] { ShowContextHelp(); }); });
}

void TfrmMain::BuildMenusAndToolBar()
{
    const auto add = [](QMenu* menu, QAction* command) { menu->addAction(command); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    add(file, commands_.FileNew);
    add(file, commands_.FileOpen);
    // Filled by RebuildRecentFilesMenu, which LoadState calls once the recent files are read.
    recentMenu_ = file->addMenu(QStringLiteral("Open Recent"));
    recentMenu_->setObjectName(QStringLiteral("itmFileMRUList"));
    QMenu* import = file->addMenu(QStringLiteral("&Import"));
    add(import, commands_.ImportGenealogy);
    add(import, commands_.ImportPlaces);
    add(file, commands_.FileClose);
    file->addSeparator();
    add(file, commands_.FileSave);
    add(file, commands_.FileSaveAs);
    QMenu* exportMenu = file->addMenu(QStringLiteral("&Export"));
    add(exportMenu, commands_.ExportGoogleEarth);
    add(file, commands_.FileSearch);
    file->addSeparator();
    add(file, commands_.FilePublish);
    file->addSeparator();
    add(file, commands_.FileExit);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    add(view, commands_.ZoomIn);
    add(view, commands_.ZoomOut);
    view->addSeparator();
    add(view, commands_.AtlasOptions);
    add(view, commands_.ViewTimeSlider);

    QMenu* list = menuBar()->addMenu(QStringLiteral("&List"));
    add(list, commands_.GenealogyPlaceList);
    add(list, commands_.PersonalPlaceList);
    add(list, commands_.ListsNearbyPlaces);

    QMenu* markers = menuBar()->addMenu(QStringLiteral("&Markers"));
    add(markers, commands_.AddMapItem);
    add(markers, commands_.MapItemEdit);
    add(markers, commands_.MapItemDelete);
    add(markers, commands_.MapItemCopy);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    add(tools, commands_.ToolsGazetteer);
    add(tools, commands_.ToolsPublisher);
    add(tools, commands_.ToolsCoordinateConverter);
    add(tools, commands_.ToolsDistanceCalculator);
    tools->addSeparator();
    add(tools, commands_.ToolsProgramOptions);

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    add(helpMenu, commands_.HelpContents);
    add(helpMenu, commands_.HelpWebSite);
    add(helpMenu, commands_.HelpCheckUpdates);
    helpMenu->addSeparator();
    add(helpMenu, commands_.HelpAbout);
    SetHelpContext(*menuBar(), kBarsHelpContext);

    QStyle* style = QApplication::style();
    commands_.FileNew->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    commands_.FileOpen->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    commands_.FileSave->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    commands_.FilePublish->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    commands_.AtlasOptions->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    commands_.ZoomOut->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    commands_.ZoomIn->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    commands_.ViewTimeSlider->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
    commands_.HelpContents->setIcon(style->standardIcon(QStyle::SP_DialogHelpButton));

    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    SetHelpContext(*toolBar_, kBarsHelpContext);
    const TMainCommands& c = commands_;
    // A null entry is a separator.
    const std::initializer_list<QAction*> toolBarCommands = {c.FileNew,  c.FileOpen, c.FileSave,       nullptr,
                                                             c.FilePublish, nullptr, c.AtlasOptions,  nullptr,
                                                             c.ZoomOut,  c.ZoomIn,   nullptr,          c.ViewTimeSlider,
                                                             nullptr,    c.HelpContents};
    for (QAction* command : toolBarCommands) {
        if (command == nullptr)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(command);
    }
    // Also turns off QMainWindow's default context menu, which would let the user hide the fixed
    // tool bar.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TfrmMain::Guarded(const std::function<void()>& work)
{
    // Runs `work`. Any exception first pops every override cursor, so that a wait cursor left set
    // by the failed work does not stay. The exception is then rethrown inside a nested try to read
    // what() when it is a std::exception. Anything else is reported as "Unknown error".
    try {
        work();
    } catch (...) {
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
        std::string message = "Unknown error";
        try {
            throw;
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
        }
        ShowErrorMessage(message);
    }
}

// ---- state ----------------------------------------------------------------------------------

void TfrmMain::LoadState()
{
    if (setup_.Store == nullptr) {
        // With no store the window opens maximized, and the member defaults of the splitter sizes
        // are kept.
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        orvane::atlas::LoadForm(*setup_.Store, *this, true, 0, 0);
        std::vector<std::string> files;
        setup_.Store->LoadStrings("MRU", files);
        recentFiles_.Assign(std::move(files));
        // Recent files no longer on disk are dropped before the menu is built.
        recentFiles_.RemoveMissing();
        sideBarWidth_ = setup_.Store->LoadInteger("SideBarWidth", kDefaultSideBarWidth);
        mapItemListHeight_ = setup_.Store->LoadInteger("MapItemListHeight", kDefaultMapItemListHeight);
    }
    // The other pane gets the rest of the window, at least 1 pixel. For a width of 742 and a side
    // bar of 180, that gives {180, 562}. These sizes are set again on the first show, once the
    // window has its real size.
    sideBarSplitter_->setSizes({sideBarWidth_, std::max(1, width() - sideBarWidth_)});
    sideBar_->setSizes({mapItemListHeight_, std::max(1, height() - mapItemListHeight_)});
    RebuildRecentFilesMenu();
}

void TfrmMain::SaveState()
{
    // Nothing is written without a store.
    if (setup_.Store == nullptr)
        return;
    orvane::atlas::SaveForm(*setup_.Store, *this);
    setup_.Store->SaveStrings("MRU", recentFiles_.Files());
    setup_.Store->SaveInteger("SideBarWidth", SideBarWidth());
    setup_.Store->SaveInteger("MapItemListHeight", MapItemListHeight());
}

int TfrmMain::SideBarWidth() const
{
    // Before the window is laid out, and while the side bar is folded away, its width is the one
    // it had (or will have).
    const QList<int> sizes = sideBarSplitter_->sizes();
    // For example, a folded side bar reports 0 as its first size, so the remembered width is
    // returned.
    if (!isVisible() || sizes.isEmpty() || sizes.first() <= 0)
        return sideBarWidth_;
    return sizes.first();
}

int TfrmMain::MapItemListHeight() const
{
    const QList<int> sizes = sideBar_->sizes();
    if (!isVisible() || sizes.isEmpty() || sizes.first() <= 0)
        return mapItemListHeight_;
    return sizes.first();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The splitter sizes and the command-line file are handled on the first show only.
    if (!firstShow_)
        return;
    firstShow_ = false;
    sideBarSplitter_->setSizes({sideBarWidth_, std::max(1, width() - sideBarWidth_)});
    sideBar_->setSizes({mapItemListHeight_, std::max(1, height() - mapItemListHeight_)});
    if (!setup_.Arguments.isEmpty()) {
        // Only the first command-line argument is opened.
        const fs::path first = PathOf(setup_.Arguments.constFirst());
        // After the window has painted, so that the open's progress shows over it.
        QMetaObject::invokeMethod(
            this, [this, first] { Guarded([this, &first] { OpenDocument(first); }); }, Qt::QueuedConnection);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // An exception in QuerySave leaves mayClose false, so the window stays open after the error
    // box.
    Guarded([this, &mayClose] { mayClose = QuerySave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // The sizes are read while the window is still visible. They are then stored as the remembered
    // ones, so SaveState, which asks again, writes these.
    const int sideBarWidth = SideBarWidth();
    const int mapItemListHeight = MapItemListHeight();
    sideBarWidth_ = sideBarWidth;
    mapItemListHeight_ = mapItemListHeight;
    SaveState();
    event->accept();
}

// ---- the atlas -----------------------------------------------------------------------------

bool TfrmMain::QuerySave()
{
    // An unmodified atlas may always be discarded without asking.
    if (!data_->Modified())
        return true;
    const MessageButton answer = MessageDlg(SaveQueryText(data_->FileName()), MessageKind::Warning,
                                            MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    switch (answer) {
    case MessageButton::Yes:
        // Only a save that happened lets the pending command go on and discard the atlas.
        return FileSave();
    case MessageButton::No:
        return true;
    // Cancel, or closing the box, keeps the atlas and stops the pending command.
    default:
        return false;
    }
}

void TfrmMain::AddToMRU(const fs::path& fileName)
{
    recentFiles_.Add(fileName);
    RebuildRecentFilesMenu();
}

void TfrmMain::RebuildRecentFilesMenu()
{
    // The menu is rebuilt from scratch on every change of the list.
    recentMenu_->clear();
    const std::vector<std::string>& files = recentFiles_.Files();
    for (std::size_t index = 0; index < files.size(); ++index) {
        QAction* entry = recentMenu_->addAction(ToQString(files[index]));
        const int position = static_cast<int>(index);
        // Each entry holds its index, not its path; OpenRecentFile reads the list at click time
        // and checks the index.
        connect(entry, &QAction::triggered, this, [this, position] { Guarded([this, position] { OpenRecentFile(position); }); });
    }
    recentMenu_->setEnabled(!files.empty());
}

void TfrmMain::OpenDocument(const fs::path& fileName)
{
    // The current atlas, slider and view are always reset first. An empty name leaves a fresh
    // empty atlas.
    data_->Clear();
    ShowTimeSlider(false);
    map_->ResetView();
    if (!fileName.empty()) {
        std::error_code error;
        // The error_code form makes a filesystem error count as a missing file instead of
        // throwing.
        if (!fs::exists(fileName, error)) {
            // The atlas is already cleared; the caption keeps its text.
            ShowErrorMessage(std::string(kCannotFindPrefix) + fileName.string());
            mapItemList_->Refresh();
            return;
        }
        // Publisher files go to the hook; the atlas stays cleared and its caption is not changed.
        if (IsPublisherFile(fileName)) {
            if (setup_.Hooks.OpenPublisherFile)
                setup_.Hooks.OpenPublisherFile(*this, fileName);
            else
                ShowErrorMessage("Publisher files cannot be opened by this version of Orvane: " + fileName.string());
            mapItemList_->Refresh();
            return;
        }
        // The file enters the recent list before loading, so even a file that fails to load is
        // listed.
        AddToMRU(fileName);
        const TWaitCursor waitCursor;
        // A failed open leaves the atlas empty and unnamed, so the caption below says so.
        if (!data_->LoadFromFile(fileName))
            data_->Clear();
    }
    setWindowTitle(ToQString(MainWindowCaption(data_->FileName())));
    mapItemList_->Refresh();
    explorer_->Reset();
    UpdateTimeSliderRange();
    RedrawMap();
}

// ---- time slider ----------------------------------------------------------------------------

void TfrmMain::UpdateTimeSliderRange()
{
    // Both ends start open, and GetYearRange may narrow them. Only when both ends moved off the
    // open bounds does the slider get a range and the command become enabled. If either end stays
    // open, the slider is hidden and its command disabled.
    std::int32_t first = kOpenMinYear;
    std::int32_t last = kOpenMaxYear;
    data_->MapItems().GetYearRange(first, last);
    QAction* command = commands_.ViewTimeSlider;
    if (first != kOpenMinYear && last != kOpenMaxYear) {
        timeSlider_->SetMinYear(first);
        timeSlider_->SetMaxYear(last);
        command->setEnabled(true);
    } else {
        ShowTimeSlider(false);
        command->setEnabled(false);
    }
}

void TfrmMain::ShowTimeSlider(bool visible)
{
    timeSlider_->setVisible(visible);
    commands_.ViewTimeSlider->setChecked(visible);
    TOVMapItemList& list = data_->MapItems();
    if (visible) {
        // While shown, the marker sets are filtered to the slider's current window.
        list.FilterMinYear = timeSlider_->SliderMin();
        list.FilterMaxYear = timeSlider_->SliderMax();
    } else {
        // When hidden, the slider stops and the filter opens to every year.
        timeSlider_->Stop();
        list.FilterMinYear = kOpenMinYear;
        list.FilterMaxYear = kOpenMaxYear;
    }
    RedrawMap();
}

void TfrmMain::TimeSliderChange()
{
    if (!timeSlider_->isVisibleTo(this))
        return;
    // Every move is reported here; the marker sets take the newest window between two pictures
    // of the map, so that a picture under way is finished with one window throughout instead of
    // being dropped at each tick of a playing slider.
    map_->GlobeWidget().ChangeContent([this] {
        // Checked again because the change may run later, after the slider was hidden.
        if (!timeSlider_->isVisibleTo(this))
            return;
        TOVMapItemList& list = data_->MapItems();
        list.FilterMinYear = timeSlider_->SliderMin();
        list.FilterMaxYear = timeSlider_->SliderMax();
        ++mapRedraws_;
    });
}

void TfrmMain::AfterMarkerSetsChanged()
{
    // Data sources are refreshed first so the list shows the current sets, then the slider range
    // and the map follow them.
    data_->RefreshDataSources();
    mapItemList_->Refresh();
    UpdateTimeSliderRange();
    RedrawMap();
}

void TfrmMain::RedrawMap()
{
    ++mapRedraws_;
    map_->Redraw();
}

void TfrmMain::ShowOptions(int page)
{
    TfrmOptions options(this);
    // The map is redrawn only when the options were accepted.
    if (options.ShowPage(page) == QDialog::Accepted)
        RedrawMap();
}

QString TfrmMain::InitialAtlasFolder() const
{
    // An empty folder when there are no preferences.
    return HasPreferences() ? ToQString(Preferences().DefaultAtlasFolder) : QString();
}

// ---- file commands --------------------------------------------------------------------------

void TfrmMain::FileNew()
{
    if (!QuerySave())
        return;
    CloseDocument();
    std::function<void()> importGenealogy;
    // Only the hook runs guarded. AfterMarkerSetsChanged runs after it even when the import
    // failed, so anything it did add is shown.
    if (setup_.Hooks.ImportGenealogy)
        importGenealogy = [this] {
            Guarded([this] { setup_.Hooks.ImportGenealogy(*this, ImportHost()); });
            AfterMarkerSetsChanged();
        };
    std::function<void()> importPlaces;
    // Without a hook the dialog gets an empty function for that import.
    if (setup_.Hooks.ImportPlaces)
        importPlaces = [this] { Guarded([this] { ImportPlaces(); }); };
    TfrmNewAtlas dialog(this, importGenealogy, importPlaces);
    dialog.exec();
}

void TfrmMain::FileOpen()
{
    if (!QuerySave())
        return;
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Mode::Open;
    request.Title = QStringLiteral("Open Orvane File");
    request.Filter = kAtlasFilter;
    request.DefaultSuffix = QStringLiteral("orvl");
    // Starts at the current atlas when it has a name, and otherwise at the default atlas folder.
    request.InitialPath = data_->FileName().empty() ? InitialAtlasFolder() : ToQString(data_->FileName());
    if (const std::optional<QString> chosen = CurrentFileDialogService().Choose(request, this))
        OpenDocument(PathOf(*chosen));
}

void TfrmMain::FileClose()
{
    if (QuerySave())
        CloseDocument();
}

bool TfrmMain::FileSave()
{
    // An unnamed atlas is saved through the Save As dialog.
    if (data_->FileName().empty())
        return FileSaveAs();
    return data_->SaveToFile({});
}

bool TfrmMain::FileSaveAs()
{
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Mode::Save;
    request.Title = QStringLiteral("Rename Orvane File");
    request.Filter = kAtlasFilter;
    request.DefaultSuffix = QStringLiteral("orvl");
    request.InitialPath = data_->FileName().empty() ? InitialAtlasFolder() : ToQString(data_->FileName());
    request.OverwritePrompt = true;
    const std::optional<QString> chosen = CurrentFileDialogService().Choose(request, this);
    // Cancelling returns false, which QuerySave passes on to keep the current atlas.
    if (!chosen)
        return false;
    const fs::path fileName = PathOf(*chosen);
    if (!data_->SaveToFile(fileName))
        return false;
    // Only a successful save adds the name to the recent list and the caption.
    AddToMRU(fileName);
    setWindowTitle(ToQString(MainWindowCaption(fileName)));
    return true;
}

void TfrmMain::FileSearch()
{
    // The search runs first; the atlas is offered for saving only once a file was chosen.
    const std::optional<fs::path> chosen = setup_.Hooks.SearchFiles(*this);
    if (chosen && QuerySave())
        OpenDocument(*chosen);
}

void TfrmMain::OpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles_.Count())
        return;
    // The path is copied before QuerySave, whose Save As may add to the list and rebuild the menu.
    const fs::path fileName = recentFiles_.Files()[static_cast<std::size_t>(index)];
    if (QuerySave())
        OpenDocument(fileName);
}

void TfrmMain::ImportGenealogy()
{
    // An atlas takes a single import of any kind, so a second one is refused.
    if (data_->HasImportedGenealogy()) {
        MessageDlg(kAlreadyImportedMessage, MessageKind::Warning, static_cast<MessageButtons>(MessageButton::Ok));
        return;
    }
    // The destructor runs when this function returns or the hook throws. Either way the explorer
    // goes home and the marker sets are refreshed, while Guarded outside shows the error.
    struct AfterImport {
        TfrmMain& window;
        ~AfterImport()
        {
            Guarded([this] {
                window.explorer_->GoHome();
                window.AfterMarkerSetsChanged();
            });
        }
    } afterImport{*this};
    setup_.Hooks.ImportGenealogy(*this, ImportHost());
}

void TfrmMain::ImportPlaces()
{
    // Runs the place-import command of the marker-set commands, which InstallMarkerSetCommands set
    // up.
    markerSetCommands_->ImportPlaces();
}

TGenealogyImportHost TfrmMain::ImportHost()
{
    // Every callback captures this window, so the host must not outlive it.
    TGenealogyImportHost host;
    host.Database = data_->Database();
    host.AlreadyImported = [this] { return data_->HasImportedGenealogy(); };
    host.RecordImport = [this](const TGenealogyImportRecord& record) { data_->RecordImport(record); };
    host.MarkModified = [this] { data_->MarkModified(); };
    host.DataChanged = [this] { data_->RefreshDataSources(); };
    host.GoHome = [this] { explorer_->GoHome(); };
    host.AddGenealogyMarkers = [this] { AddGenealogyMarkers(); };
    return host;
}

// ---- help -----------------------------------------------------------------------------------

bool OpenAddress(const QString& address)
{
    // The address is taken as an already encoded URL.
    return QDesktopServices::openUrl(QUrl::fromEncoded(address.toUtf8()));
}

bool TfrmMain::OpenUrl(const QString& address)
{
    // A hook for opening addresses replaces the desktop's handler.
    return setup_.Hooks.OpenUrl ? setup_.Hooks.OpenUrl(address) : OpenAddress(address);
}

void TfrmMain::CheckForUpdates()
{
    // Without a web site there is nothing to open, and an information box says so.
    if (const std::string site = ProgramWebSite(); !site.empty())
        OpenUrl(ToQString(UpdateCheckAddress(site, ProgramInfo().FileVersion)));
    else
        MessageDlg(kNoWebSiteMessage, MessageKind::Information, static_cast<MessageButtons>(MessageButton::Ok));
}

void TfrmMain::OpenWebSite()
{
    if (const std::string site = ProgramWebSite(); !site.empty())
        OpenUrl(ToQString(site));
    else
        MessageDlg(kNoWebSiteMessage, MessageKind::Information, static_cast<MessageButtons>(MessageButton::Ok));
}

void TfrmMain::ShowAbout()
{
    // The about box's web-site link runs the HelpWebSite command.
    TfrmAbout about(this, [this] { commands_.HelpWebSite->trigger(); });
    about.exec();
}

void TfrmMain::ShowHelpContents()
{
    if (setup_.Help == nullptr) {
        ShowErrorMessage("The help pages are not installed.");
        return;
    }
    setup_.Help->ShowContents();
}

void TfrmMain::ShowContextHelp()
{
    int context = TProgramHelp::ContextOf(QApplication::focusWidget());
    // A focused widget without a help context falls back to the window's own.
    if (context == 0)
        context = kHelpContext;
    if (setup_.Help == nullptr) {
        ShowErrorMessage("The help pages are not installed.");
        return;
    }
    setup_.Help->ShowContext(context);
}

void TfrmMain::UpdateExplorerActions()
{
    // With no explorer view, both commands stay disabled.
    commands_.ExplorerBack->setEnabled(explorer_ != nullptr && explorer_->CanGoBack());
    commands_.ExplorerForward->setEnabled(explorer_ != nullptr && explorer_->CanGoForward());
}

}  // namespace orvane::atlas
