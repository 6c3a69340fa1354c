#include "atlas/core/import/place_field_matching.h"
#include "atlas/core/import/place_rows.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_text_reader.h"
#include "atlas/core/markers/place_markers.h"

#include "fixtures/atlas/xls_sheet_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <memory>

#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

using Columns = std::vector<std::size_t>;

std::vector<std::string> RowTexts(const TPlaceFieldMatching& matching)
{
    std::vector<std::string> rows;
    for (const TPlaceField field : kPlaceFields)
        rows.push_back(matching.FieldRowText(field));
    return rows;
}

TEST(PlaceFieldMatching, PrematchesKnownNamesAndLeavesTheRestWaiting)
{
    TPlaceFieldMatching matching({"Name", "Year", "Location", "latitude", "LONGITUDE", "Notes"});
    matching.Prematch();
    EXPECT_EQ(RowTexts(matching), (std::vector<std::string>{"Label|Name", "Date|Year", "Place|Location",
                                                            "Latitude|latitude", "Longitude|LONGITUDE", "Visible| ",
                                                            "Draw Line| "}));
    EXPECT_EQ(matching.UnmatchedColumns(), Columns{5});
}

// Names match as values are read, trimmed of blanks and line-end characters: a blank after each
// comma, a carriage return left on the last name by a file written with CR CR LF line ends. The
// names stay as the file has them.
TEST(PlaceFieldMatching, NamesMatchTrimmedOfBlanksAndLineEnds)
{
    TPlaceFieldMatching matching({" Label", "  Year ", "\tPlace Name", " Latitude\r", "Longitude\r\r", " Visible\n"});
    matching.Prematch();
    EXPECT_EQ(RowTexts(matching), (std::vector<std::string>{"Label| Label", "Date|  Year ", "Place|\tPlace Name",
                                                            "Latitude| Latitude\r", "Longitude|Longitude\r\r",
                                                            "Visible| Visible\n", "Draw Line| "}));
    EXPECT_TRUE(matching.UnmatchedColumns().empty());
}

TEST(PlaceFieldMatching, SameNameComesBeforeOtherNamesAndTheLastDuplicateWins)
{
    // "TITLE" would match Label, but a column named "Label" is matched first; of two "Place"
    // columns the last is taken; "DrawLine" is matched when there is no "Line".
    TPlaceFieldMatching matching({"TITLE", "Place", "Label", "place", "DrawLine", "Place Name"});
    matching.Prematch();
    EXPECT_EQ(matching.MatchedColumn(TPlaceField::Label), 2u);
    EXPECT_EQ(matching.MatchedColumn(TPlaceField::Place), 3u);
    EXPECT_EQ(matching.MatchedColumn(TPlaceField::DrawLine), 4u);
    EXPECT_EQ(matching.UnmatchedColumns(), (Columns{0, 1, 5}));
}

TEST(PlaceFieldMatching, MatchingAndUnmatchingMoveColumnsBetweenTheLists)
{
    TPlaceFieldMatching matching({"A", "B", "C", "D"});
    matching.Match(TPlaceField::Label, 1);
    EXPECT_EQ(matching.UnmatchedColumns(), (Columns{0, 2, 3}));
    // Another column for the same field: the first goes back to the end.
    matching.Match(TPlaceField::Label, 0);
    EXPECT_EQ(matching.UnmatchedColumns(), (Columns{2, 3, 1}));
    // A column that is not waiting is not matched twice.
    matching.Match(TPlaceField::Place, 0);
    EXPECT_FALSE(matching.MatchedColumn(TPlaceField::Place));
    // Dropped at a position, or beyond the end.
    matching.Unmatch(TPlaceField::Label, 1);
    EXPECT_EQ(matching.UnmatchedColumns(), (Columns{2, 0, 3, 1}));
    matching.Match(TPlaceField::Date, 3);
    matching.Unmatch(TPlaceField::Date, 99);
    EXPECT_EQ(matching.UnmatchedColumns(), (Columns{2, 0, 1, 3}));
    matching.Unmatch(TPlaceField::Visible);
    EXPECT_EQ(matching.UnmatchedColumns().size(), 4u);
}

class PlaceRows : public testing_support::MarkerFixture, public ::testing::Test {
protected:
    // The rows after the header imported into `set`, the columns matched in advance.
    static TPlaceRowsImport ImportAfterTheHeader(TTextDataReader& reader, TOVPlaceMarkers& set, char separator = '.')
    {
        std::vector<std::string> headers;
        EXPECT_TRUE(reader.ReadLine(headers));
        TPlaceFieldMatching matching(headers);
        matching.Prematch();
        return ImportPlaceRows(reader, matching, set, LocaleFormats{separator, genealogy::DateOrder::DayMonth});
    }

    testing_support::ScopedPreferences preferences;
};

TEST_F(PlaceRows, BecomeMarkersAsTheFieldTableSays)
{
    TCommaTextReader reader("/data/places.csv",
                            "Name,Year,Location,Latitude,Longitude,Visible,Line\n"
                            " Home ,abt 1850,  Leeds ,51.5,-0.12,no,No\n"
                            "Short,1900\n"
                            "\n"
                            "Bad,sometime in 18x,York,north,200,No,yes\n");
    auto& set = List().AddItem<TOVPlaceMarkers>();
    const TPlaceRowsImport imported = ImportAfterTheHeader(reader, set);
    EXPECT_EQ(imported.Added, 3u);
    ASSERT_EQ(set.PlaceCount(), 3);
    EXPECT_EQ(imported.Warnings, std::vector<std::string>{"Line 5: the latitude \"north\" and the longitude \"200\" "
                                                          "cannot be read; the row gives the place no coordinates."});

    const TPlaceMarker& home = set.Places(0);
    EXPECT_EQ(home.Label, "Home");
    EXPECT_EQ(home.Name, "Leeds");
    EXPECT_EQ(home.Date.Date1.Year, 1850);
    EXPECT_EQ(home.Latitude, 515000000);
    EXPECT_EQ(home.Longitude, -1200000);
    EXPECT_TRUE(home.Visible) << "only \"No\" hides a marker";
    EXPECT_FALSE(home.DrawLine);

    const TPlaceMarker& shortRow = set.Places(1);
    EXPECT_EQ(shortRow.Label, "Short");
    EXPECT_EQ(shortRow.Name, "");
    EXPECT_FALSE(shortRow.IsGeocoded());
    EXPECT_TRUE(shortRow.Visible);
    EXPECT_TRUE(shortRow.DrawLine);

    const TPlaceMarker& bad = set.Places(2);
    EXPECT_EQ(bad.Latitude, 0);
    EXPECT_EQ(bad.Longitude, 0) << "a longitude beyond 180 does not read";
    EXPECT_FALSE(bad.Visible);
    EXPECT_TRUE(bad.DrawLine);
}

TEST_F(PlaceRows, DatesReadTheUsersWay)
{
    TPlaceFieldMatching matching({"Date"});
    matching.Prematch();
    EXPECT_EQ(MakePlaceMarker({"3/4/1901"}, matching, LocaleFormats{',', genealogy::DateOrder::DayMonth}).Marker.Date.Date1.Month, 4);
    EXPECT_EQ(MakePlaceMarker({"3/4/1901"}, matching, LocaleFormats{'.', genealogy::DateOrder::MonthDay}).Marker.Date.Date1.Month, 3);
    // The spreadsheet's date text reads in either order.
    for (const auto order : {genealogy::DateOrder::DayMonth, genealogy::DateOrder::MonthDay}) {
        const TPlaceMarker dated = MakePlaceMarker({"1 May 1900"}, matching, LocaleFormats{'.', order}).Marker;
        EXPECT_EQ(dated.Date.Date1.Day, 1);
        EXPECT_EQ(dated.Date.Date1.Month, 5);
        EXPECT_EQ(dated.Date.Date1.Year, 1900);
    }
}

struct CoordinateCase {
    std::string latitude;
    std::string longitude;
    char separator;
    double expectedLatitude;
    double expectedLongitude;
    // Why the row gives no coordinates; empty when it gives them (or has none).
    std::string problem;
};

// A row's coordinates are taken as a pair: read in the user's separator or with a '.', in any of
// the forms people write; a text that cannot be read, or one without the other, leaves the place
// without coordinates rather than on the equator or the prime meridian, and says why.
TEST_F(PlaceRows, CoordinatesAreTakenAsAPairOrNotAtAll)
{
    TPlaceFieldMatching matching({"Latitude", "Longitude"});
    matching.Prematch();
    const CoordinateCase cases[] = {
        {"51,5", "-0,12", ',', 51.5, -0.12, ""},
        // Where the separator is a comma a '.' reads too: a table written elsewhere, or a
        // comma-separated file, which cannot hold an unquoted "51,5". A comma never reads for a '.'.
        {"51.5", "-0.12", ',', 51.5, -0.12, ""},
        {"51 30 26.46 N", "0,5 W", ',', 51.50735, -0.5, ""},
        {"51\u00B030'N", "0\u00B07'W", '.', 51.5, -7.0 / 60, ""},
        {"48\u00B012'30\"N", "16\u00B022'21\"E", '.', 48 + 12.5 / 60, 16 + 22.35 / 60, ""},
        {"33\u00B052\u2032S", "151\u00B012\u2032E", '.', -(33 + 52.0 / 60), 151.2, ""},
        {" 0 ", " 0 ", '.', 0, 0, ""},
        {"", "", '.', 0, 0, ""},
        {"51.5", "x", '.', 0, 0, "the longitude \"x\" cannot be read"},
        {"51,5", "91.5", '.', 0, 0, "the latitude \"51,5\" cannot be read"},
        {"91", "0.5", '.', 0, 0, "the latitude \"91\" cannot be read"},
        {"1.23456789012346E17", "1.23456789012346E17", '.', 0, 0,
         "the latitude \"1.23456789012346E17\" and the longitude \"1.23456789012346E17\" cannot be read"},
        {"5E-5", "-1.5E-5", '.', 0.00005, -0.000015, ""},
        {"51.5", "", '.', 0, 0, "the latitude \"51.5\" has no longitude beside it"},
        {"", "-0.12", '.', 0, 0, "the longitude \"-0.12\" has no latitude beside it"},
        {"51.5", std::string(50, 'x'), '.', 0, 0,
         "the longitude \"" + std::string(40, 'x') + "...\" cannot be read"},
    };
    for (const CoordinateCase& c : cases) {
        const TPlaceRowMarker made =
            MakePlaceMarker({c.latitude, c.longitude}, matching, LocaleFormats{c.separator, genealogy::DateOrder::DayMonth});
        EXPECT_NEAR(made.Marker.GetLatitude(), c.expectedLatitude, 1e-7) << c.latitude << " | " << c.longitude;
        EXPECT_NEAR(made.Marker.GetLongitude(), c.expectedLongitude, 1e-7) << c.latitude << " | " << c.longitude;
        EXPECT_EQ(made.CoordinateProblem, c.problem) << c.latitude << " | " << c.longitude;
    }
}

// Each row whose coordinates are not taken is named where the user finds it, the first 20 of
// them; one more warning counts the rest.
TEST_F(PlaceRows, RowsWithoutTheirCoordinatesAreNamedThenCounted)
{
    std::string text = "Label,Latitude,Longitude\n\"Home\nFarm\",51.2,0.5\n\"Mill\nLane\",north,0.5\n";
    for (int row = 0; row < 22; ++row)
        text += "Row,91,0\n";
    TCommaTextReader reader("/data/places.csv", text);
    auto& set = List().AddItem<TOVPlaceMarkers>();
    const TPlaceRowsImport imported = ImportAfterTheHeader(reader, set);
    EXPECT_EQ(imported.Added, 24u);
    ASSERT_EQ(imported.Warnings.size(), TPlaceRowsImport::kMaxCoordinateWarnings + 1);
    EXPECT_EQ(imported.Warnings[0], "Line 4: the latitude \"north\" cannot be read; the row gives the place no coordinates.");
    EXPECT_EQ(imported.Warnings[1], "Line 6: the latitude \"91\" cannot be read; the row gives the place no coordinates.");
    EXPECT_EQ(imported.Warnings.back(), "3 more rows give their places no coordinates, for the same reasons.");

    // A spreadsheet names the row as the spreadsheet program numbers it.
    const testing_support::ScratchFolder folder;
    const std::string spreadsheet = folder.file("places.xls");
    fixtures::WriteXlsSheetFile({{2, 0, std::string("Label")}, {2, 1, std::string("Latitude")}, {2, 2, std::string("Longitude")},
                                 {3, 0, std::string("Home")}, {3, 1, 51.5}, {3, 2, -0.12},
                                 {4, 0, std::string("Far")}, {4, 1, 1.23456789012346e17}, {4, 2, 0.5}},
                                spreadsheet);
    TXlsTextReader sheet(spreadsheet, '.');
    EXPECT_EQ(ImportAfterTheHeader(sheet, set).Warnings, std::vector<std::string>{"Row 5: the latitude \"1.23456789012346E17\" cannot be read; "
                                                           "the row gives the place no coordinates."});
}

// The process locale is not the program's number format: under a comma-decimal locale (which
// the program takes from the environment at start-up) every reader gives the coordinates it
// gives under "C", for the program's own separator.
TEST_F(PlaceRows, CoordinatesReadTheSameUnderACommaDecimalLocale)
{
    const testing_support::ScratchFolder folder;
    const std::string spreadsheet = folder.file("places.xls");
    fixtures::WriteXlsSheetFile(fixtures::XlsCellsOfTable({{"Label", "Latitude", "Longitude"},
                                                           {"Home", "51.5123", "-0.125"},
                                                           {"Far", "-33.8675", "151.2069"}}),
                                spreadsheet);
    const std::string text = "Label,Latitude,Longitude\nHome,51.5123,-0.125\nFar,-33.8675,151.2069\n";
    std::string tabs = text;
    std::ranges::replace(tabs, ',', '\t');
    using Coordinates = std::vector<std::pair<std::int32_t, std::int32_t>>;
    const auto read = [&](TTextDataReader&& reader, char separator, Coordinates& found) {
        auto& set = List().AddItem<TOVPlaceMarkers>();
        ImportAfterTheHeader(reader, set, separator);
        for (int i = 0; i < set.PlaceCount(); ++i)
            found.emplace_back(set.Places(i).Latitude, set.Places(i).Longitude);
    };
    // Every reader with the program's '.', then the spreadsheet with a ',' as a German user's
    // settings give.
    const auto coordinates = [&] {
        Coordinates found;
        read(TCommaTextReader("/data/places.csv", text), '.', found);
        read(TTabTextReader("/data/places.txt", tabs), '.', found);
        read(TXlsTextReader(spreadsheet, '.'), '.', found);
        read(TXlsTextReader(spreadsheet, ','), ',', found);
        return found;
    };
    const Coordinates underC = coordinates();
    ASSERT_EQ(underC.size(), 8u);
    EXPECT_EQ(underC[0], std::make_pair(515123000, -1250000));
    for (std::size_t i = 2; i < underC.size(); ++i)
        EXPECT_EQ(underC[i], underC[i % 2]) << i;
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing";
    const Coordinates underGerman = coordinates();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(underGerman, underC);
}

// A row with nothing for the fields a marker shows makes no marker: a blank one, or one whose
// text is all in columns matched to no field.
TEST_F(PlaceRows, RowsWithNothingForTheMatchedFieldsMakeNoMarker)
{
    TCommaTextReader reader("/data/places.csv", "Label,Notes,Visible\nHome,x,No\n ,kept out,No\n,,\nWork,,\n");
    std::vector<std::string> headers;
    ASSERT_TRUE(reader.ReadLine(headers));
    TPlaceFieldMatching matching(headers);
    matching.Prematch();
    auto& set = List().AddItem<TOVPlaceMarkers>();
    std::size_t read = 0;
    EXPECT_EQ(ImportPlaceRows(reader, matching, set, LocaleFormats{'.', genealogy::DateOrder::DayMonth},
                              [&read](std::size_t rows) { read = rows; })
                  .Added,
              2u);
    EXPECT_EQ(read, 4u);
    ASSERT_EQ(set.PlaceCount(), 2);
    EXPECT_EQ(set.Places(1).Label, "Work");
    EXPECT_TRUE(PlaceImportNotes("/data/places.csv", TPlaceFileFormat::CommaSeparated, matching, read, 2).empty());
}

// What the wizard and orvtool say of a table that gives no places or seems split wrongly.
TEST(PlaceImportNotes, SayWhyATableGivesNoPlaces)
{
    const auto prematched = [](const std::vector<std::string>& headers) {
        TPlaceFieldMatching matching(headers);
        matching.Prematch();
        return matching;
    };
    const std::filesystem::path file = "/data/list.txt";
    using Notes = std::vector<std::string>;
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::TabDelimited, prematched({}), true),
              Notes{"No places were read from list.txt: it holds no rows."});
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::TabDelimited, prematched({"", " "}), false),
              (Notes{"The first row of list.txt is empty: it should name the columns.",
                     "None of the columns of list.txt is matched to a field."}));
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::TabDelimited, prematched({"Label,Latitude"}), false),
              (Notes{"list.txt has one column; is it separated by commas?",
                     "None of the columns of list.txt is matched to a field."}));
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Label\tLatitude"}), false),
              (Notes{"list.txt has one column; is it separated by tabs?",
                     "None of the columns of list.txt is matched to a field."}));
    // A comma-separated file's one column may hold commas (in quotes): no separator is asked of.
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Place, County"}), false),
              Notes{"None of the columns of list.txt is matched to a field."});
    EXPECT_TRUE(PlaceTableNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Place"}), false).empty());

    // After the import: nothing added is said first, unless a note said so already.
    EXPECT_EQ(PlaceImportNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Place"}), 3, 0),
              Notes{"No places were read from list.txt."});
    EXPECT_EQ(PlaceImportNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Place"}), 0, 0),
              Notes{"No places were read from list.txt: it has no rows below its header row."});
    EXPECT_EQ(PlaceImportNotes(file, TPlaceFileFormat::CommaSeparated, prematched({"Name;Lat"}), 2, 0),
              (Notes{"No places were read from list.txt.", "list.txt has one column; is it separated by semicolons?",
                     "None of the columns of list.txt is matched to a field."}));
}

TEST(PlaceImportTitle, IsTheFileNameWithoutFolderAndExtension)
{
    EXPECT_EQ(TitleForImportedFile("/home/ann/lists/places.csv"), "places");
    EXPECT_EQ(TitleForImportedFile("relative/My Places.v2.xls"), "My Places.v2");
}

}  // namespace
}  // namespace orvane::atlas
