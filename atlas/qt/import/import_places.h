#pragma once

// TfrmImportPlaces, "Import Places": the wizard that fills a place marker set from a table of
// places in a comma-separated text file, a tab-delimited text file or a spreadsheet. The first
// row names the columns; the user matches them to the seven marker fields (known names are
// matched in advance); every further row becomes a place marker; places without coordinates are
// geocoded (Match Places offers those the gazetteer leaves).
//
// Pages, in order: welcome, file format, file name, match fields, ready ("&Import"), importing
// (process), geocoding (process), finish. The reader is opened when Next leaves the file name
// page: a file it cannot read shows the reason and the wizard stays there. Going back to the
// fields with the same file keeps the matching; another file or format starts it afresh. The
// two process pages run once. A table that will give no places, or looks wrongly split, is said
// to be so on the fields page and again on the last page, which then does not claim an import.
//
// The marker-set commands run ExecuteImportPlaces on a new set (TMapItemCommands::ImportPlaces,
// also File > Import > Places); the place-marker editor runs it on the set it edits.

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/import/place_field_matching.h"
#include "atlas/core/import/place_rows.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "atlas/qt/windows/find_files.h"
#include "atlas/qt/wizard/wizard_file_name.h"
#include "atlas/qt/wizard/wizard_window.h"

#include <QListWidget>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvane::places {
class TPlaceDB;
class TPersonalPlaceList;
}  // namespace orvane::places

namespace orvane::atlas {

class TOVPlaceMarkers;
class TfrmGeocodeMatch;

// The atlas as the place import sees it.
struct TPlaceImportHost {
    // The gazetteer and the personal place dictionary; null: the global data module's.
    const places::TPlaceDB* PlaceDB = nullptr;
    places::TPersonalPlaceList* PersonalPlaces = nullptr;
    // Marks the atlas as modified (after geocoding, and after a new set was added).
    std::function<void()> MarkModified;
};

// The list of fields: one row per marker field, the field's name and the column matched to it.
// It takes columns dropped from the imported fields onto a row.
class TPlaceFieldMatchList : public QTreeWidget {
    Q_OBJECT

public:
    explicit TPlaceFieldMatchList(QWidget* parent = nullptr);
    void SetPartner(QWidget* partner) { partner_ = partner; }
    // A drop of `data` from `source` at `position` (viewport coordinates): true when taken.
    bool Drop(const QMimeData& data, const QObject* source, QPoint position);

signals:
    void ColumnDropped(TPlaceField field, std::size_t column);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(const QMimeData& data, const QObject* source, QPoint position) const;
    QWidget* partner_ = nullptr;
};

// The list of imported fields not matched yet. It takes fields dropped from the list of fields.
class TPlaceImportFieldList : public QListWidget {
    Q_OBJECT

public:
    explicit TPlaceImportFieldList(QWidget* parent = nullptr);
    void SetPartner(QWidget* partner) { partner_ = partner; }
    bool Drop(const QMimeData& data, const QObject* source, QPoint position);

signals:
    // `position`: where in the list the column goes back; nothing for the end.
    void FieldDropped(TPlaceField field, std::optional<std::size_t> position);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(const QMimeData& data, const QObject* source) const;
    QWidget* partner_ = nullptr;
};

class TfrmImportPlaces : public TfrmWizard {
    Q_OBJECT

public:
    TfrmImportPlaces(TOVPlaceMarkers& markerSet, TPlaceImportHost host, QWidget* parent = nullptr);
    ~TfrmImportPlaces() override;

    TvkWizardWelcomePage* PageWelcome() const { return pageWelcome_; }
    TvkWizardInteriorPage* PageFileType() const { return pageFileType_; }
    TvkWizardInteriorPage* PageFileName() const { return pageFileName_; }
    TvkWizardInteriorPage* PageFields() const { return pageFields_; }
    TvkWizardInteriorPage* PageReady() const { return pageReady_; }
    TvkWizardProcessPage* PageProcess() const { return pageProcess_; }
    TvkWizardProcessPage* PageGeocode() const { return pageGeocode_; }
    TvkWizardInteriorPage* PageFinish() const { return pageFinish_; }

    QListWidget* FileTypeList() const { return lstFileType_; }
    QLineEdit* FileNameEdit() const { return fileName_->Edit(); }
    QPushButton* BrowseButton() const { return fileName_->BrowseButton(); }
    QPushButton* SearchButton() const { return fileName_->SearchButton(); }
    TPlaceFieldMatchList* FieldsMatchList() const { return lstFieldsMatch_; }
    TPlaceImportFieldList* FieldsImportList() const { return lstFieldsImport_; }
    QToolButton* AddFieldButton() const { return btnFieldsAdd_; }
    QToolButton* RemoveFieldButton() const { return btnFieldsRemove_; }

    // The open dialog as the chosen format set it up.
    QString OpenDialogTitle() const { return fileName_->OpenTitle(); }
    QString OpenDialogFilter() const { return openFilter_; }
    QString OpenDialogDefaultSuffix() const { return fileName_->OpenDefaultSuffix(); }
    TvkFindFilesDialog& FileSearch() { return fileName_->FileSearch(); }

    const TTextDataReader* Reader() const { return reader_.get(); }
    const std::vector<std::string>& Headers() const { return headers_; }
    const TPlaceFieldMatching& Matching() const { return matching_; }
    TOVPlaceMarkers& MarkerSet() const { return markerSet_; }
    TGeocodeCounts LastGeocodeCounts() const { return lastCounts_; }
    // What the last page says of the import beyond its instructions: rows skipped, places left
    // without coordinates, the rows whose coordinates could not be taken, and the reader's
    // warnings (which sheet of a spreadsheet was read, rows read apart, characters dropped). An
    // import that added nothing says why in the instructions.
    QLabel* SummaryLabel() const { return lblSummary_; }
    // What the fields page says of the table below the lists: no rows, one column that seems to
    // hold separators, nothing matched, and the reader's warnings so far.
    QLabel* FieldsNoteLabel() const { return lblFieldsNote_; }

private:
    void BuildPages();
    void BuildFileTypePage();
    void BuildFileNamePage();
    void BuildFieldsPage();

    void FileTypeClicked();
    void UpdateFileTypeNext();
    // Opens the reader and prepares the matching; false (after the error box) when the file
    // cannot be read.
    bool PrepareFields();
    void ShowMatching();
    void AddFieldClicked();
    void RemoveFieldClicked();
    void ProcessPage();
    void GeocodePage();
    void FinishClicked();
    void ShowFieldsNote();
    std::filesystem::path FileNameOfImport() const;
    // PlaceImportNotes of the import, as lines.
    QStringList ImportNotes() const;
    QStringList SummaryLines() const;
    void ShowSummary();

    TOVPlaceMarkers& markerSet_;
    TPlaceImportHost host_;
    std::optional<TPlaceFileFormat> format_;
    std::unique_ptr<TTextDataReader> reader_;
    std::vector<std::string> headers_;
    TPlaceFieldMatching matching_;

    TvkWizardWelcomePage* pageWelcome_ = nullptr;
    TvkWizardInteriorPage* pageFileType_ = nullptr;
    TvkWizardInteriorPage* pageFileName_ = nullptr;
    TvkWizardInteriorPage* pageFields_ = nullptr;
    TvkWizardInteriorPage* pageReady_ = nullptr;
    TvkWizardProcessPage* pageProcess_ = nullptr;
    TvkWizardProcessPage* pageGeocode_ = nullptr;
    TvkWizardInteriorPage* pageFinish_ = nullptr;

    QListWidget* lstFileType_ = nullptr;
    TWizardFileName* fileName_ = nullptr;
    TPlaceFieldMatchList* lstFieldsMatch_ = nullptr;
    TPlaceImportFieldList* lstFieldsImport_ = nullptr;
    QToolButton* btnFieldsAdd_ = nullptr;
    QToolButton* btnFieldsRemove_ = nullptr;

    QString openFilter_;
    TEventPump pump_;
    TGeocodeCounts lastCounts_;
    QLabel* lblSummary_ = nullptr;
    QLabel* lblFieldsNote_ = nullptr;
    int firstNewMarker_ = 0;
    std::size_t rowsRead_ = 0;
    TPlaceRowsImport imported_;
};

// Runs the wizard modally on the set; true when it was finished.
bool ExecuteImportPlaces(TOVPlaceMarkers& markerSet, const TPlaceImportHost& host, QWidget* parent = nullptr);

}  // namespace orvane::atlas
