/*
 * Runs the genealogy import wizard: a welcome, the choice of reader, the file's name, loading,
 * geocoding and an offer to add markers. The host supplies the database and the callbacks. The
 * constructor fills in missing place databases from the global module, builds the pages, hooks the
 * database's progress events to the loading page and reselects the reader used last time. The
 * loading and geocoding pages do their work in OnPage and then disable themselves;
 * FileNameNextClicked enables them again only when the file needs loading. The destructor gives
 * the database back its earlier handlers and saves the selected reader's name.
 */
#include "atlas/qt/import/import_genealogy.h"

#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/import/import_file_pages.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/wait_cursor.h"
#include "genealogy/gen_database.h"
#include "genealogy/reader_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

using enum TvkWizardButtonKind;

// "GenealogyType" lives in the user's settings beside the program's preferences.
std::string LoadGenealogyType()
{
    // Each call opens its own preferences object under the program's key. The default reader name
    // is returned when none was saved.
    TvkPreferences settings;
    settings.SetKey(kProgramSettingsKey);
    return settings.LoadString(kGenealogyTypeSetting, kDefaultGenealogyType);
}

void SaveGenealogyType(const std::string& name)
{
    TvkPreferences settings;
    settings.SetKey(kProgramSettingsKey);
    settings.SaveString(kGenealogyTypeSetting, name);
}


// "GEDCOM Files (*.ged)|*.ged" as a Qt file dialog reads it: "GEDCOM Files (*.ged)".
QString QtFileFilter(const genealogy::TGenReaderInfo& reader)
{
    // The reader's masks are separated by ';' while a Qt filter wants spaces, so "*.ged;*.gedcom"
    // becomes "*.ged *.gedcom".
    QString masks = ToQString(reader.FileMask);
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    return ToQString(reader.Description) + QStringLiteral(" (") + masks + QLatin1Char(')');
}

}  // namespace

// The database's handlers as they were before the wizard replaced them; the destructor puts them
// back.
struct TfrmImportGenealogy::SavedHandlers {
    genealogy::TGenDatabaseStatusEvent Status;
    genealogy::TGenDatabaseProgressMaxEvent ProgressMax;
    genealogy::TGenDatabaseProgressChangeEvent ProgressChange;
};

TfrmImportGenealogy::TfrmImportGenealogy(TGenealogyImportHost host, QWidget* parent)
    : TfrmWizard(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("frmImportGenealogy"));
    setWindowTitle(QStringLiteral("Import Genealogy"));
    // The host may leave the place databases null. They are then taken from the global module when
    // one exists, and otherwise stay null.
    if (host_.PlaceDB == nullptr && HasGlobals())
        host_.PlaceDB = &modGlobals().PlaceDB();
    if (host_.PersonalPlaces == nullptr && HasGlobals())
        host_.PersonalPlaces = &modGlobals().PersonalPlaceList();
    BuildPages();
    // Set after BuildPages, which creates fileName_. FileTypeClicked later replaces the title with
    // one naming the reader.
    fileName_->FileSearch().Title = QStringLiteral("Search for Files");
    HookDatabase();

    // The reader chosen last time, as if clicked.
    const QString type = ToQString(LoadGenealogyType());
    // The saved name is matched against the list's text. A name that is no longer listed leaves
    // nothing selected and Next disabled.
    for (int row = 0; row < lstFileType_->count(); ++row) {
        if (lstFileType_->item(row)->text() == type) {
            lstFileType_->setCurrentRow(row);
            // setCurrentRow from code does not count as a pick (the list has no focus yet), so the
            // click handler is called directly.
            FileTypeClicked();
            break;
        }
    }
}

TfrmImportGenealogy::~TfrmImportGenealogy()
{
    // The handlers are restored only if they were saved, which happens only when a database
    // existed at construction.
    if (host_.Database != nullptr && savedHandlers_ != nullptr) {
        host_.Database->OnStatus = std::move(savedHandlers_->Status);
        host_.Database->OnProgressMax = std::move(savedHandlers_->ProgressMax);
        host_.Database->OnProgressChange = std::move(savedHandlers_->ProgressChange);
    }
    // A row that is current but not selected is not remembered.
    if (const QListWidgetItem* selected = lstFileType_->currentItem(); selected != nullptr && selected->isSelected())
        SaveGenealogyType(ToUtf8(selected->text()));
}

void TfrmImportGenealogy::BuildPages()
{
    TvkWizard* wizard = Wizard();
    pageWelcome_ = new TvkWizardWelcomePage(wizard);
    pageWelcome_->setObjectName(QStringLiteral("pageWelcome"));
    pageWelcome_->SetTitle(QStringLiteral("Import Genealogy"));
    pageWelcome_->SetInstructions(
        {QStringLiteral("In order to plot markers on the map, you must first import people, places, and events from "
                        "Velquist or other genealogy software."),
         QString(),
         QStringLiteral("I will guide you through the steps of importing a genealogy file and geocoding it (matching "
                        "places with points on the map)."),
         QString(), QStringLiteral("Click \"Next\" to begin.")});

    BuildFileTypePage();
    BuildFileNamePage();

    pageLoadFile_ = new TvkWizardProcessPage(wizard);
    pageLoadFile_->setObjectName(QStringLiteral("pageLoadFile"));
    pageLoadFile_->SetTitle(QStringLiteral("Loading Genealogy File"));
    pageLoadFile_->SetSubtitle(QStringLiteral("Please wait while I load the genealogy file"));
    // Only Help is enabled while the file loads, so the user cannot move away during the load.
    pageLoadFile_->SetEnabledButtons({bkHelp});
    pageLoadFile_->SetStatus(QStringLiteral("Loading Genealogy File"));
    pageLoadFile_->SetMaxValue(100);
    connect(pageLoadFile_, &TvkWizardCustomPage::OnPage, this, &TfrmImportGenealogy::LoadFilePage);

    // Every person and event type of the file is taken: these pages are never shown.
    pagePeople_ = new TvkWizardInteriorPage(wizard);
    pagePeople_->setObjectName(QStringLiteral("pagePeople"));
    pagePeople_->SetTitle(QStringLiteral("People"));
    pagePeople_->SetSubtitle(QStringLiteral("Which people do you wish to import?"));
    pagePeople_->SetPageEnabled(false);
    pageEventTypes_ = new TvkWizardInteriorPage(wizard);
    pageEventTypes_->setObjectName(QStringLiteral("pageEventTypes"));
    pageEventTypes_->SetTitle(QStringLiteral("Event Types"));
    pageEventTypes_->SetSubtitle(QStringLiteral("What types of events do you wish to import?"));
    pageEventTypes_->SetPageEnabled(false);
    // The cleaning page has no title because it is disabled and never reached.
    pageClean_ = new TvkWizardProcessPage(wizard);
    pageClean_->setObjectName(QStringLiteral("pageClean"));
    pageClean_->SetPageEnabled(false);

    pageGeocode_ = new TvkWizardProcessPage(wizard);
    pageGeocode_->setObjectName(QStringLiteral("pageGeocode"));
    pageGeocode_->SetTitle(QStringLiteral("Geocoding Data"));
    pageGeocode_->SetSubtitle(QStringLiteral("Please wait while I match place names with their geographic coordinates"));
    pageGeocode_->SetStatus(QStringLiteral("Geocoding Places"));
    pageGeocode_->SetMaxValue(100);
    connect(pageGeocode_, &TvkWizardCustomPage::OnPage, this, &TfrmImportGenealogy::GeocodePage);

    BuildAddMarkerPage();
}

void TfrmImportGenealogy::BuildFileTypePage()
{
    // The registry's order, which is by name: a row is the reader's position in the registry.
    QStringList kinds;
    genealogy::TGenReaderList& readers = genealogy::GenReaderList();
    for (std::size_t i = 0; i < readers.GetCount(); ++i)
        kinds.append(ToQString(readers.GetItem(i).Name));
    const TImportFileTypePage page = BuildImportFileTypePage(
        *Wizard(), QStringLiteral("Genealogy Software"), QStringLiteral("What genealogy software do you use?"),
        QStringLiteral("Select the genealogy program from which you wish to load your family tree.  If it is not "
                       "listed, use your genealogy program to export your data to a GEDCOM file and select \"GEDCOM "
                       "File\".  Click \"Next\" to continue."),
        kinds, [this] { FileTypeClicked(); }, [this] { UpdateFileTypeNext(); });
    pageFileType_ = page.Page;
    lstFileType_ = page.List;
}

void TfrmImportGenealogy::BuildFileNamePage()
{
    const TImportFileNamePage page = BuildImportFileNamePage(
        *Wizard(), QStringLiteral("What is the name of the genealogy file to load?"),
        QStringLiteral("Enter the name of the genealogy file you wish to import.  Click on the \"Browse\" button to "
                       "browse your computer for the file.  Click on the \"Search for Files\" button to search your "
                       "computer for files.  Click \"Next\" to continue."));
    pageFileName_ = page.Page;
    fileName_ = page.FileName;
    // A function rather than a value, so the folder is read whenever TWizardFileName calls it.
    // Without preferences it is empty.
    fileName_->InitialFolder = [] {
        return HasPreferences() ? ToQString(Preferences().DefaultGenealogyFolder) : QString();
    };
    connect(pageFileName_, &TvkWizardCustomPage::OnNextButtonClick, this, &TfrmImportGenealogy::FileNameNextClicked);
}

void TfrmImportGenealogy::BuildAddMarkerPage()
{
    pageAddMarker_ = new TvkWizardInteriorPage(Wizard());
    pageAddMarker_->setObjectName(QStringLiteral("pageAddMarker"));
    pageAddMarker_->SetTitle(QStringLiteral("Add Genealogy Markers"));
    pageAddMarker_->SetSubtitle(QStringLiteral("Do you wish to add genealogy markers to plot on the map?"));
    pageAddMarker_->SetInstructions(
        {QStringLiteral("I've imported your genealogy file and have matched the places to points on the map."),
         QString(),
         QStringLiteral("Now you're ready to add markers to your map and see your family tree as you've never seen it "
                        "before!"),
         QString(), QStringLiteral("Would you like to add genealogy markers now?")});
    // This is the last page, so Finish replaces Next.
    pageAddMarker_->SetVisibleButtons({bkBack, bkFinish, bkCancel, bkHelp});
    radYes_ = new QRadioButton(QStringLiteral("Yes, help me add genealogy markers"), pageAddMarker_);
    radYes_->setObjectName(QStringLiteral("radYes"));
    radNo_ = new QRadioButton(QStringLiteral("No, I will add markers later"), pageAddMarker_);
    radNo_->setObjectName(QStringLiteral("radNo"));
    auto* note = new QLabel(QStringLiteral("Note: You may create new markers at any time by selecting \"Markers\" > "
                                           "\"Add\" from the main menu."),
                            pageAddMarker_);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(pageAddMarker_);
    layout->addWidget(radYes_);
    layout->addWidget(radNo_);
    layout->addSpacing(8);
    layout->addWidget(note);
    BuildWarnings(*layout);
    layout->addStretch();
    // The bool the signal passes is left untouched.
    connect(pageAddMarker_, &TvkWizardCustomPage::OnFinishButtonClick, this,
            [this](bool&) { AddMarkerFinishClicked(); });
    // The warnings are read again on entering the page, because the file is loaded after the page
    // was built.
    connect(pageAddMarker_, &TvkWizardCustomPage::OnEnterPage, this, &TfrmImportGenealogy::ShowWarnings);
}

// What the import could not read: a count, the list (selectable, so any part of it can be
// copied) and a button that copies all of it. Hidden while there is nothing to say.
void TfrmImportGenealogy::BuildWarnings(QVBoxLayout& layout)
{
    lblWarnings_ = new QLabel(pageAddMarker_);
    lblWarnings_->setObjectName(QStringLiteral("lblWarnings"));
    btnCopyWarnings_ = new QPushButton(QStringLiteral("&Copy"), pageAddMarker_);
    btnCopyWarnings_->setObjectName(QStringLiteral("btnCopyWarnings"));
    txtWarnings_ = new QPlainTextEdit(pageAddMarker_);
    txtWarnings_->setObjectName(QStringLiteral("txtWarnings"));
    txtWarnings_->setReadOnly(true);
    txtWarnings_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Room for a few warnings at once; the rest scroll.
    txtWarnings_->setMinimumHeight(txtWarnings_->fontMetrics().lineSpacing() * 5 + 2 * txtWarnings_->frameWidth() + 8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(lblWarnings_, 1);
    heading->addWidget(btnCopyWarnings_);
    layout.addSpacing(8);
    layout.addLayout(heading);
    layout.addWidget(txtWarnings_, 1);
    connect(btnCopyWarnings_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(txtWarnings_->toPlainText()); });
    // Runs once while the page is built, so the controls start hidden when the database has no
    // warnings yet.
    ShowWarnings();
}

void TfrmImportGenealogy::ShowWarnings()
{
    const std::vector<std::string> none;
    // Without a database there are no warnings.
    const std::vector<std::string>& warnings = host_.Database != nullptr ? host_.Database->ImportWarnings() : none;
    QStringList lines;
    for (const std::string& warning : warnings)
        lines << ToQString(warning);
    // Only a count of exactly 1 gets the singular; 0 gives "0 warnings", but the label is then
    // hidden.
    lblWarnings_->setText(lines.size() == 1 ? QStringLiteral("1 warning")
                                            : QStringLiteral("%1 warnings").arg(lines.size()));
    txtWarnings_->setPlainText(lines.join(QLatin1Char('\n')));
    const bool any = !lines.isEmpty();
    lblWarnings_->setVisible(any);
    btnCopyWarnings_->setVisible(any);
    txtWarnings_->setVisible(any);
    if (!any)
        return;
    // The page is sized for its questions alone: the window grows to make room for the list.
    // The note wraps, so what the page needs depends on its width. The page may not have been
    // shown at its size yet, so its margins are taken as they will be rather than as they are.
    const QLayout& layout = *pageAddMarker_->layout();
    const int pageWidth = pageAddMarker_->width();
    const QMargins stale = pageAddMarker_->contentsMargins();
    const QMargins margins = pageAddMarker_->ControlMargins();
    // The layout's height for the page's width, less the margins the page has now, plus the
    // margins it will have. For example, a layout of 400, current margins 0 and 0 and control
    // margins 10 and 10 give 420; with a page 380 high the window grows by 40.
    const int needed = (layout.hasHeightForWidth() ? layout.totalHeightForWidth(pageWidth)
                                                   : layout.totalMinimumSize().height()) -
                       stale.top() - stale.bottom() + margins.top() + margins.bottom();
    const int missing = needed - pageAddMarker_->height();
    // The window only ever grows here; one that is already tall enough keeps its size.
    if (missing > 0)
        resize(width(), height() + missing);
}

void TfrmImportGenealogy::HookDatabase()
{
    genealogy::TGenDatabase* database = host_.Database;
    // Without a database nothing is hooked and no handlers are saved, so the destructor has
    // nothing to restore.
    if (database == nullptr)
        return;
    savedHandlers_ = std::make_unique<SavedHandlers>(
        SavedHandlers{database->OnStatus, database->OnProgressMax, database->OnProgressChange});
    // The QPointer becomes null if the page is destroyed, so a database event arriving after that
    // does nothing.
    QPointer<TvkWizardProcessPage> page = pageLoadFile_;
    database->OnStatus = [this, page](const genealogy::TGenDatabase&, const std::string& status) {
        if (page == nullptr)
            return;
        page->SetStatus(ToQString(status));
        // Status and position changes drive pump_; a new maximum alone does not.
        pump_.Pump();
    };
    database->OnProgressMax = [page](const genealogy::TGenDatabase&, int max) {
        if (page != nullptr)
            page->SetMaxValue(max);
    };
    database->OnProgressChange = [this, page](const genealogy::TGenDatabase&, int position) {
        if (page == nullptr)
            return;
        page->SetPosition(position);
        pump_.Pump();
    };
}

void TfrmImportGenealogy::FileTypeClicked()
{
    const int row = lstFileType_->currentRow();
    // Next is refreshed before the row is checked, so an empty choice still disables it.
    UpdateFileTypeNext();
    if (row < 0)
        return;
    // The row is the reader's index in the registry, in the order BuildFileTypePage listed them.
    const genealogy::TGenReaderInfo& reader = genealogy::GenReaderList().GetItem(static_cast<std::size_t>(row));
    // A name entered for another reader is cleared.
    fileName_->Edit()->clear();
    fileName_->SetOpenDialog(QStringLiteral("Import ") + ToQString(reader.Description), {QtFileFilter(reader)},
                             ToQString(reader.DefaultExt));
    openFilter_ = ToQString(reader.GetFilter());
    fileName_->FileSearch().Title = QStringLiteral("Search for ") + ToQString(reader.Description);
    // Every mask the reader reads, so that the search finds what the open dialog shows.
    fileName_->FileSearch().SearchMasks = ToQString(reader.FileMask).replace(QLatin1Char(';'), QLatin1Char('|'));
}

void TfrmImportGenealogy::UpdateFileTypeNext()
{
    const QListWidgetItem* item = lstFileType_->currentItem();
    // Next needs a current item that is also selected; a current row that has been deselected
    // leaves Next disabled.
    pageFileType_->EnableButton(bkNext, item != nullptr && item->isSelected());
}

void TfrmImportGenealogy::FileNameNextClicked()
{
    // The same file again (Back, then Next) is neither loaded nor geocoded twice; a different
    // one is loaded and geocoded anew.
    const bool load = host_.Database != nullptr &&
                      GenealogyFileNeedsLoading(*host_.Database, ToUtf8(fileName_->Edit()->text()));
    pageLoadFile_->SetPageEnabled(load);
    pageGeocode_->SetPageEnabled(load);
}

void TfrmImportGenealogy::LoadFilePage()
{
    const int row = lstFileType_->currentRow();
    std::string error;
    if (host_.Database != nullptr && row >= 0) {
        // The bar is reset before each load so that a second load starts it again from 0.
        pageLoadFile_->SetPosition(0);
        TWaitCursor wait;
        try {
            const genealogy::TGenReaderInfo& reader = genealogy::GenReaderList().GetItem(static_cast<std::size_t>(row));
            // A false result takes the database's last error, and an exception gives its message.
            // Either one is shown only after the wait cursor's scope has ended.
            if (!LoadGenealogyFile(host_, ToUtf8(fileName_->Edit()->text()), reader))
                error = host_.Database->LastError();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    if (!error.empty())
        ShowErrorMessage(error);
    // Moves on to the geocoding page.
    pageLoadFile_->SetPageEnabled(false);
}

void TfrmImportGenealogy::GeocodePage()
{
    // The counts are reset first, so a failed or skipped run leaves zeros behind.
    lastCounts_ = {};
    lastGazetteerSearches_ = 0;
    std::string error;
    if (host_.Database != nullptr) {
        // A new match window is made for each run and deleted afterwards; matchWindow_ points to
        // it only while it exists.
        auto* match = new TfrmGeocodeMatch(this);
        matchWindow_ = match;
        match->PlaceSearch()->SetPlaceDB(host_.PlaceDB);
        match->PlaceSearch()->SetPersonalPlaces(host_.PersonalPlaces);
        try {
            const std::vector<TGeocodeTarget> targets = GeocodeTargets(*host_.Database);
            lastCounts_ = RunWizardGeocoding(targets, *pageGeocode_, *match, pump_);
            // Read before the match window is shown, so searches the user makes there are not
            // counted.
            lastGazetteerSearches_ = match->PlaceSearch()->Searcher().GazetteerSearches();
            // The window is shown only when some places were not matched automatically.
            if (match->GetUnmatchedCount() > 0)
                match->exec();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        matchWindow_ = nullptr;
        delete match;
        // MarkModified runs whether geocoding finished or threw.
        if (host_.MarkModified)
            host_.MarkModified();
    }
    if (!error.empty())
        ShowErrorMessage(error);
    // Disabled again after the run, like the loading page.
    pageGeocode_->SetPageEnabled(false);
}

void TfrmImportGenealogy::AddMarkerFinishClicked()
{
    // Markers are added only when Yes is checked and the host gives the callback; No, or no choice
    // at all, does nothing.
    if (radYes_->isChecked() && host_.AddGenealogyMarkers)
        host_.AddGenealogyMarkers();
}

bool ExecuteImportGenealogy(const TGenealogyImportHost& host, QWidget* parent)
{
    // An earlier import stops here with a warning, before any wizard is built, and returns false.
    if (host.AlreadyImported && host.AlreadyImported()) {
        MessageDlg(kAlreadyImportedMessage, MessageKind::Warning, static_cast<MessageButtons>(MessageButton::Ok));
        return false;
    }
    bool finished = false;
    {
        // The wizard lives in its own scope, so its destructor (which restores the handlers and
        // saves the reader) runs before GoHome.
        TfrmImportGenealogy wizard(host, parent);
        finished = wizard.exec() == QDialog::Accepted;
    }
    // GoHome runs whether the wizard was finished or cancelled.
    if (host.GoHome)
        host.GoHome();
    return finished;
}

}  // namespace orvane::atlas
