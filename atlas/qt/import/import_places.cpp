/*
 * Runs the Import Places wizard: the user picks a format, names a file and matches the columns of
 * its header line to place marker fields, then the rows are added to the marker set, geocoded and
 * summed up. Picking a format (FileTypeClicked) sets format_ and drops any open reader; Next on
 * the file name page (PrepareFields) opens reader_, reads the header into headers_ and pre-matches
 * matching_. The two field lists only show matching_: a drop or an arrow button changes matching_
 * through the wizard, and ShowMatching redraws both lists. The import page reads the remaining
 * rows through the same reader; the geocoding, summary and finish steps then work on the markers
 * added from firstNewMarker_ on.
 */
#include "atlas/qt/import/import_places.h"

#include "atlas/core/import/place_rows.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/import/import_file_pages.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/wait_cursor.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace orvane::atlas {

namespace {

using enum TvkWizardButtonKind;

// What a drag between the two lists carries: a column of the file, or a marker field.
const QString kColumnMime = QStringLiteral("application/x-orvane-place-column");
const QString kFieldMime = QStringLiteral("application/x-orvane-place-field");
constexpr int kIndexRole = Qt::UserRole;

// Reads back the decimal text that IndexMime stored under the type; data without that type, or not
// a number, gives nullopt. For example "3" gives 3.
std::optional<std::size_t> IndexIn(const QMimeData& data, const QString& type)
{
    bool ok = false;
    const qulonglong index = QString::fromLatin1(data.data(type)).toULongLong(&ok);
    return ok ? std::optional<std::size_t>(index) : std::nullopt;
}

// Stores the index as decimal text, so that 3 becomes "3". The object goes to Qt's drag machinery,
// which owns it from then on.
QMimeData* IndexMime(const QString& type, qulonglong index)
{
    auto* data = new QMimeData;
    data->setData(type, QByteArray::number(index));
    return data;
}

// The settings of each format, in the order of the format list.
struct FormatSettings {
    TPlaceFileFormat Format;
    const char* Name;
    const char* OpenTitle;
    const char* DefaultSuffix;
    const char* Filter;  // as the Qt file dialog reads it
    const char* SearchTitle;
    const char* SearchMask;
};

// The file type list is built from Name in this order, so a row of that list is an index into this
// array.
constexpr std::array<FormatSettings, 3> kFormats{{
    {TPlaceFileFormat::CommaSeparated, "Comma-Separated Text File", "Import Comma-Separated Text File", "csv",
     "Comma-Separated Text Files (*.csv)", "Search for Comma-Separated Text Files", "*.csv"},
    {TPlaceFileFormat::Spreadsheet, "Microsoft Excel Spreadsheet File", "Import Microsoft Excel File", "xls",
     "Microsoft Excel Files (*.xls)", "Search for Microsoft Excel Files", "*.xls"},
    {TPlaceFileFormat::TabDelimited, "Tab-Delimited Text File", "Import Tab-Delimited Text File", "txt",
     "Tab-Delimited Text Files (*.txt)", "Search for Text Files", "*.txt"},
}};

}  // namespace

// The left list: one row for each marker field, with column 0 holding the field's name and column
// 1 the header of the column matched to it.
TPlaceFieldMatchList::TPlaceFieldMatchList(QWidget* parent) : QTreeWidget(parent)
{
    // Column 1 is filled only by ShowMatching; its index role is set only for a matched field.
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Import From")});
    setRootIsDecorated(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // All seven rows fit the page without scrolling.
    setUniformRowHeights(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionResizeMode(QHeaderView::Stretch);
}

// Drags out of this list carry only a field index, which keeps them apart from the column indexes
// the other list sends.
QStringList TPlaceFieldMatchList::mimeTypes() const
{
    return {kFieldMime};
}

// ShowMatching sets column 1's index only for a matched field, so an unmatched row starts no drag.
// The payload is the field value from column 0.
QMimeData* TPlaceFieldMatchList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Only a matched field can go back to the imported fields.
    if (items.isEmpty() || !items.first()->data(1, kIndexRole).isValid())
        return nullptr;
    return IndexMime(kFieldMime, items.first()->data(0, kIndexRole).toULongLong());
}

// Takes only column payloads from the partner list, and only over a row, because the row under the
// cursor decides which field receives the column.
bool TPlaceFieldMatchList::Accepts(const QMimeData& data, const QObject* source, QPoint position) const
{
    return source != nullptr && source == partner_ && data.hasFormat(kColumnMime) && itemAt(position) != nullptr;
}

void TPlaceFieldMatchList::dragEnterEvent(QDragEnterEvent* event)
{
    // No position test here: on entry the cursor may still be outside the rows, and dragMoveEvent
    // checks each position as it moves.
    if (event->source() == partner_ && event->mimeData()->hasFormat(kColumnMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlaceFieldMatchList::dragMoveEvent(QDragMoveEvent* event)
{
    // Rechecked on every move so that empty space below the rows shows refusal. Copy is forced so
    // that Qt never removes the dragged item from its list; ShowMatching rebuilds both lists
    // instead.
    if (Accepts(*event->mimeData(), event->source(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlaceFieldMatchList::dropEvent(QDropEvent* event)
{
    // Copy again, so the import list keeps its item until ShowMatching redraws it.
    if (Drop(*event->mimeData(), event->source(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Leaves the tree unchanged: it emits ColumnDropped with the field under the cursor, and the
// wizard updates matching_ and redraws.
bool TPlaceFieldMatchList::Drop(const QMimeData& data, const QObject* source, QPoint position)
{
    if (!Accepts(data, source, position))
        return false;
    const std::optional<std::size_t> column = IndexIn(data, kColumnMime);
    if (!column)
        return false;
    // The field comes from the row under the cursor, which Accepts has just checked is non-null.
    const auto field = static_cast<TPlaceField>(itemAt(position)->data(0, kIndexRole).toInt());
    emit ColumnDropped(field, *column);
    return true;
}

// The right list: the file's columns that are not yet matched. Each row's index role holds its
// column number in headers_.
TPlaceImportFieldList::TPlaceImportFieldList(QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList TPlaceImportFieldList::mimeTypes() const
{
    return {kColumnMime};
}

// Carries the column number that ShowMatching stored, so a header "Latitude" in column 3 travels
// as "3".
QMimeData* TPlaceImportFieldList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    return IndexMime(kColumnMime, items.first()->data(kIndexRole).toULongLong());
}

// No position test: a field may be dropped anywhere in this list, including the empty space below
// the last row.
bool TPlaceImportFieldList::Accepts(const QMimeData& data, const QObject* source) const
{
    return source != nullptr && source == partner_ && data.hasFormat(kFieldMime);
}

void TPlaceImportFieldList::dragEnterEvent(QDragEnterEvent* event)
{
    if (Accepts(*event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPlaceImportFieldList::dragMoveEvent(QDragMoveEvent* event)
{
    if (Accepts(*event->mimeData(), event->source())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPlaceImportFieldList::dropEvent(QDropEvent* event)
{
    if (Drop(*event->mimeData(), event->source(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Emits FieldDropped and leaves the list for ShowMatching to rebuild.
bool TPlaceImportFieldList::Drop(const QMimeData& data, const QObject* source, QPoint position)
{
    if (!Accepts(data, source))
        return false;
    const std::optional<std::size_t> field = IndexIn(data, kFieldMime);
    // The index becomes a TPlaceField, so anything at or past kPlaceFieldCount is refused.
    if (!field || *field >= kPlaceFieldCount)
        return false;
    // The row under the cursor is handed on as the position for the unmatch; over empty space it
    // stays nullopt.
    std::optional<std::size_t> at;
    if (const QListWidgetItem* item = itemAt(position))
        at = static_cast<std::size_t>(row(item));
    emit FieldDropped(static_cast<TPlaceField>(*field), at);
    return true;
}

// The marker set is held by reference and receives every imported place.
TfrmImportPlaces::TfrmImportPlaces(TOVPlaceMarkers& markerSet, TPlaceImportHost host, QWidget* parent)
    : TfrmWizard(parent), markerSet_(markerSet), host_(std::move(host))
{
    setObjectName(QStringLiteral("frmImportPlaces"));
    setWindowTitle(QStringLiteral("Import Places"));
    // The global place database and personal places are used only when the host leaves them null
    // and the globals exist.
    if (host_.PlaceDB == nullptr && HasGlobals())
        host_.PlaceDB = &modGlobals().PlaceDB();
    if (host_.PersonalPlaces == nullptr && HasGlobals())
        host_.PersonalPlaces = &modGlobals().PersonalPlaceList();
    BuildPages();
    // Until a format is chosen the search looks for both kinds of text file.
    fileName_->FileSearch().Title = QStringLiteral("Search for Text Data Files");
    fileName_->FileSearch().SearchMasks = QStringLiteral("*.txt|*.csv");
}

TfrmImportPlaces::~TfrmImportPlaces() = default;

void TfrmImportPlaces::BuildPages()
{
    TvkWizard* wizard = Wizard();
    pageWelcome_ = new TvkWizardWelcomePage(wizard);
    pageWelcome_->setObjectName(QStringLiteral("pageWelcome"));
    pageWelcome_->SetTitle(QStringLiteral("Import Places"));
    pageWelcome_->SetInstructions(
        {QStringLiteral("Orvane can import a list of places from a Microsoft Excel file or other text file."), QString(),
         QStringLiteral("The first line of the file should contain the names of each column (e.g. \"Label\", \"Date\", "
                        "\"Place\", \"Latitude\", \"Longitude\")."),
         QString(), QStringLiteral("Click \"Next\" to begin.")});

    BuildFileTypePage();
    BuildFileNamePage();
    BuildFieldsPage();

    // Its Next button reads "Import"; leaving this page starts the import on the process page.
    pageReady_ = new TvkWizardInteriorPage(wizard);
    pageReady_->setObjectName(QStringLiteral("pageReady"));
    pageReady_->SetTitle(QStringLiteral("Ready to Import"));
    pageReady_->SetInstructions({QStringLiteral("You are now ready to import the places."), QString(),
                                 QStringLiteral("To proceed, click \"Import\"."), QString(),
                                 QStringLiteral("Note: This may take several minutes.")});
    pageReady_->SetNextButtonCaption(QStringLiteral("&Import"));

    // Only Help is shown while the import runs, so the user cannot leave mid-import. OnPage runs
    // ProcessPage.
    pageProcess_ = new TvkWizardProcessPage(wizard);
    pageProcess_->setObjectName(QStringLiteral("pageProcess"));
    pageProcess_->SetTitle(QStringLiteral("Importing Text Data File"));
    pageProcess_->SetSubtitle(QStringLiteral("Please wait while I import the text data file"));
    pageProcess_->SetVisibleButtons({bkHelp});
    pageProcess_->SetStatus(QStringLiteral("Importing Text Data File"));
    connect(pageProcess_, &TvkWizardCustomPage::OnPage, this, &TfrmImportPlaces::ProcessPage);

    pageGeocode_ = new TvkWizardProcessPage(wizard);
    pageGeocode_->setObjectName(QStringLiteral("pageGeocode"));
    pageGeocode_->SetTitle(QStringLiteral("Geocoding Data"));
    pageGeocode_->SetSubtitle(QStringLiteral("Please wait while I match place names with their geographic coordinates"));
    pageGeocode_->SetVisibleButtons({bkHelp});
    pageGeocode_->SetStatus(QStringLiteral("Geocoding Places"));
    connect(pageGeocode_, &TvkWizardCustomPage::OnPage, this, &TfrmImportPlaces::GeocodePage);

    // Back is shown but not enabled, so Finish and Cancel are the only ways out.
    pageFinish_ = new TvkWizardInteriorPage(wizard);
    pageFinish_->setObjectName(QStringLiteral("pageFinish"));
    pageFinish_->SetTitle(QStringLiteral("Import Complete"));
    pageFinish_->SetInstructions(
        {QStringLiteral("That's it! I've imported your places and have matched them to points on the map."), QString(),
         QStringLiteral("To proceed, click \"Finish\".")});
    pageFinish_->SetVisibleButtons({bkBack, bkFinish, bkCancel, bkHelp});
    pageFinish_->SetEnabledButtons({bkFinish, bkCancel, bkHelp});
    // Hidden until ShowSummary has lines for it.
    lblSummary_ = new QLabel(pageFinish_);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lblSummary_->setWordWrap(true);
    lblSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSummary_->setVisible(false);
    auto* finishLayout = new QVBoxLayout(pageFinish_);
    finishLayout->setContentsMargins(0, 0, 0, 0);
    finishLayout->addWidget(lblSummary_);
    finishLayout->addStretch();
    // Recomputed on every entry, so the summary always reflects the latest run.
    connect(pageFinish_, &TvkWizardCustomPage::OnEnterPage, this, &TfrmImportPlaces::ShowSummary);
    // The stop flag is left alone: Finish always closes the wizard.
    connect(pageFinish_, &TvkWizardCustomPage::OnFinishButtonClick, this, [this](bool&) { FinishClicked(); });
}

// Empty until a format is chosen. Otherwise the core turns the file, format, matching, rows read
// and rows added into lines of text.
QStringList TfrmImportPlaces::ImportNotes() const
{
    QStringList lines;
    if (format_)
        for (const std::string& note : PlaceImportNotes(FileNameOfImport(), *format_, matching_, rowsRead_, imported_.Added))
            lines << ToQString(note);
    return lines;
}

QStringList TfrmImportPlaces::SummaryLines() const
{
    QStringList lines;
    // The notes join the summary only after a successful import; ShowSummary shows them as the
    // instructions when nothing was added.
    if (imported_.Added > 0)
        lines << ImportNotes();
    // The min keeps the subtraction from wrapping when Added exceeds rowsRead_. For example, 10
    // read and 7 added gives 3 skipped, while 5 read and 6 added gives 0.
    const std::size_t skipped = rowsRead_ - std::min(rowsRead_, imported_.Added);
    if (skipped > 0)
        lines << (skipped == 1 ? QStringLiteral("1 row was skipped because it held nothing for the matched fields.")
                               : QStringLiteral("%1 rows were skipped because they held nothing for the matched fields.")
                                     .arg(skipped));
    std::size_t withoutCoordinates = 0;
    // Counts only markers from firstNewMarker_ on, so places already in the set before the import
    // are not counted.
    for (int index = firstNewMarker_; index < markerSet_.PlaceCount(); ++index)
        withoutCoordinates += markerSet_.Places(index).IsGeocoded() ? 0 : 1;
    if (withoutCoordinates > 0)
        lines << (withoutCoordinates == 1
                      ? QStringLiteral("1 place was left without coordinates.")
                      : QStringLiteral("%1 places were left without coordinates.").arg(withoutCoordinates));
    // The import's own warnings come first, then whatever the reader noticed.
    for (const std::string& warning : imported_.Warnings)
        lines << ToQString(warning);
    if (reader_ != nullptr)
        for (const std::string& warning : reader_->Warnings())
            lines << ToQString(warning);
    return lines;
}

void TfrmImportPlaces::ShowSummary()
{
    // An import that added nothing says why instead of claiming success.
    const QString finish = QStringLiteral("To proceed, click \"Finish\".");
    if (imported_.Added == 0)
        pageFinish_->SetInstructions(ImportNotes() << QString() << finish);
    else
        pageFinish_->SetInstructions(
            {QStringLiteral("That's it! I've imported your places and have matched them to points on the map."),
             QString(), finish});
    // The label is hidden when there is nothing to list.
    const QStringList lines = SummaryLines();
    lblSummary_->setText(lines.join(QLatin1Char('\n')));
    lblSummary_->setVisible(!lines.isEmpty());
}

// The first callback is for clicks on the list and runs FileTypeClicked; the second only
// re-evaluates Next.
void TfrmImportPlaces::BuildFileTypePage()
{
    QStringList kinds;
    for (const FormatSettings& format : kFormats)
        kinds.append(QString::fromLatin1(format.Name));
    const TImportFileTypePage page = BuildImportFileTypePage(
        *Wizard(), QStringLiteral("File Format"), QStringLiteral("In what format is the place data file?"),
        QStringLiteral("Select the format of the file you wish to import."), kinds, [this] { FileTypeClicked(); },
        [this] { UpdateFileTypeNext(); });
    pageFileType_ = page.Page;
    lstFileType_ = page.List;
}

void TfrmImportPlaces::BuildFileNamePage()
{
    const TImportFileNamePage page = BuildImportFileNamePage(
        *Wizard(), QStringLiteral("What is the name of the place file to import?"),
        QStringLiteral("Enter the filename of the place file you wish to import.  Click the \"Browse\" button to browse "
                       "your computer for the file.  Click the \"Search for Files\" button to search your computer "
                       "for files.  Click \"Next\" to continue."));
    // No initial folder of its own: the open dialog starts where Qt chooses.
    pageFileName_ = page.Page;
    fileName_ = page.FileName;
    // Next on this page opens the file; if that fails, the wizard stays on the page.
    connect(pageFileName_, &TvkWizardCustomPage::OnNextButtonClick, this, [this](bool& stop) {
        if (!PrepareFields())
            stop = true;
    });
}

// The page where columns are matched to fields, by dragging between the two lists or with the
// arrow buttons.
void TfrmImportPlaces::BuildFieldsPage()
{
    pageFields_ = new TvkWizardInteriorPage(Wizard());
    pageFields_->setObjectName(QStringLiteral("pageFields"));
    pageFields_->SetTitle(QStringLiteral("Match Fields"));
    pageFields_->SetSubtitle(QStringLiteral("What does each field represent?"));
    pageFields_->SetInstructions(
        {QStringLiteral("Each column in the imported file represents a field.  Using the mouse, drag imported fields on "
                        "the right to their matching Orvane fields on the left.  Click \"Next\" to continue."),
         QString(), QStringLiteral("Note: Identifiable fields have already been matched.")});
    lstFieldsMatch_ = new TPlaceFieldMatchList(pageFields_);
    lstFieldsMatch_->setObjectName(QStringLiteral("lstFieldsMatch"));
    lstFieldsImport_ = new TPlaceImportFieldList(pageFields_);
    lstFieldsImport_->setObjectName(QStringLiteral("lstFieldsImport"));
    // Each list accepts drops only from its partner, so both links are needed for dragging to work
    // in either direction.
    lstFieldsMatch_->SetPartner(lstFieldsImport_);
    lstFieldsImport_->SetPartner(lstFieldsMatch_);
    btnFieldsAdd_ = new QToolButton(pageFields_);
    btnFieldsAdd_->setObjectName(QStringLiteral("btnFieldsAdd"));
    btnFieldsAdd_->setArrowType(Qt::LeftArrow);
    btnFieldsAdd_->setToolTip(QStringLiteral("Match the imported field to the Orvane field"));
    btnFieldsRemove_ = new QToolButton(pageFields_);
    btnFieldsRemove_->setObjectName(QStringLiteral("btnFieldsRemove"));
    btnFieldsRemove_->setArrowType(Qt::RightArrow);
    btnFieldsRemove_->setToolTip(QStringLiteral("Unmatch the Orvane field"));
    // One row per field, in kPlaceFields order; the field's value goes in column 0's index role.
    for (const TPlaceField field : kPlaceFields) {
        auto* item = new QTreeWidgetItem(lstFieldsMatch_, {ToQString(std::string(PlaceFieldName(field))), QString()});
        item->setData(0, kIndexRole, static_cast<int>(field));
    }

    // The lists span rows 1 to 4, and the buttons sit in rows 2 and 3 between the stretching rows
    // 1 and 4, which centres them vertically. The Orvane list gets three parts of the width to the
    // import list's two.
    auto* layout = new QGridLayout(pageFields_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(new QLabel(QStringLiteral("Orvane Fields"), pageFields_), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Imported Fields"), pageFields_), 0, 2);
    layout->addWidget(lstFieldsMatch_, 1, 0, 4, 1);
    layout->addWidget(btnFieldsAdd_, 2, 1);
    layout->addWidget(btnFieldsRemove_, 3, 1);
    layout->addWidget(lstFieldsImport_, 1, 2, 4, 1);
    lblFieldsNote_ = new QLabel(pageFields_);
    lblFieldsNote_->setObjectName(QStringLiteral("lblFieldsNote"));
    lblFieldsNote_->setWordWrap(true);
    lblFieldsNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFieldsNote_->setVisible(false);
    layout->addWidget(lblFieldsNote_, 5, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 2);

    connect(btnFieldsAdd_, &QToolButton::clicked, this, &TfrmImportPlaces::AddFieldClicked);
    connect(btnFieldsRemove_, &QToolButton::clicked, this, &TfrmImportPlaces::RemoveFieldClicked);
    // Drops change only matching_; ShowMatching then redraws both lists from it.
    connect(lstFieldsMatch_, &TPlaceFieldMatchList::ColumnDropped, this, [this](TPlaceField field, std::size_t column) {
        matching_.Match(field, column);
        ShowMatching();
    });
    connect(lstFieldsImport_, &TPlaceImportFieldList::FieldDropped, this,
            [this](TPlaceField field, std::optional<std::size_t> position) {
                matching_.Unmatch(field, position);
                ShowMatching();
            });
}

// A click outside the rows, or with no current row (-1), leaves format_ and the dialogs as they
// were.
void TfrmImportPlaces::FileTypeClicked()
{
    const int row = lstFileType_->currentRow();
    UpdateFileTypeNext();
    if (row < 0 || row >= static_cast<int>(kFormats.size()))
        return;
    const FormatSettings& settings = kFormats[static_cast<std::size_t>(row)];
    // Dropping the reader makes PrepareFields reopen the file in the new format, even when the
    // file name is unchanged.
    reader_.reset();
    format_ = settings.Format;
    openFilter_ = QString::fromLatin1(settings.Filter);
    fileName_->SetOpenDialog(QString::fromLatin1(settings.OpenTitle), {openFilter_},
                             QString::fromLatin1(settings.DefaultSuffix));
    // Replaces the two-kind search set up in the constructor.
    fileName_->FileSearch().Title = QString::fromLatin1(settings.SearchTitle);
    fileName_->FileSearch().SearchMasks = QString::fromLatin1(settings.SearchMask);
}

void TfrmImportPlaces::UpdateFileTypeNext()
{
    const QListWidgetItem* item = lstFileType_->currentItem();
    // A current item can exist without being selected, so both are needed before Next is enabled.
    pageFileType_->EnableButton(bkNext, item != nullptr && item->isSelected());
}

// True when the fields page may be shown. An open reader for the same file name is kept with its
// matching. A new name reopens the file, and without a format this returns false.
bool TfrmImportPlaces::PrepareFields()
{
    const std::string fileName = ToUtf8(fileName_->Edit()->text());
    if (reader_ != nullptr && reader_->FileName() != fileName)
        reader_.reset();
    if (reader_ != nullptr)
        return true;  // the same file: the matching stays as the user left it
    if (!format_)
        return false;
    try {
        const TWaitCursor wait;
        reader_ = OpenTextDataReader(*format_, fileName);
        headers_.clear();
        // The first line holds the headers, so the reader then stands at the first data row, which
        // is where ProcessPage begins.
        reader_->ReadLine(headers_);
    } catch (const std::exception& error) {
        reader_.reset();
        headers_.clear();
        ShowErrorMessage(error.what());
        return false;
    }
    // A fresh matching over the new headers, with the identifiable fields matched in advance.
    matching_ = TPlaceFieldMatching(headers_);
    matching_.Prematch();
    ShowMatching();
    if (lstFieldsImport_->count() > 0)
        lstFieldsImport_->setCurrentRow(0);
    return true;
}

// Redraws both lists from matching_ and headers_, then refreshes the note under them.
void TfrmImportPlaces::ShowMatching()
{
    for (int row = 0; row < lstFieldsMatch_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lstFieldsMatch_->topLevelItem(row);
        const auto field = static_cast<TPlaceField>(item->data(0, kIndexRole).toInt());
        if (const std::optional<std::size_t> column = matching_.MatchedColumn(field)) {
            item->setText(1, ToQString(headers_[*column]));
            item->setData(1, kIndexRole, static_cast<qulonglong>(*column));
        } else {
            item->setText(1, QString());
            item->setData(1, kIndexRole, QVariant());
        }
    }
    // Read before clear(), which resets the current row.
    const int current = lstFieldsImport_->currentRow();
    lstFieldsImport_->clear();
    for (const std::size_t column : matching_.UnmatchedColumns()) {
        auto* item = new QListWidgetItem(ToQString(headers_[column]), lstFieldsImport_);
        item->setData(kIndexRole, static_cast<qulonglong>(column));
    }
    if (lstFieldsImport_->count() > 0)
        lstFieldsImport_->setCurrentRow(std::clamp(current, 0, lstFieldsImport_->count() - 1));
    ShowFieldsNote();
}

// What the table looks like from its header: no rows, one column that holds separators, nothing
// matched; and what the reader noticed so far.
void TfrmImportPlaces::ShowFieldsNote()
{
    QStringList lines;
    // Nothing is shown before a file has been opened. AtEnd after the header read tells the notes
    // whether any rows follow.
    if (reader_ != nullptr && format_) {
        for (const std::string& note : PlaceTableNotes(FileNameOfImport(), *format_, matching_, reader_->AtEnd()))
            lines << ToQString(note);
        for (const std::string& warning : reader_->Warnings())
            lines << ToQString(warning);
    }
    lblFieldsNote_->setText(lines.join(QLatin1Char('\n')));
    lblFieldsNote_->setVisible(!lines.isEmpty());
}

// Prefers the open reader's name, so text typed into the edit box after opening does not change
// the notes or the title.
std::filesystem::path TfrmImportPlaces::FileNameOfImport() const
{
    return reader_ != nullptr ? std::filesystem::path(reader_->FileName())
                              : std::filesystem::path(ToUtf8(fileName_->Edit()->text()));
}

// Needs a current row in both lists; it matches that field to that column.
void TfrmImportPlaces::AddFieldClicked()
{
    const QTreeWidgetItem* field = lstFieldsMatch_->currentItem();
    const QListWidgetItem* column = lstFieldsImport_->currentItem();
    if (field == nullptr || column == nullptr)
        return;
    matching_.Match(static_cast<TPlaceField>(field->data(0, kIndexRole).toInt()),
                    static_cast<std::size_t>(column->data(kIndexRole).toULongLong()));
    ShowMatching();
}

// Unmatches the current field without a position, unlike a drag onto the import list.
void TfrmImportPlaces::RemoveFieldClicked()
{
    const QTreeWidgetItem* field = lstFieldsMatch_->currentItem();
    if (field == nullptr)
        return;
    matching_.Unmatch(static_cast<TPlaceField>(field->data(0, kIndexRole).toInt()));
    ShowMatching();
}

// Imports the rows that remain after the header into the marker set. With no reader it does
// nothing except disable the page.
void TfrmImportPlaces::ProcessPage()
{
    std::string error;
    if (reader_ != nullptr) {
        const TWaitCursor wait;
        try {
            const LocaleFormats formats = ProgramLocaleFormats();
            // Recorded before any row is added, so Added and the summary count only this run's
            // markers.
            firstNewMarker_ = markerSet_.PlaceCount();
            rowsRead_ = 0;
            // Cleared first because a throw skips the assignment below; without this a failed run
            // would keep an earlier run's warnings.
            imported_ = {};
            // The callback gets the running count of rows read and pumps events, so the window
            // keeps repainting during a long import.
            imported_ = ImportPlaceRows(*reader_, matching_, markerSet_, formats, [this](std::size_t read) {
                rowsRead_ = read;
                pump_.Pump();
            });
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // What was added before a failure stays, and is counted.
        imported_.Added = static_cast<std::size_t>(markerSet_.PlaceCount() - firstNewMarker_);
    }
    // Moves on; the error shows once the page has let go.
    pageProcess_->SetPageEnabled(false);
    if (!error.empty())
        ShowErrorMessage(error);
}

// Geocodes the set's places on this page, then shows Match Places modally when any places are
// still unmatched.
void TfrmImportPlaces::GeocodePage()
{
    // Reset first, so a run that throws reports zero counts.
    lastCounts_ = {};
    std::string error;
    // A new match window for each run, using the host's place database and personal places.
    auto* match = new TfrmGeocodeMatch(this);
    match->PlaceSearch()->SetPlaceDB(host_.PlaceDB);
    match->PlaceSearch()->SetPersonalPlaces(host_.PersonalPlaces);
    try {
        const std::vector<TGeocodeTarget> targets = GeocodeTargets(markerSet_);
        lastCounts_ = RunWizardGeocoding(targets, *pageGeocode_, *match, pump_);
        if (match->GetUnmatchedCount() > 0)
            match->exec();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    // Deleted whether or not geocoding threw.
    delete match;
    // Called whatever the outcome, when the host gives a handler, since the places may have
    // changed.
    if (host_.MarkModified)
        host_.MarkModified();
    pageGeocode_->SetPageEnabled(false);
    if (!error.empty())
        ShowErrorMessage(error);
}

void TfrmImportPlaces::FinishClicked()
{
    // A title the set already has is kept; only an empty one is filled from the imported file's
    // name.
    if (markerSet_.Title().empty())
        markerSet_.SetTitle(TitleForImportedFile(FileNameOfImport()));
}

bool ExecuteImportPlaces(TOVPlaceMarkers& markerSet, const TPlaceImportHost& host, QWidget* parent)
{
    // The wizard lives only for this call. The result is true only when it was finished, not
    // cancelled.
    TfrmImportPlaces wizard(markerSet, host, parent);
    return wizard.exec() == QDialog::Accepted;
}

}  // namespace orvane::atlas
