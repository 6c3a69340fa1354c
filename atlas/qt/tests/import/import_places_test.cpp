/*
 * Drives the place-import wizard with simulated mouse clicks through its pages (file format, file
 * name, field matching, ready, finish), then checks the markers added to a place marker set and
 * the texts the wizard shows. The ImportPlaces fixture gives each test a scratch folder holding a
 * copy of the places fixture, fixed number and date formats, and a host wired to a synthetic
 * gazetteer and a personal places list, with a counter of modification calls. Each test adds a
 * fresh marker set to list_, builds the wizard on that set and host_, and shows it before
 * clicking. The parameterised suites also run the orvtool program as a separate process on the
 * same files and expect it to agree with the wizard on rows, warnings and coordinates.
 */
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/import/place_rows.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/tests/import/place_row_cases.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/import/import_places.h"
#include "atlas/qt/tests/window_test_support.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

#include "fixtures/atlas/xls_sheet_writer.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using enum TvkWizardButtonKind;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// The fixture: a London row with coordinates; Chicago with coordinates that do not read, so it
// is found by name, and "no" in lower case, which does not hide; a short row; a row hidden by "No".
const char* const kPlacesFixture = ORVANE_SOURCE_DIR "/atlas/core/tests/data/places.csv";

// Binary mode keeps line ends exactly as given, so shapes such as "\r\r\n" reach the importers
// unchanged; trunc replaces any earlier content.
void WriteFile(const std::string& fileName, const std::string& text)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
}

class ImportPlaces : public ::testing::Test {
protected:
    ImportPlaces()
    {
        // The personal places list is pointed at a file inside the test's scratch folder.
        personal_.LoadFromFile(scratch_.path() / "PersonalPlaces.xml");
        placesFile_ = scratch_.file("places.csv");
        // std::filesystem::copy_file fails if the target already exists, so any test that writes
        // its own places.csv must remove this copy first.
        std::filesystem::copy_file(kPlacesFixture, placesFile_);
        // host_ keeps pointers to fixture members, so it is only valid for as long as the fixture
        // object exists.
        host_.PlaceDB = &gazetteer_;
        host_.PersonalPlaces = &personal_;
        // Each call the wizard makes to MarkModified is counted; the whole-way test expects at
        // least one.
        host_.MarkModified = [this] { ++modified_; };
    }

    static void Show(QWidget& window)
    {
        window.show();
        // Clicks only land once the window is exposed. An ASSERT inside a helper returns from the
        // helper only, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    static void ClickItem(QListWidget& list, const QString& text)
    {
        // The item must match exactly and occur once; it is clicked at the centre of its
        // rectangle, in viewport coordinates, because the click is sent to the viewport.
        const QList<QListWidgetItem*> items = list.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.first()).center());
    }
    // The wizard's own button is clicked, not a page method called, so a disabled Next has no
    // effect, just as for a user.
    static void Next(TfrmImportPlaces& wizard) { QTest::mouseClick(wizard.Wizard()->Button(bkNext), Qt::LeftButton); }
    static void Back(TfrmImportPlaces& wizard) { QTest::mouseClick(wizard.Wizard()->Button(bkBack), Qt::LeftButton); }

    // From the welcome page to the fields of `file` in the format named.
    static void ToFields(TfrmImportPlaces& wizard, const QString& format, const std::string& file)
    {
        // Welcome page to format page, then the format is chosen and Next goes to the file name
        // page. Callers wrap this in ASSERT_NO_FATAL_FAILURE so that a failed assertion here also
        // stops the test.
        Next(wizard);
        ClickItem(*wizard.FileTypeList(), format);
        Next(wizard);
        ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFileName());
        wizard.FileNameEdit()->setText(QString::fromStdString(file));
        // Reading the file happens on this Next; the caller checks which page it ends on.
        Next(wizard);
    }

    // Each field row as "field|column", with the column empty when nothing is matched, e.g. "Draw
    // Line|".
    static QStringList MatchRows(const TfrmImportPlaces& wizard)
    {
        QStringList rows;
        const QTreeWidget& list = *wizard.FieldsMatchList();
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            rows << list.topLevelItem(row)->text(0) + QLatin1Char('|') + list.topLevelItem(row)->text(1);
        return rows;
    }
    // The columns of the file that no field uses yet, in list order.
    static QStringList ImportRows(const TfrmImportPlaces& wizard)
    {
        QStringList rows;
        for (int row = 0; row < wizard.FieldsImportList()->count(); ++row)
            rows << wizard.FieldsImportList()->item(row)->text();
        return rows;
    }
    // The row of a field in the list of fields, in viewport coordinates.
    static QPoint FieldRow(const TfrmImportPlaces& wizard, int row)
    {
        QTreeWidget& list = *wizard.FieldsMatchList();
        // A row scrolled out of view would have a rectangle outside the viewport, so the row is
        // scrolled into view first.
        list.scrollToItem(list.topLevelItem(row));
        return list.visualItemRect(list.topLevelItem(row)).center();
    }
    static std::unique_ptr<QMimeData> Dragged(QAbstractItemView& from, const QModelIndex& index)
    {
        // The caller owns the QMimeData the model creates; the result is null when the model gives
        // no data, as for an unmatched field row.
        return std::unique_ptr<QMimeData>(from.model()->mimeData({index}));
    }

    // Declared first, so the scratch folder exists before the members and the constructor body use
    // it, and is removed after them.
    ScratchFolder scratch_;
    // Message boxes are scripted: requests are recorded and answers are queued with Answer before
    // the click that asks.
    ScopedScriptedMessages messages_;
    // A '.' decimal point and day-month date order for the test's lifetime, so the readings do not
    // depend on the machine's locale.
    const ScopedLocaleFormats formats_{LocaleFormats{'.', genealogy::DateOrder::DayMonth}};
    const places::TPlaceDB gazetteer_{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal_;
    TOVMapItemList list_{nullptr, nullptr};
    std::string placesFile_;
    // The wizard's access to the gazetteer, personal places and modification callback, filled in
    // by the constructor.
    TPlaceImportHost host_;
    int modified_ = 0;
};

TEST_F(ImportPlaces, TheWholeWayFromTheFileToAGeocodedSet)
{
    auto& set = list_.AddItem<TOVPlaceMarkers>();
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    TvkWizard& control = *wizard.Wizard();
    EXPECT_EQ(wizard.windowTitle(), "Import Places");
    // Before a format is chosen, the file search looks for both text masks.
    EXPECT_EQ(wizard.FileSearch().Title, "Search for Text Data Files");
    EXPECT_EQ(wizard.FileSearch().SearchMasks, "*.txt|*.csv");
    SaveGrab(wizard, "import_places_1_welcome");

    // The formats; Next only once one is chosen; each sets up the dialogs.
    Next(wizard);
    ASSERT_EQ(control.ActivePage(), wizard.PageFileType());
    // Next stays disabled on the format page until a format is chosen.
    EXPECT_FALSE(control.Button(bkNext)->isEnabled());
    QStringList formats;
    for (int row = 0; row < wizard.FileTypeList()->count(); ++row)
        formats << wizard.FileTypeList()->item(row)->text();
    EXPECT_EQ(formats, (QStringList{"Comma-Separated Text File", "Microsoft Excel Spreadsheet File", "Tab-Delimited Text File"}));
    // Choosing each format in turn sets the open dialog's title, filter and default suffix and the
    // file search's title and masks.
    ClickItem(*wizard.FileTypeList(), "Microsoft Excel Spreadsheet File");
    EXPECT_EQ(wizard.OpenDialogTitle(), "Import Microsoft Excel File");
    EXPECT_EQ(wizard.OpenDialogFilter(), "Microsoft Excel Files (*.xls)");
    EXPECT_EQ(wizard.FileSearch().Title, "Search for Microsoft Excel Files");
    ClickItem(*wizard.FileTypeList(), "Tab-Delimited Text File");
    EXPECT_EQ(wizard.OpenDialogDefaultSuffix(), "txt");
    EXPECT_EQ(wizard.FileSearch().Title, "Search for Text Files");
    ClickItem(*wizard.FileTypeList(), "Comma-Separated Text File");
    EXPECT_TRUE(control.Button(bkNext)->isEnabled());
    EXPECT_EQ(wizard.OpenDialogTitle(), "Import Comma-Separated Text File");
    EXPECT_EQ(wizard.FileSearch().SearchMasks, "*.csv");
    SaveGrab(wizard, "import_places_2_file_format");

    // The file name: Next only for an existing file.
    Next(wizard);
    ASSERT_EQ(control.ActivePage(), wizard.PageFileName());
    EXPECT_FALSE(control.Button(bkNext)->isEnabled());
    // Typing the name of a file that does not exist leaves Next disabled; setting an existing one
    // enables it.
    QTest::keyClicks(wizard.FileNameEdit(), QString::fromStdString(scratch_.file("missing.csv")));
    EXPECT_FALSE(control.Button(bkNext)->isEnabled());
    wizard.FileNameEdit()->setText(QString::fromStdString(placesFile_));
    EXPECT_TRUE(control.Button(bkNext)->isEnabled());
    SaveGrab(wizard, "import_places_3_file_name");

    // The fields, matched in advance.
    Next(wizard);
    ASSERT_EQ(control.ActivePage(), wizard.PageFields());
    // The fields come matched by header: Name to Label, Year to Date, Location to Place, the rest
    // by their own names. Draw Line has no column, and Notes is left over.
    EXPECT_EQ(MatchRows(wizard), (QStringList{"Label|Name", "Date|Year", "Place|Location", "Latitude|Latitude",
                                              "Longitude|Longitude", "Visible|Visible", "Draw Line|"}));
    EXPECT_EQ(ImportRows(wizard), QStringList{"Notes"});
    EXPECT_EQ(wizard.FieldsMatchList()->headerItem()->text(0), "Field");
    EXPECT_EQ(wizard.FieldsMatchList()->headerItem()->text(1), "Import From");
    SaveGrab(wizard, "import_places_4_match_fields");

    // Drags go only between the two lists, and only onto a field's row.
    TPlaceFieldMatchList& fields = *wizard.FieldsMatchList();
    TPlaceImportFieldList& columns = *wizard.FieldsImportList();
    const auto notes = Dragged(columns, columns.model()->index(0, 0));
    ASSERT_NE(notes, nullptr);
    // A negative y lies above the viewport, in the header, where no field row is.
    const QPoint onHeader(10, -3);
    EXPECT_FALSE(fields.Drop(*notes, &columns, onHeader));
    const int lastRowBottom = fields.visualItemRect(fields.topLevelItem(6)).bottom();
    ASSERT_LT(lastRowBottom + 3, fields.viewport()->height()) << "the seven rows fit the list";
    // Three pixels below the last row is empty list area and not a row, so the drop is refused.
    EXPECT_FALSE(fields.Drop(*notes, &columns, {10, lastRowBottom + 3}));
    // A drop is refused when it comes from the list itself (191) or from outside the wizard (192);
    // only a drop from the column list onto a row is accepted.
    EXPECT_FALSE(fields.Drop(*notes, &fields, FieldRow(wizard, 6)));
    EXPECT_FALSE(fields.Drop(*notes, nullptr, FieldRow(wizard, 6)));
    // Notes matched to Draw Line leaves no unmatched column.
    EXPECT_TRUE(fields.Drop(*notes, &columns, FieldRow(wizard, 6)));
    EXPECT_EQ(MatchRows(wizard).at(6), "Draw Line|Notes");
    EXPECT_TRUE(ImportRows(wizard).isEmpty());
    // The Visible row dragged back: its column returns to the imported fields.
    const auto visible = Dragged(fields, fields.model()->index(5, 0));
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(columns.Drop(*visible, &columns, {5, 5}));
    EXPECT_TRUE(columns.Drop(*visible, &fields, {5, 5}));
    EXPECT_EQ(MatchRows(wizard).at(5), "Visible|");
    EXPECT_EQ(ImportRows(wizard), QStringList{"Visible"});
    // Dropped before the first column: it goes in front.
    const auto place = Dragged(fields, fields.model()->index(2, 0));
    EXPECT_TRUE(columns.Drop(*place, &fields, columns.visualItemRect(columns.item(0)).center()));
    EXPECT_EQ(ImportRows(wizard), (QStringList{"Location", "Visible"}));
    // An unmatched field row carries nothing to drag.
    EXPECT_EQ(Dragged(fields, fields.model()->index(5, 0)), nullptr);
    // The buttons: Location back to Place, Draw Line's column back to the end.
    fields.setCurrentItem(fields.topLevelItem(2));
    columns.setCurrentRow(0);
    QTest::mouseClick(wizard.AddFieldButton(), Qt::LeftButton);
    EXPECT_EQ(MatchRows(wizard).at(2), "Place|Location");
    fields.setCurrentItem(fields.topLevelItem(6));
    // Remove unmatches the current field, Draw Line, and its column Notes is appended at the end
    // of the columns.
    QTest::mouseClick(wizard.RemoveFieldButton(), Qt::LeftButton);
    EXPECT_EQ(ImportRows(wizard), (QStringList{"Visible", "Notes"}));
    fields.setCurrentItem(fields.topLevelItem(5));
    columns.setCurrentRow(0);
    // Visible goes back onto its own column, so Notes is again the only unmatched column; the
    // resulting matching is kept to compare after Back.
    QTest::mouseClick(wizard.AddFieldButton(), Qt::LeftButton);
    const QStringList matched = MatchRows(wizard);

    // Back with the same file keeps the matching.
    Back(wizard);
    ASSERT_EQ(control.ActivePage(), wizard.PageFileName());
    // The file name is unchanged, so returning to the fields page must not redo the matching.
    Next(wizard);
    EXPECT_EQ(MatchRows(wizard), matched);

    // Ready, then the import and geocoding run by themselves.
    Next(wizard);
    ASSERT_EQ(control.ActivePage(), wizard.PageReady());
    // On the ready page Next becomes the Import button; the ampersand marks its keyboard shortcut.
    EXPECT_EQ(control.Button(bkNext)->text(), "&Import");
    SaveGrab(wizard, "import_places_5_ready");
    Next(wizard);
    // The import and geocoding finish without further clicks; qWaitFor keeps the event loop
    // running for up to ten seconds until the finish page shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.ActivePage() == wizard.PageFinish(); }, 10000));
    SaveGrab(wizard, "import_places_6_finish");
    EXPECT_TRUE(control.Button(bkBack)->isVisible());
    // After the import, Back is shown but disabled, so the import cannot be stepped back through.
    EXPECT_FALSE(control.Button(bkBack)->isEnabled());
    EXPECT_TRUE(control.Button(bkFinish)->isVisible());
    // No message box was asked for during the whole run.
    EXPECT_TRUE(messages_->Requests().empty());
    // The short row has neither coordinates nor a place to find them by; Chicago's coordinates
    // do not read, which the page names, and it is found by name.
    EXPECT_TRUE(wizard.SummaryLabel()->isVisible());
    EXPECT_EQ(wizard.SummaryLabel()->text(), "1 place was left without coordinates.\n"
                                             "Line 3: the latitude \"north\" and the longitude \"west\" cannot be "
                                             "read; the row gives the place no coordinates.");

    // One marker per data row of the fixture, in file order: London, Chicago, the short row, and
    // the row hidden by "No".
    ASSERT_EQ(set.PlaceCount(), 4);
    const TPlaceMarker& london = set.Places(0);
    EXPECT_EQ(london.Label, "London");
    EXPECT_EQ(london.Name, "London, England");
    EXPECT_EQ(london.Latitude, 515000000) << "coordinates of the file are kept";
    EXPECT_EQ(london.Longitude, -1200000);
    EXPECT_TRUE(london.Visible);
    EXPECT_FALSE(set.Places(3).Visible);
    const TPlaceMarker& chicago = set.Places(1);
    EXPECT_TRUE(chicago.Visible) << "\"no\" does not hide";
    EXPECT_NEAR(chicago.GetLatitude(), 41.85, 1e-6) << "found by name";
    // Chicago's date comes from the Year column matched to Date.
    EXPECT_EQ(chicago.Date.Date1.Year, 1900);
    const TPlaceMarker& shortRow = set.Places(2);
    EXPECT_EQ(shortRow.Label, "Short");
    // The cells the short row lacks leave Name empty and Visible and Draw Line true.
    EXPECT_EQ(shortRow.Name, "");
    EXPECT_TRUE(shortRow.Visible);
    EXPECT_TRUE(shortRow.DrawLine);
    // Only Chicago was geocoded from the gazetteer; London kept its own coordinates.
    EXPECT_EQ(wizard.LastGeocodeCounts().Gazetteer, 1u);
    EXPECT_GE(modified_, 1);

    // Finish titles the untitled set after the file.
    QTest::mouseClick(control.Button(bkFinish), Qt::LeftButton);
    // Finish gives the untitled set the base name of the file, "places" from places.csv; compare
    // the last test, where a titled set keeps its title.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(set.Title(), "places");
}

// The last page says what the import passed over: blank rows, places left without coordinates,
// and the sheet read when charts come before it.
TEST_F(ImportPlaces, TheLastPageSaysWhatWasSkippedAndWhichSheetWasRead)
{
    const std::string file = scratch_.file("sheets.xls");
    // Cells are (row, column, value). Rows 2 and 4 are missing, which gives two skipped blank
    // rows. The Nowhere row has a label but no coordinates, so it is the one place left without
    // them.
    const std::vector<fixtures::TXlsCell> cells = {
        {0, 0, std::string("Label")},  {0, 1, std::string("Latitude")}, {0, 2, std::string("Longitude")},
        {1, 0, std::string("Home")},   {1, 1, 51.5},                    {1, 2, -0.1},
        {3, 0, std::string("Nowhere")}, {5, 0, std::string("Work")},   {5, 1, 52.0}, {5, 2, 1.0}};
    // A chart sheet named Chart1 comes before the worksheet, so the summary must say which sheet
    // was read and why the ones before it were passed over.
    const std::vector<std::byte> bytes = fixtures::BuildXlsSheetFile(
        cells, {{"Chart1", fixtures::TXlsLeadingSheet::Kind::Chart, {{0, 0, std::string("Other")}}}});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    auto& set = list_.AddItem<TOVPlaceMarkers>();
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    ASSERT_NO_FATAL_FAILURE(ToFields(wizard, "Microsoft Excel Spreadsheet File", file));
    ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFields());
    // From the fields page: the first Next goes to the ready page, the second starts the import.
    Next(wizard);
    Next(wizard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000));
    // Home, Nowhere and Work; the blank rows make no markers.
    ASSERT_EQ(set.PlaceCount(), 3);
    EXPECT_EQ(set.Places(1).Label, "Nowhere");
    EXPECT_TRUE(wizard.SummaryLabel()->isVisible());
    EXPECT_EQ(wizard.SummaryLabel()->text(),
              "2 rows were skipped because they held nothing for the matched fields.\n"
              "1 place was left without coordinates.\n"
              "The worksheet \"Sheet1\" was read: the sheets before it are no worksheets: \"Chart1\" (chart).");
    // The lines have room on the page once it is laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.SummaryLabel()->height() >= 3 * wizard.fontMetrics().height(); }))
        << wizard.SummaryLabel()->height();
    SaveGrab(wizard, "import_places_7_finish_with_summary");
}

// The tables of place_row_cases.h through orvtool import-rows and through the wizard: the same
// rows and the same warnings and notes, the notes on the fields page and again on the last page,
// which says that nothing was read when nothing was.
class PlaceRowCasesImported : public ImportPlaces, public ::testing::WithParamInterface<place_row_cases::TPlaceRowCase> {
protected:
    // Each row as import-rows prints it: fields joined by tabs, line breaks as "\n".
    static std::string PrintedRows(const std::vector<std::vector<std::string>>& rows)
    {
        std::string printed;
        for (const std::vector<std::string>& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::string field = row[i];
                // The "\n" put in is two characters long, so the search resumes at at + 2, past
                // it; "a\nb" becomes the five characters a, backslash, n, then b.
                for (std::size_t at = field.find('\n'); at != std::string::npos; at = field.find('\n', at + 2))
                    field.replace(at, 1, "\\n");
                // Fields are joined by tabs with nothing before the first one; each row ends in a
                // line feed.
                printed += (i > 0 ? "\t" : "") + field;
            }
            printed += "\n";
        }
        return printed;
    }
};

TEST_P(PlaceRowCasesImported, SayTheSameThroughOrvtoolAndTheWizard)
{
    const place_row_cases::TPlaceRowCase& tableCase = GetParam();
    const std::string file = scratch_.file("places.csv");
    // The fixture constructor has already copied the places fixture to this path; it is removed
    // and replaced by the case's bytes.
    std::filesystem::remove(file);
    WriteFile(file, tableCase.bytes);
    std::vector<std::string> said;
    // Warnings first, then notes: the order in which orvtool prints them on standard error, each
    // line prefixed "warning: ".
    for (const std::string& text : tableCase.warnings)
        said.push_back(text);
    for (const std::string& text : tableCase.notes)
        said.push_back(text);

    QProcess tool;
    // ORVANE_ORVTOOL is the path of the built tool; it is given a minute to finish.
    tool.start(QStringLiteral(ORVANE_ORVTOOL), {QStringLiteral("import-rows"), QString::fromStdString(file)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    // Standard output is the rows as PrintedRows writes them, followed by the line naming the
    // encoding.
    EXPECT_EQ(tool.readAllStandardOutput().toStdString(), PrintedRows(tableCase.rows) + "encoding UTF-8\n");
    std::string warnings;
    for (const std::string& text : said)
        warnings += "warning: " + text + "\n";
    EXPECT_EQ(tool.readAllStandardError().toStdString(), warnings);

    auto& set = list_.AddItem<TOVPlaceMarkers>();
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    ASSERT_NO_FATAL_FAILURE(ToFields(wizard, "Comma-Separated Text File", file));
    ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFields());
    // The first row of the case is the header the wizard offers for matching.
    EXPECT_EQ(wizard.Headers(), tableCase.rows.front());
    const QString fieldsNote = wizard.FieldsNoteLabel()->text();
    for (const std::string& note : tableCase.notes)
        EXPECT_TRUE(fieldsNote.contains(QString::fromStdString(note))) << fieldsNote.toStdString();
    EXPECT_EQ(wizard.FieldsNoteLabel()->isVisible(), !fieldsNote.isEmpty());
    // The note label is empty exactly when the case has no notes and the reader gave no warnings;
    // it is shown only when it holds text.
    EXPECT_EQ(fieldsNote.isEmpty(), tableCase.notes.empty() && wizard.Reader()->Warnings().empty());
    if (!fieldsNote.isEmpty()) {
        // The grab waits until the label has at least one line of height after layout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.FieldsNoteLabel()->height() >= wizard.fontMetrics().height(); }));
        SaveGrab(wizard, QStringLiteral("import_places_case_%1_fields").arg(QString::fromLatin1(tableCase.name)));
    }
    Next(wizard);
    Next(wizard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000));

    // One marker for each row after the header that holds a label or coordinates, labelled by it.
    std::vector<std::string> labels;
    // Row 0 is the header. When a case has notes, no marker is expected at all. Otherwise each row
    // with a field holding anything but blanks and tabs gives one marker, labelled by its first
    // field trimmed.
    for (std::size_t row = 1; row < tableCase.rows.size(); ++row) {
        const std::vector<std::string>& fields = tableCase.rows[row];
        if (tableCase.notes.empty() && std::ranges::any_of(fields, [](const std::string& field) {
                return field.find_first_not_of(" \t") != std::string::npos;
            }))
            labels.push_back(QString::fromStdString(fields.front()).trimmed().toStdString());
    }
    std::vector<std::string> markers;
    for (int index = 0; index < set.PlaceCount(); ++index)
        markers.push_back(set.Places(index).Label);
    EXPECT_EQ(markers, labels);
    EXPECT_EQ(wizard.Reader()->Warnings(), tableCase.warnings);
    // Both the finish page's instructions and the summary label count as what the last page says.
    const QString lastPage = wizard.PageFinish()->Instructions().join('\n') + '\n' + wizard.SummaryLabel()->text();
    for (const std::string& text : said)
        EXPECT_TRUE(lastPage.contains(QString::fromStdString(text))) << lastPage.toStdString();
    // "That's it!" appears only when markers were imported; otherwise the page opens by saying
    // that nothing was read from the file.
    EXPECT_EQ(lastPage.contains("That's it!"), !markers.empty()) << lastPage.toStdString();
    if (markers.empty()) {
        EXPECT_TRUE(lastPage.startsWith("No places were read from places.csv")) << lastPage.toStdString();
    }
    SaveGrab(wizard, QStringLiteral("import_places_case_%1").arg(QString::fromLatin1(tableCase.name)));
}

// One test instance for each case that PlaceRowCases() returns.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceRowCasesImported, ::testing::ValuesIn(place_row_cases::PlaceRowCases()),
                         case_names::ByName());

// A coordinate row of the files below: where its place must be put, or nothing when its
// coordinates cannot be read and a warning must name its line.
struct CoordinateRow {
    const char* label;
    const char* latitude;
    const char* longitude;
    // Latitude and longitude in signed decimal degrees, south and west negative, or nullopt when
    // the row must end up without coordinates and be named in a warning.
    std::optional<std::pair<double, double>> at;
};

const CoordinateRow kCoordinateRows[] = {
    {"Decimal", "51.5", "-0.12", std::pair{51.5, -0.12}},
    {"DegreesMinutes", "51\u00B030'N", "0\u00B07'W", std::pair{51.5, -7.0 / 60}},
    {"DegreesMinutesSeconds", "48\u00B012'30\"N", "16\u00B022'21\"E", std::pair{48 + 12.5 / 60, 16 + 22.35 / 60}},
    {"Primes", "33\u00B052\u2032S", "151\u00B012\u2032E", std::pair{-(33 + 52.0 / 60), 151.2}},
    {"DoublePrimes", "48\u00B012\u203230\u2033N", "16\u00B022\u203221\u2033E", std::pair{48 + 12.5 / 60, 16 + 22.35 / 60}},
    {"OrdinalSign", "33\u00BA52'S", "151\u00BA12'E", std::pair{-(33 + 52.0 / 60), 151.2}},
    {"LetterFirst", "N 51 30", "W0\u00B07'", std::pair{51.5, -7.0 / 60}},
    {"Blanks", "51 \u00B0 30 ' N", "0 \u00B0 7 ' W", std::pair{51.5, -7.0 / 60}},
    {"NoBreakSpaces", "51\u00B0\u00A030\u2032\u00A0N", "0\u00B0\u202F7\u2032\u00A0W", std::pair{51.5, -7.0 / 60}},
    {"SmallExponents", "5E-5", "-1.5E-5", std::pair{0.00005, -0.000015}},
    {"LargeExponent", "1.23456789012346E17", "0.5", std::nullopt},
    {"Words", "north", "west", std::nullopt},
    {"OffTheGlobe", "91", "0", std::nullopt},
    {"LatitudeAlone", "52.1", "", std::nullopt},
};

// A place file as people bring them: its names and cells written one way, its lines ended
// another.
struct PlaceFileShape {
    const char* name;
    const char* file;
    // Written between cells, blank included: ", " puts a blank after each comma.
    std::string separator;
    // The line end after each line, by its number from 0 (the header's).
    std::function<std::string(std::size_t line, std::size_t lines)> lineEnd;
    // When true, the header names are written quoted with blanks inside the quotes.
    bool quotedHeader = false;
};

// Google Test prints the parameter by this name in test output instead of dumping the struct.
void PrintTo(const PlaceFileShape& shape, std::ostream* os) { *os << shape.name; }

std::string WrittenInShape(const PlaceFileShape& shape)
{
    std::vector<std::vector<std::string>> lines{{"Label", "Latitude", "Longitude"}};
    if (shape.quotedHeader)
        lines.front() = {"\" Label \"", "\" Latitude \"", "\" Longitude \""};
    for (const CoordinateRow& row : kCoordinateRows)
        lines.push_back({row.label, row.latitude, row.longitude});
    std::string text;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t cell = 0; cell < lines[line].size(); ++cell)
            text += (cell > 0 ? shape.separator : "") + lines[line][cell];
        text += shape.lineEnd(line, lines.size());
    }
    return text;
}

class PlaceFileShapesImported : public ImportPlaces, public ::testing::WithParamInterface<PlaceFileShape> {
protected:
    // Each place at its coordinates within 0.0001 degrees, or without coordinates and named,
    // with its line, among the warnings.
    static void ExpectPlacedOrWarned(const TOVPlaceMarkers& set, const std::string& warnings)
    {
        // Every row of the table must give a marker, even those with coordinates that cannot be
        // read.
        ASSERT_EQ(set.PlaceCount(), static_cast<int>(std::size(kCoordinateRows)));
        for (std::size_t row = 0; row < std::size(kCoordinateRows); ++row) {
            const CoordinateRow& expected = kCoordinateRows[row];
            const TPlaceMarker& marker = set.Places(static_cast<int>(row));
            EXPECT_EQ(marker.Label, expected.label);
            // A row is named in the warnings when the text holds "Line N: " with N = row + 2; it
            // must be named exactly when no coordinates are expected.
            const bool named = warnings.find("Line " + std::to_string(row + 2) + ": ") != std::string::npos;
            EXPECT_EQ(named, !expected.at) << expected.label << "\n" << warnings;
            if (expected.at) {
                EXPECT_NEAR(marker.GetLatitude(), expected.at->first, 0.0001) << expected.label;
                EXPECT_NEAR(marker.GetLongitude(), expected.at->second, 0.0001) << expected.label;
            } else {
                // A row that cannot be read must not be placed at all, not even at a default
                // position.
                EXPECT_FALSE(marker.IsGeocoded()) << expected.label;
            }
        }
    }
};

// orvtool import-places and the wizard put each place of a file at its coordinates, whatever
// shape the file has, or leave it without coordinates and name it in a warning.
TEST_P(PlaceFileShapesImported, PutEachPlaceAtItsCoordinatesOrWarn)
{
    const PlaceFileShape& shape = GetParam();
    const std::string file = scratch_.file(shape.file);
    WriteFile(file, WrittenInShape(shape));
    const std::string placeDB = scratch_.file("PlaceDB.dat");
    // The same synthetic gazetteer bytes are written to a file, because the tool reads its
    // gazetteer from the path given with --placedb.
    const std::vector<std::byte> gazetteer = places::testing::syntheticGazetteer();
    std::ofstream(placeDB, std::ios::binary)
        .write(reinterpret_cast<const char*>(gazetteer.data()), static_cast<std::streamsize>(gazetteer.size()));
    const std::string atlas = scratch_.file("imported.orvl");

    QProcess tool;
    tool.start(QStringLiteral(ORVANE_ORVTOOL),
               {QStringLiteral("import-places"), QString::fromStdString(file), QStringLiteral("--placedb"),
                QString::fromStdString(placeDB), QStringLiteral("--out"), QString::fromStdString(atlas)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    // Google Test evaluates the streamed message only on failure, so on success the next line
    // still reads all of standard error.
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const std::string toolWarnings = tool.readAllStandardError().toStdString();
    // The tool prints its field matching on standard output; a matched Longitude field shows as
    // "match Longitude|".
    EXPECT_NE(tool.readAllStandardOutput().toStdString().find("match Longitude|"), std::string::npos);
    TGlobeAtlasView view;
    TData data(view);
    // The atlas the tool wrote is loaded back and must hold exactly one map item, the imported
    // marker set.
    ASSERT_TRUE(data.LoadFromFile(atlas).Ok);
    ASSERT_EQ(data.MapItems().Count(), 1);
    // dynamic_cast on a reference throws std::bad_cast if that item is not a place marker set.
    ExpectPlacedOrWarned(dynamic_cast<const TOVPlaceMarkers&>(data.MapItems().Items(0)), toolWarnings);

    auto& set = list_.AddItem<TOVPlaceMarkers>();
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    // A separator starting with a tab selects the tab-delimited format; every other shape is read
    // as comma-separated.
    const bool tabs = shape.separator.front() == '\t';
    ASSERT_NO_FATAL_FAILURE(ToFields(wizard, tabs ? "Tab-Delimited Text File" : "Comma-Separated Text File", file));
    ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFields());
    Next(wizard);
    Next(wizard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000));
    const std::string summary = wizard.SummaryLabel()->text().toStdString();
    ExpectPlacedOrWarned(set, summary);
    // The wizard's summary must count the four rows whose coordinates cannot be read.
    EXPECT_NE(summary.find("4 places were left without coordinates."), std::string::npos) << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlaceFileShapesImported,
    ::testing::Values(
        PlaceFileShape{"LineFeeds", "places.csv", ",", [](std::size_t, std::size_t) { return "\n"; }},
        // Python's csv writer on Windows: CR LF line ends converted once more.
        PlaceFileShape{"CrCrLf", "places.csv", ",", [](std::size_t, std::size_t) { return "\r\r\n"; }},
        PlaceFileShape{"BlankAfterEachComma", "places.csv", ", ", [](std::size_t, std::size_t) { return "\r\n"; }},
        PlaceFileShape{"QuotedNamesWithBlanks", "places.csv", ",", [](std::size_t, std::size_t) { return "\r\n"; }, true},
        PlaceFileShape{"QuotedNamesAfterBlanks", "places.csv", ", ", [](std::size_t, std::size_t) { return "\n"; }, true},
        PlaceFileShape{"CarriageReturnsEndingInALineFeed", "places.csv", ",",
                       [](std::size_t line, std::size_t lines) { return line + 1 == lines ? "\n" : "\r"; }},
        PlaceFileShape{"LoneCarriageReturnsAmongLineFeeds", "places.csv", ",",
                       [](std::size_t line, std::size_t) { return line % 2 == 0 ? "\r" : "\n"; }},
        PlaceFileShape{"TabsCrCrLf", "places.txt", "\t", [](std::size_t, std::size_t) { return "\r\r\n"; }},
        PlaceFileShape{"TabsBlankAfterEachTab", "places.txt", "\t ", [](std::size_t, std::size_t) { return "\r"; }},
        PlaceFileShape{"TabsQuotedNamesAfterBlanks", "places.txt", "\t ", [](std::size_t, std::size_t) { return "\n"; },
                       true}),
    case_names::ByName());

// A spreadsheet whose first worksheet is empty, the places on the second: the fields page and the
// last page say that nothing was read, and where the places may be.
TEST_F(ImportPlaces, AnEmptyFirstWorksheetIsNamedAndNothingIsSaidToBeImported)
{
    // The first worksheet gets no cells; a further worksheet "Places" holds a header and one row.
    const std::string file = scratch_.file("second.xls");
    const std::vector<std::byte> bytes = fixtures::BuildXlsSheetFile(
        {}, {}, {{"Places", fixtures::XlsCellsOfTable({{"Label", "Latitude"}, {"Kent", "51.2"}})}});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto& set = list_.AddItem<TOVPlaceMarkers>();
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    ASSERT_NO_FATAL_FAILURE(ToFields(wizard, "Microsoft Excel Spreadsheet File", file));
    ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFields());
    const QString sheet = QStringLiteral("The first worksheet, \"Sheet1\", is empty; only the first worksheet is read, "
                                         "and the places may be on the worksheet \"Places\".");
    // The note gives the reason nothing was read, then names the empty first sheet and the sheet
    // that may hold the places.
    EXPECT_EQ(wizard.FieldsNoteLabel()->text(), "No places were read from second.xls: it holds no rows.\n" + sheet);
    EXPECT_TRUE(wizard.FieldsNoteLabel()->isVisible());
    // The lines have room below the lists once the page is laid out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.FieldsNoteLabel()->height() >= 3 * wizard.fontMetrics().height(); }))
        << wizard.FieldsNoteLabel()->height();
    SaveGrab(wizard, "import_places_empty_first_sheet_fields");
    Next(wizard);
    Next(wizard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Wizard()->ActivePage() == wizard.PageFinish(); }, 10000));
    EXPECT_EQ(set.PlaceCount(), 0);
    // With nothing imported, the finish page states the reason, a blank line and how to close; the
    // sheet hint moves to the summary label.
    EXPECT_EQ(wizard.PageFinish()->Instructions(),
              (QStringList{"No places were read from second.xls: it holds no rows.", QString(),
                           "To proceed, click \"Finish\"."}));
    EXPECT_EQ(wizard.SummaryLabel()->text(), sheet);
    SaveGrab(wizard, "import_places_empty_first_sheet_finish");
}

TEST_F(ImportPlaces, ANewFileStartsTheMatchingAfreshAndAnUnreadableOneStaysOnTheFileName)
{
    auto& set = list_.AddItem<TOVPlaceMarkers>();
    set.SetTitle("Mine");
    TfrmImportPlaces wizard(set, host_);
    Show(wizard);
    ASSERT_NO_FATAL_FAILURE(ToFields(wizard, "Comma-Separated Text File", placesFile_));
    ASSERT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFields());
    // The Label field is unmatched by hand, so that a fresh matching can be told apart from the
    // kept one.
    wizard.FieldsMatchList()->setCurrentItem(wizard.FieldsMatchList()->topLevelItem(0));
    wizard.RemoveFieldButton()->click();
    EXPECT_EQ(MatchRows(wizard).at(0), "Label|");

    const std::string other = scratch_.file("other.txt");
    // A header separated by tabs, with "Place" twice.
    WriteFile(other, "Title\tPlace\tPlace\n");
    Back(wizard);
    wizard.FileNameEdit()->setText(QString::fromStdString(other));
    Next(wizard);
    // Still comma-separated: the tab-delimited header is one column, "Title\tPlace\tPlace".
    EXPECT_EQ(MatchRows(wizard).at(0), "Label|");
    // Read as comma-separated, the whole header is one column, which matches nothing, so Label
    // stays unmatched.
    EXPECT_EQ(wizard.Headers().size(), 1u);

    // As tab-delimited: Title is the label, the second "Place" the place.
    Back(wizard);
    Back(wizard);
    ClickItem(*wizard.FileTypeList(), "Tab-Delimited Text File");
    Next(wizard);
    // Changing the format keeps the file name already entered.
    EXPECT_EQ(wizard.FileNameEdit()->text().toStdString(), other) << "the name stays";
    Next(wizard);
    EXPECT_EQ(MatchRows(wizard).at(0), "Label|Title");
    // Of the two "Place" columns, the second (column 2) is matched to Place; the first stays among
    // the unmatched columns.
    EXPECT_EQ(wizard.Matching().MatchedColumn(TPlaceField::Place), 2u);
    EXPECT_EQ(ImportRows(wizard), QStringList{"Place"});

    // A text file taken for a spreadsheet: the reason shows and the wizard stays.
    Back(wizard);
    Back(wizard);
    ClickItem(*wizard.FileTypeList(), "Microsoft Excel Spreadsheet File");
    Next(wizard);
    // Reading the text file as a spreadsheet fails: the wizard stays on the file name page, shows
    // one message naming the file, and keeps no reader.
    Next(wizard);
    EXPECT_EQ(wizard.Wizard()->ActivePage(), wizard.PageFileName());
    ASSERT_EQ(messages_->MessageTexts().size(), 1u);
    EXPECT_NE(messages_->MessageTexts()[0].find(other), std::string::npos) << messages_->MessageTexts()[0];
    EXPECT_EQ(wizard.Reader(), nullptr);

    // Cancel (Yes to the question) leaves the set's title as it was.
    messages_->Answer(MessageButton::Yes);
    QTest::mouseClick(wizard.Wizard()->Button(bkCancel), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    // A cancelled import leaves the title the set already had.
    EXPECT_EQ(set.Title(), "Mine");
}

}  // namespace
}  // namespace orvane::atlas
