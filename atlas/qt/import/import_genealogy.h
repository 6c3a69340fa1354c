#pragma once

// TfrmImportGenealogy, "Import Genealogy": the wizard through which a genealogy file enters the
// open atlas. The user picks the program that wrote the file (the registered readers, by name)
// and names the file (typed, browsed for or searched for); the wizard loads it into the atlas's
// genealogy database, geocodes every named place without coordinates ("Match Places" for those
// the rule leaves) and offers to add a genealogy marker set. The last page also lists what the
// reader warned of (what the file holds that it could not read), so that the user can copy it.
//
// Pages, in order: welcome, file type, file name, loading (process), people, event types and
// clean-up (all three never shown: every person and event type is taken), geocoding (process),
// add markers. The loading and geocoding pages disable themselves once they have run, so Back
// from the last page returns to the file name; Next there loads and geocodes again only for a
// file whose name differs from the one in the database.
//
// The atlas is reached only through TGenealogyImportHost (atlas/core/import/genealogy_import.h).
// The reader last chosen is kept in the user's settings as "GenealogyType".
//
// The main window's import command is ExecuteImportGenealogy below.

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/import/genealogy_import.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "atlas/qt/windows/find_files.h"
#include "atlas/qt/wizard/wizard_file_name.h"
#include "atlas/qt/wizard/wizard_window.h"

#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace orvane::atlas {

class TfrmGeocodeMatch;

inline constexpr const char* kGenealogyTypeSetting = "GenealogyType";
inline constexpr const char* kDefaultGenealogyType = "Velquist";

class TfrmImportGenealogy : public TfrmWizard {
    Q_OBJECT

public:
    explicit TfrmImportGenealogy(TGenealogyImportHost host, QWidget* parent = nullptr);
    // Writes the selected reader's name to "GenealogyType" and unhooks the database.
    ~TfrmImportGenealogy() override;

    TvkWizardWelcomePage* PageWelcome() const { return pageWelcome_; }
    TvkWizardInteriorPage* PageFileType() const { return pageFileType_; }
    TvkWizardInteriorPage* PageFileName() const { return pageFileName_; }
    TvkWizardProcessPage* PageLoadFile() const { return pageLoadFile_; }
    TvkWizardInteriorPage* PagePeople() const { return pagePeople_; }
    TvkWizardInteriorPage* PageEventTypes() const { return pageEventTypes_; }
    TvkWizardProcessPage* PageClean() const { return pageClean_; }
    TvkWizardProcessPage* PageGeocode() const { return pageGeocode_; }
    TvkWizardInteriorPage* PageAddMarker() const { return pageAddMarker_; }

    QListWidget* FileTypeList() const { return lstFileType_; }
    QLineEdit* FileNameEdit() const { return fileName_->Edit(); }
    QPushButton* BrowseButton() const { return fileName_->BrowseButton(); }
    QPushButton* SearchButton() const { return fileName_->SearchButton(); }
    QRadioButton* AddMarkersYes() const { return radYes_; }
    QRadioButton* AddMarkersNo() const { return radNo_; }
    // The last page's account of what the import could not read: "N warnings", the list (one
    // warning a line) and the button that copies the list; all hidden when there are none.
    QLabel* WarningsLabel() const { return lblWarnings_; }
    QPlainTextEdit* WarningsList() const { return txtWarnings_; }
    QPushButton* CopyWarningsButton() const { return btnCopyWarnings_; }

    // The open dialog as the chosen reader set it up.
    QString OpenDialogTitle() const { return fileName_->OpenTitle(); }
    QString OpenDialogFilter() const { return openFilter_; }
    QString OpenDialogDefaultSuffix() const { return fileName_->OpenDefaultSuffix(); }
    TvkFindFilesDialog& FileSearch() { return fileName_->FileSearch(); }

    // What the last geocoding run did, and how often it asked the gazetteer.
    TGeocodeCounts LastGeocodeCounts() const { return lastCounts_; }
    std::size_t LastGazetteerSearches() const { return lastGazetteerSearches_; }
    // The Match Places window while a geocoding run has it, else null.
    TfrmGeocodeMatch* MatchWindow() const { return matchWindow_; }

private:
    void BuildPages();
    void BuildFileTypePage();
    void BuildFileNamePage();
    void BuildAddMarkerPage();
    void BuildWarnings(QVBoxLayout& layout);
    void HookDatabase();

    void FileTypeClicked();
    void UpdateFileTypeNext();
    void FileNameNextClicked();
    void LoadFilePage();
    void GeocodePage();
    void AddMarkerFinishClicked();
    void ShowWarnings();

    TGenealogyImportHost host_;
    TvkWizardWelcomePage* pageWelcome_ = nullptr;
    TvkWizardInteriorPage* pageFileType_ = nullptr;
    TvkWizardInteriorPage* pageFileName_ = nullptr;
    TvkWizardProcessPage* pageLoadFile_ = nullptr;
    TvkWizardInteriorPage* pagePeople_ = nullptr;
    TvkWizardInteriorPage* pageEventTypes_ = nullptr;
    TvkWizardProcessPage* pageClean_ = nullptr;
    TvkWizardProcessPage* pageGeocode_ = nullptr;
    TvkWizardInteriorPage* pageAddMarker_ = nullptr;

    QListWidget* lstFileType_ = nullptr;
    TWizardFileName* fileName_ = nullptr;
    QRadioButton* radYes_ = nullptr;
    QRadioButton* radNo_ = nullptr;
    QLabel* lblWarnings_ = nullptr;
    QPlainTextEdit* txtWarnings_ = nullptr;
    QPushButton* btnCopyWarnings_ = nullptr;

    // The reader's filter as it gives it ("GEDCOM Files (*.ged)|*.ged").
    QString openFilter_;

    TEventPump pump_;
    QPointer<TfrmGeocodeMatch> matchWindow_;
    TGeocodeCounts lastCounts_;
    std::size_t lastGazetteerSearches_ = 0;
    // The database's handlers before the wizard hooked it, given back at the end.
    struct SavedHandlers;
    std::unique_ptr<SavedHandlers> savedHandlers_;
};

// The import command: refuses a second import with "You have already imported a file.", else
// shows the wizard modally and frees it, then sends the Family Explorer home whatever the
// outcome. True when the wizard was finished.
bool ExecuteImportGenealogy(const TGenealogyImportHost& host, QWidget* parent = nullptr);

}  // namespace orvane::atlas
