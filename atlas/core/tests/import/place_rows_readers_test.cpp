#include "atlas/core/import/place_rows.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_bool_cells.h"
#include "atlas/core/import/xls_text_reader.h"
#include "atlas/core/util/general_float.h"
#include "fixtures/atlas/xls_sheet_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "atlas/core/tests/import/place_row_cases.h"
#include "atlas/core/tests/scratch_folder.h"
#include "testing/case_names.h"
#include "testing/child_cost.h"

namespace orvane::atlas {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using fixtures::TXlsBoolean;
using fixtures::TXlsCell;
using fixtures::TXlsDate;
using fixtures::TXlsError;

Rows ReadAll(TTextDataReader& reader)
{
    Rows rows;
    std::vector<std::string> fields{"stale"};
    while (reader.ReadLine(fields))
        rows.push_back(fields);
    EXPECT_TRUE(fields.empty()) << "the last call leaves the list empty";
    return rows;
}

Rows ReadTab(std::string bytes)
{
    TTabTextReader reader("/data/places.txt", std::move(bytes));
    return ReadAll(reader);
}

Rows ReadComma(std::string bytes)
{
    TCommaTextReader reader("/data/places.csv", std::move(bytes));
    return ReadAll(reader);
}

struct TextCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

class TabDelimitedRows : public ::testing::TestWithParam<TextCase> {};

TEST_P(TabDelimitedRows, SplitIntoFields)
{
    EXPECT_EQ(ReadTab(GetParam().bytes), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabDelimitedRows,
    ::testing::Values(
        TextCase{"EmptyFieldBetweenTabs", "a\t\tb\n", {{"a", "", "b"}}},
        TextCase{"LoneQuoteStaysAQuote", "\"\tx\n", {{"\"", "x"}}},
        TextCase{"EmptyLineIsOneEmptyField", "a\n\nb", {{"a"}, {""}, {"b"}}},
        TextCase{"TrailingTabAddsAnEmptyField", "a\t\n", {{"a", ""}}},
        TextCase{"CrLfLineEnds", "Label\tPlace\r\nHome\tLeeds\r\n", {{"Label", "Place"}, {"Home", "Leeds"}}},
        // One line is one row; only quotes at both ends of a field go, doubled ones stay doubled.
        TextCase{"QuotesAtBothEndsGoDoubledOnesStay", "\"a b\"\t\"say \"\"hi\"\"\"\n", {{"a b", "say \"\"hi\"\""}}},
        TextCase{"AQuoteNeverJoinsLines", "\"two\nlines\"\tx\r\nnext\ty\n", {{"\"two"}, {"lines\"", "x"}, {"next", "y"}}},
        TextCase{"QuoteInsideAFieldIsText", "\"a\"b\tc\n", {{"\"a\"b", "c"}}},
        TextCase{"OuterQuotesOnly", "x\"y\"\t\"\"\n", {{"x\"y\"", ""}}},
        // Blanks around a quoted field go with its quotes; a ditto mark with blanks stays.
        TextCase{"BlanksAroundQuotes", "Label\t \"Latitude\" \t\"Longitude\" \n\" \t \"51.2\"\t\" \n",
                 {{"Label", "Latitude", "Longitude"}, {"\" ", "51.2", "\" "}}},
        TextCase{"TwoDittoRowsStayTwoRows", "Label\tLat\tLon\nFarm\t51.5\t-0.1\n\"\t52.25\t-1.5\n\"\t53\t-2\n",
                 {{"Label", "Lat", "Lon"}, {"Farm", "51.5", "-0.1"}, {"\"", "52.25", "-1.5"}, {"\"", "53", "-2"}}},
        TextCase{"TabInsideQuotesStillSplits", "\"a\tb\"\n", {{"\"a", "b\""}}}),
    case_names::ByName());

class CommaSeparatedRows : public ::testing::TestWithParam<TextCase> {};

TEST_P(CommaSeparatedRows, SplitIntoFields)
{
    EXPECT_EQ(ReadComma(GetParam().bytes), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommaSeparatedRows,
    ::testing::Values(
        TextCase{"EmptyLineGivesNoField", "a,b\n\nc\n", {{"a", "b"}, {}, {"c"}}},
        TextCase{"QuotedComma", "\"London, England\",51.5\n", {{"London, England", "51.5"}}},
        TextCase{"CrLfLineEnds", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        TextCase{"QuotedLineBreakStaysInOneRow", "Label,Place\n\"First\nSecond\",York\nx,y\n",
                 {{"Label", "Place"}, {"First\nSecond", "York"}, {"x", "y"}}},
        TextCase{"QuoteOpenAtEndOfFileIsText", "a,\"open\nb,c\n", {{"a", "\"open"}, {"b", "c"}}},
        TextCase{"NoLineEndAtTheEnd", "a,b", {{"a", "b"}}},
        // Ditto marks: a quote alone as a field is a quote and never joins the next line.
        TextCase{"TwoDittoRowsStayTwoRows", "Label,Lat,Lon\nFarm,51.5,-0.1\n\",52.25,-1.5\n\",53,-2\n",
                 {{"Label", "Lat", "Lon"}, {"Farm", "51.5", "-0.1"}, {"\"", "52.25", "-1.5"}, {"\"", "53", "-2"}}},
        TextCase{"DittoAtTheLineEnd", "51.5,-0.1,\"\n52,-1,\"\n", {{"51.5", "-0.1", "\""}, {"52", "-1", "\""}}},
        TextCase{"DittoWithTextAfterIt", "\" farm,52.25,-1.5\n\" farm,53,-2\n",
                 {{"\" farm", "52.25", "-1.5"}, {"\" farm", "53", "-2"}}},
        // A quoted field spanning lines must close before a comma or the line's end.
        TextCase{"QuoteClosingBeforeTextIsNoJoin", "\"Smith,1\nx\"y,2\n", {{"\"Smith", "1"}, {"x\"y", "2"}}},
        TextCase{"QuotedFieldClosingAtTheLineEnd", "a,\"one\ntwo\"\nb\n", {{"a", "one\ntwo"}, {"b"}}},
        TextCase{"DoubledQuotesInAJoinedField", "\"say \"\"hi\nthere\"\"\",1\n", {{"say \"hi\nthere\"", "1"}}},
        TextCase{"QuoteClosedOnItsLineStaysStandard", "\",a\",1\n", {{",a", "1"}}},
        TextCase{"TwoUnclosedQuotesOnOneLine", "\"a,\"\"b\nc\n", {{"\"a", "b"}, {"c"}}}),
    case_names::ByName());

TEST(CommaSeparatedRows, AQuotedFieldJoinsAtMostTenLinesAndTheMostBytes)
{
    const auto cell = [](std::size_t lines, std::size_t width) {
        std::string text = "\"";
        for (std::size_t i = 0; i < lines; ++i)
            text += (i > 0 ? "\n" : "") + std::string(width, 'x');
        return text + "\",1\nnext,2\n";
    };
    const Rows tenLines = ReadComma(cell(10, 3));
    ASSERT_EQ(tenLines.size(), 2u);
    EXPECT_EQ(tenLines[0][1], "1");
    // Eleven lines: the quote is text, and every line is a row of its own; a warning names the
    // cell's first line once the line that closes it is read.
    TCommaTextReader elevenLines("/data/places.csv", cell(11, 3));
    EXPECT_EQ(ReadAll(elevenLines).size(), 12u);
    EXPECT_EQ(elevenLines.Warnings(), std::vector<std::string>{"Line 1: a quoted cell runs on to line 11, beyond the 10 "
                                                               "lines or 32767 bytes a cell may hold; its lines were "
                                                               "read as rows."});
    const Rows longest = ReadComma(cell(2, 16381));  // 1 + 16381 + 1 + 16381 + 3 = 32767 bytes
    ASSERT_EQ(longest.size(), 2u);
    EXPECT_EQ(longest[0][0].size(), 16381u * 2 + 1);
    TCommaTextReader tooLong("/data/places.csv", cell(2, 16382));
    EXPECT_EQ(ReadAll(tooLong).size(), 3u);
    ASSERT_EQ(tooLong.Warnings().size(), 1u);
    EXPECT_TRUE(tooLong.Warnings()[0].starts_with("Line 1: a quoted cell runs on to line 2,")) << tooLong.Warnings()[0];
}

// A quote that never closes, or is followed by text where it would close, is text without a
// warning; so is a cell past the limits whose closing quote lies too far on to be followed.
TEST(CommaSeparatedRows, AQuoteThatClosesNothingGivesNoWarning)
{
    for (const std::string& bytes :
         {std::string("Label,Lat\n\"Kent,51\n") + std::string(20, '\n') + "Deal,52\n",
          std::string("Label,Lat\n\"Kent,51\n") + std::string(20, '\n') + "De\"al,52\n",
          std::string("Label,Lat\n\"Kent,51\n") + std::string(TCommaTextReader::kOverlongLookLines, '\n') + "x\",52\n"}) {
        TCommaTextReader reader("/data/places.csv", bytes);
        const Rows rows = ReadAll(reader);
        EXPECT_EQ(rows.at(1), (std::vector<std::string>{"\"Kent", "51"}));
        EXPECT_TRUE(reader.Warnings().empty()) << reader.Warnings().front();
    }
}

// The cells of place tables as people fill them: plain; ditto marks (a quote alone, blanks
// beside it too); cells holding commas, quotes, line breaks and blanks. (No cell both begins and
// ends with a comma: as `",",` such a cell reads as ditto marks side by side.)
const std::vector<std::string>& TableCells()
{
    static const std::vector<std::string> cells = {
        "Kent", "51.2", "-0.12", "Home Farm", "1861",
        "\"", "\" ", " \"", "  \"  ",
        "Dover, Kent", "a,b,c", " , x", "Kent,", ", Kent",
        "say \"hi\"", "\"Kent", "6'2\"", "\"\"", "\" ,x", "Leeds\"",
        "Home\nFarm", "a\nb\nc", "Flat 2, High St\nDover", "line one\n\"quoted\" two", "Kent,\nUK",
        "", " ", "   ",
    };
    return cells;
}

bool IsDittoMark(const std::string& cell)
{
    return std::ranges::count(cell, '"') == 1 && cell.find_first_not_of(" \"") == std::string::npos;
}

struct LineEndStyle {
    const char* name;
    std::string rowEnd;
    // How a line break inside a quoted cell is written.
    std::string cellBreak;
};

void PrintTo(const LineEndStyle& style, std::ostream* os) { *os << style.name; }

// A table written as spreadsheet programs write it: a cell holding a comma, a quote or a line
// break in quotes, its quotes doubled (RFC 4180); a ditto mark bare, as people type it.
std::string WrittenAsASpreadsheetWritesIt(const Rows& table, const LineEndStyle& style)
{
    std::string text;
    for (const std::vector<std::string>& row : table) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            text += column > 0 ? "," : "";
            if (IsDittoMark(cell) || cell.find_first_of(",\"\n") == std::string::npos) {
                text += cell;
                continue;
            }
            text += '"';
            for (const char c : cell)
                text += c == '"' ? std::string("\"\"") : c == '\n' ? style.cellBreak : std::string(1, c);
            text += '"';
        }
        text += style.rowEnd;
    }
    return text;
}

// A header row "Column 1", "Column 2" ... over `height` rows of `width` cells drawn from `cells`.
Rows RandomTable(std::mt19937& random, const std::vector<std::string>& cells, std::size_t width, std::size_t height)
{
    std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
    Rows table(1);
    for (std::size_t column = 0; column < width; ++column)
        table[0].push_back("Column " + std::to_string(column + 1));
    for (std::size_t row = 0; row < height; ++row) {
        table.emplace_back();
        for (std::size_t column = 0; column < width; ++column)
            table.back().push_back(cells[pick(random)]);
    }
    return table;
}

class CommaSeparatedTables : public ::testing::TestWithParam<LineEndStyle> {};

// Tables of one to six columns whose cells are drawn from TableCells, a plain header above them,
// read back as written: each row its cells, a line break in a cell read as "\n". (A table of
// two columns whose cell of two lines holds a comma also gets a warning, see the cases below.)
TEST_P(CommaSeparatedTables, ReadBackAsWritten)
{
    std::mt19937 random(67);
    for (int round = 0; round < 400; ++round) {
        const std::size_t width = std::uniform_int_distribution<std::size_t>(1, 6)(random);
        const std::size_t height = std::uniform_int_distribution<std::size_t>(1, 6)(random);
        const Rows table = RandomTable(random, TableCells(), width, height);
        const std::string text = WrittenAsASpreadsheetWritesIt(table, GetParam());
        // A row of one empty cell is an empty line, which gives no field.
        Rows expected = table;
        for (std::vector<std::string>& row : expected)
            if (row == std::vector<std::string>{""})
                row.clear();
        TCommaTextReader reader("/data/places.csv", text);
        ASSERT_EQ(ReadAll(reader), expected) << testing::PrintToString(text);
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, CommaSeparatedTables,
                         ::testing::Values(LineEndStyle{"Lf", "\n", "\n"}, LineEndStyle{"CrLf", "\r\n", "\r\n"},
                                           LineEndStyle{"CrLfCellBreaksLf", "\r\n", "\n"},
                                           LineEndStyle{"Cr", "\r", "\r"}, LineEndStyle{"CrCrLf", "\r\r\n", "\r\n"}),
                         case_names::ByName());

// Hand-written tables (no quoting, ditto marks bare) damaged as hand editing damages them: one
// or two stray quotes at the start or the end of a cell in any column, line ends left as lone
// carriage returns. Every line must still be a row, or a warning must say which lines were joined.
TEST(CommaSeparatedDamage, EitherReadsAsRowsOrWarns)
{
    const std::vector<std::string> cells = {"Kent", "51.2", "-0.12", "Home Farm", "1861", "\"", "\" ", "", " "};
    std::mt19937 random(1867);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t width = std::uniform_int_distribution<std::size_t>(1, 6)(random);
        const std::size_t height = std::uniform_int_distribution<std::size_t>(2, 8)(random);
        Rows table = RandomTable(random, cells, width, height);
        for (int stray = std::uniform_int_distribution<int>(1, 2)(random); stray > 0; --stray) {
            std::string& cell = table[std::uniform_int_distribution<std::size_t>(1, height)(random)]
                                     [std::uniform_int_distribution<std::size_t>(0, width - 1)(random)];
            cell = random() % 2 == 0 ? "\"" + cell : cell + "\"";
        }
        std::vector<std::string> lines;
        for (const std::vector<std::string>& row : table) {
            lines.emplace_back();
            for (std::size_t column = 0; column < row.size(); ++column)
                lines.back() += (column > 0 ? "," : "") + row[column];
        }
        std::string text;
        for (std::size_t line = 0; line < lines.size(); ++line) {
            // A lone carriage return before an empty line would be the start of its line end.
            const bool loneReturn = random() % 4 == 0 && line + 1 < lines.size() && !lines[line + 1].empty();
            text += lines[line] + (loneReturn ? "\r" : random() % 2 == 0 ? "\r\n" : "\n");
        }
        TCommaTextReader reader("/data/places.csv", text);
        const Rows rows = ReadAll(reader);
        EXPECT_TRUE(rows.size() == table.size() || !reader.Warnings().empty()) << testing::PrintToString(text);
        EXPECT_LE(rows.size(), table.size()) << testing::PrintToString(text);
    }
}

class PlaceRowCasesRead : public ::testing::TestWithParam<place_row_cases::TPlaceRowCase> {};

// The rows and warnings the reader gives, and the notes of the table as the import takes it.
TEST_P(PlaceRowCasesRead, GiveTheirRowsWarningsAndNotes)
{
    const place_row_cases::TPlaceRowCase& tableCase = GetParam();
    TCommaTextReader reader("/data/places.csv", tableCase.bytes);
    EXPECT_EQ(ReadAll(reader), tableCase.rows);
    EXPECT_EQ(reader.Warnings(), tableCase.warnings);

    TCommaTextReader again("/data/places.csv", tableCase.bytes);
    std::vector<std::string> headers;
    again.ReadLine(headers);
    TPlaceFieldMatching matching(headers);
    matching.Prematch();
    EXPECT_EQ(PlaceTableNotes("/data/places.csv", TPlaceFileFormat::CommaSeparated, matching, again.AtEnd()),
              tableCase.notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceRowCasesRead, ::testing::ValuesIn(place_row_cases::PlaceRowCases()),
                         case_names::ByName());

// Both text readers: a line ends at a line feed with any carriage returns before it, or at a
// carriage return no line feed follows, in any file; NULs go (in UTF-16 too) and one warning
// counts them, naming the line as these line ends count it.
TEST(TextDataReaders, CarriageReturnLinesAndNulCharacters)
{
    EXPECT_EQ(ReadTab("a\tb\r\rc\r"), (Rows{{"a", "b"}, {""}, {"c"}}));
    EXPECT_EQ(ReadComma("a,b\r\rc"), (Rows{{"a", "b"}, {}, {"c"}}));
    // A lone carriage return in a file of line feeds ends its line too.
    EXPECT_EQ(ReadTab("a\rb\tc\r\nd\n"), (Rows{{"a"}, {"b", "c"}, {"d"}}));
    EXPECT_EQ(ReadComma("a,1\nb,2\rc,3\n"), (Rows{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // Carriage-return lines with a line feed at the very end, and CR CR LF: no line is lost,
    // none is added.
    EXPECT_EQ(ReadComma("h,x\ra,1\rb,2\n"), (Rows{{"h", "x"}, {"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(ReadTab("h\tx\r\r\na\t1\r\r\n"), (Rows{{"h", "x"}, {"a", "1"}}));
    EXPECT_EQ(ReadComma("h,x\r\r\r\na,1\r\n\r\nb,2"), (Rows{{"h", "x"}, {"a", "1"}, {}, {"b", "2"}}));
    TCommaTextReader nulAfterReturns("/data/places.csv", std::string("a\r\r\nb\rc\0\n", 9));
    EXPECT_EQ(ReadAll(nulAfterReturns), (Rows{{"a"}, {"b"}, {"c"}}));
    EXPECT_EQ(nulAfterReturns.Warnings(),
              std::vector<std::string>{"Line 3: a NUL character was dropped; the rest of the text was kept."});

    TTabTextReader tabs("/data/places.txt", std::string("x\ny\0\tz\0\n\0w\n", 11));
    EXPECT_EQ(ReadAll(tabs), (Rows{{"x"}, {"y", "z"}, {"w"}}));
    EXPECT_EQ(tabs.Warnings(), std::vector<std::string>{"3 NUL characters were dropped, the first on line 2; the rest of "
                                                        "the text was kept."});
    TCommaTextReader utf16("/data/places.csv", std::string("\xFF\xFEP\0\0\0l\0\n\0", 10));
    EXPECT_EQ(ReadAll(utf16), (Rows{{"Pl"}}));
    EXPECT_EQ(utf16.Warnings().size(), 1u);
}

struct TabCellCase {
    const char* name;
    std::string bytes;
    Rows rows;
    std::vector<std::string> warnings;
};

class TabDelimitedQuotedCells : public ::testing::TestWithParam<TabCellCase> {};

// A tab-delimited file holds one row a line: a quoted cell that seems to run over lines stays
// lines, and a warning names them; a quote that closes nothing, a ditto mark and a cell quoted
// on its line say nothing.
TEST_P(TabDelimitedQuotedCells, StayLinesAndAreNamed)
{
    TTabTextReader reader("/data/places.txt", GetParam().bytes);
    EXPECT_EQ(ReadAll(reader), GetParam().rows);
    EXPECT_EQ(reader.Warnings(), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabDelimitedQuotedCells,
    ::testing::Values(
        TabCellCase{"CellOfTwoLines",
                    "Label\tPlace\tLatitude\nAnn\t\"Home\nFarm\"\t51.2\n",
                    {{"Label", "Place", "Latitude"}, {"Ann", "\"Home"}, {"Farm\"", "51.2"}},
                    {"Lines 2 and 3 were read as rows: a quoted cell spans them, but a tab-delimited file holds one "
                     "row a line."}},
        TabCellCase{"CellOfThreeLinesInTheFirstColumn",
                    "\"Flat 2\nHigh St\nDover\"\t51.1\r\nDeal\t51.2\r\n",
                    {{"\"Flat 2"}, {"High St"}, {"Dover\"", "51.1"}, {"Deal", "51.2"}},
                    {"Lines 1 to 3 were read as rows: a quoted cell spans them, but a tab-delimited file holds one "
                     "row a line."}},
        TabCellCase{"DittoMarksAtTheEnds", "a\t\" \n\"\tb\n", {{"a", "\" "}, {"\"", "b"}}, {}},
        TabCellCase{"QuotedOnItsLine", "a\t\"Kent\"\nDover\"\t1\n", {{"a", "Kent"}, {"Dover\"", "1"}}, {}},
        TabCellCase{"NeverClosed", "a\t\"Kent\nb\t1\n", {{"a", "\"Kent"}, {"b", "1"}}, {}},
        TabCellCase{"ClosedTooFarOn", "a\t\"Kent\n" + std::string(10, '\n') + "x\"\t1\n",
                    [] {
                        Rows rows{{"a", "\"Kent"}};
                        rows.insert(rows.end(), 10, {""});
                        rows.push_back({"x\"", "1"});
                        return rows;
                    }(),
                    {}}),
    case_names::ByName());

TEST(TextDataReaders, WarningsStopAfterTheirLimitWithOneSayingSo)
{
    std::string bytes = "Label,Lat\n";
    for (std::size_t i = 0; i < TTextDataReader::kMaxWarnings + 20; ++i)
        bytes += "\"Kent,51\n\",52\n";
    TCommaTextReader reader("/data/places.csv", bytes);
    EXPECT_EQ(ReadAll(reader).size(), 1 + 2 * (TTextDataReader::kMaxWarnings + 20));
    ASSERT_EQ(reader.Warnings().size(), TTextDataReader::kMaxWarnings + 1);
    EXPECT_EQ(reader.Warnings().front().substr(0, 17), "Lines 2 and 3 wer");
    EXPECT_EQ(reader.Warnings().back(), "Further warnings were left out.");
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* encoding;
};

class TextEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncodings, DecodeToUtf8)
{
    TCommaTextReader reader("/data/places.csv", GetParam().bytes);
    EXPECT_EQ(reader.EncodingName(), GetParam().encoding);
    EXPECT_EQ(ReadAll(reader), (Rows{{"Place", "Zoë"}, {"Köln", "x"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextEncodings,
    ::testing::Values(
        EncodingCase{"Utf8", "Place,Zo\xC3\xAB\nK\xC3\xB6ln,x\n", "UTF-8"},
        EncodingCase{"Utf8WithMark", "\xEF\xBB\xBFPlace,Zo\xC3\xAB\nK\xC3\xB6ln,x\n", "UTF-8 with byte-order mark"},
        EncodingCase{"Windows1252", "Place,Zo\xEB\r\nK\xF6ln,x\r\n", "windows-1252"},
        EncodingCase{"Utf16LittleEndian",
                     std::string("\xFF\xFEP\0l\0a\0c\0e\0,\0Z\0o\0\xEB\0\n\0K\0\xF6\0l\0n\0,\0x\0\n\0", 36),
                     "UTF-16LE"},
        EncodingCase{"Utf16BigEndian",
                     std::string("\xFE\xFF\0P\0l\0a\0c\0e\0,\0Z\0o\0\xEB\0\n\0K\0\xF6\0l\0n\0,\0x\0\n", 36),
                     "UTF-16BE"}),
    case_names::ByName());

// A row costs a few times its text, whatever it holds: one line of nothing but separators would
// otherwise become millions of empty fields.
TEST(TextDataReaders, ARowGivesAtMostTheFieldsASpreadsheetHasColumns)
{
    constexpr std::size_t kSeparators = 8u << 20;
    for (const char separator : {',', '\t'}) {
        const child_process::TChildCost cost = child_process::RunInChild([separator] {
            std::string bytes = "Name\n" + std::string(kSeparators, separator) + "\nlast";
            std::unique_ptr<TTextDataReader> reader;
            if (separator == ',')
                reader = std::make_unique<TCommaTextReader>("/data/places.csv", std::move(bytes));
            else
                reader = std::make_unique<TTabTextReader>("/data/places.txt", std::move(bytes));
            std::string counts;
            for (std::vector<std::string> fields; reader->ReadLine(fields);)
                counts += std::to_string(fields.size()) + " ";
            return counts;
        });
        ASSERT_TRUE(cost.Finished) << cost.Result;
        EXPECT_EQ(cost.Result, "1 256 1 ") << separator;
        // The text and a copy of it, and no more.
        EXPECT_LT(cost.AddedMiB, 4.0 * kSeparators / (1 << 20) + 16) << separator;
    }
    TCommaTextReader reader("/data/places.csv", "a,\"b,c\"," + std::string(300, ','));
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.ReadLine(fields));
    ASSERT_EQ(fields.size(), TTextDataReader::kMaxFields);
    EXPECT_EQ(fields[1], "b,c");
}

TEST(TextDataReaders, KnowTheirFileAndFolder)
{
    testing_support::ScratchFolder folder;
    const std::string file = folder.file("places.csv");
    std::ofstream(file) << "a,b\n";
    const auto reader = OpenTextDataReader(TPlaceFileFormat::CommaSeparated, file);
    EXPECT_EQ(reader->FileName(), file);
    EXPECT_EQ(reader->Folder(), folder.path().string() + "/");
    EXPECT_EQ(ReadAll(*reader), (Rows{{"a", "b"}}));
}

TEST(TextDataReaders, FilesThatCannotBeOpenedRaiseWithTheirName)
{
    testing_support::ScratchFolder folder;
    const std::string missing = folder.file("missing.txt");
    std::ofstream(folder.file("not a spreadsheet.xls")) << "Label,Place\n";
    // Records of a kind, without the compound file around them: the spreadsheet library would
    // lose 1.4 MB on these bytes.
    std::ofstream(folder.file("records alone.xls"), std::ios::binary)
        << std::string("\x09\0\0\0\0\0\x0a\0\x14\0\x11\0\0\x15\x15\x15\0\0\0\0\0\0\0\0", 24);
    // A chart sheet whose end was lost, so that it runs on into the worksheet after it: the
    // library would lose 200 kB on it.
    {
        const std::vector<std::byte> file = fixtures::BuildXlsSheetFile(
            {{0, 0, std::string("Label")}}, {{"Chart1", fixtures::TXlsLeadingSheet::Kind::Chart, {}}});
        std::string bytes(reinterpret_cast<const char*>(file.data()), file.size());
        const std::string endThenBegin("\x0a\0\0\0\x09\x08", 6);
        const std::size_t chartEnd = bytes.find(endThenBegin, bytes.find(endThenBegin) + 1);
        ASSERT_NE(chartEnd, std::string::npos);
        bytes[chartEnd] = '\x7f';
        std::ofstream(folder.file("chart without its end.xls"), std::ios::binary) << bytes;
    }
    // A directory entry of the workbook stating a name longer than the entry, and one stating a
    // stream longer than its sectors: the spreadsheet library reads as far as they say.
    const std::vector<std::byte> workbook = fixtures::BuildXlsSheetFile({{0, 0, std::string("Label")}});
    const std::string wholeFile(reinterpret_cast<const char*>(workbook.data()), workbook.size());
    const std::size_t entry = wholeFile.find(std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    ASSERT_NE(entry, std::string::npos);
    for (const auto& [name, at, value] : {std::tuple{"overlong name.xls", entry + 64, std::string("\xFF\xFF", 2)},
                                          std::tuple{"stream shorter than stated.xls", entry + 120, std::string("\0\0\x10\0", 4)}}) {
        std::string bytes = wholeFile;
        bytes.replace(at, value.size(), value);
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
    }
    const std::pair<TPlaceFileFormat, std::string> cases[] = {
        {TPlaceFileFormat::Spreadsheet, folder.file("overlong name.xls")},
        {TPlaceFileFormat::Spreadsheet, folder.file("stream shorter than stated.xls")},
        {TPlaceFileFormat::TabDelimited, missing},
        {TPlaceFileFormat::CommaSeparated, missing},
        {TPlaceFileFormat::Spreadsheet, missing},
        {TPlaceFileFormat::Spreadsheet, folder.file("not a spreadsheet.xls")},
        {TPlaceFileFormat::Spreadsheet, folder.file("records alone.xls")},
        {TPlaceFileFormat::Spreadsheet, folder.file("chart without its end.xls")},
        {TPlaceFileFormat::CommaSeparated, folder.path().string()},
    };
    for (const auto& [format, file] : cases) {
        try {
            OpenTextDataReader(format, file);
            ADD_FAILURE() << file << " opened";
        } catch (const ETextDataError& error) {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
        }
    }
}

// Where the `nth` record of a type begins in a workbook stream.
std::size_t XlsRecordOffset(const std::string& workbook, std::uint16_t type, int nth = 0)
{
    const auto read16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(workbook[at]) |
                                          static_cast<std::uint8_t>(workbook[at + 1]) << 8);
    };
    for (std::size_t at = 0; at + 4 <= workbook.size(); at += 4 + read16(at + 2)) {
        if (read16(at) == type && nth-- == 0)
            return at;
    }
    throw std::logic_error("no such record");
}

void PutAt(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Cuts the data of the record at `at` to `length` bytes; a record of an unknown kind fills the
// rest, so that the records after it stay where they were.
void ShortenXlsRecord(std::string& workbook, std::size_t at, std::size_t length)
{
    const std::size_t old = static_cast<std::uint8_t>(workbook[at + 2]) | static_cast<std::uint8_t>(workbook[at + 3]) << 8;
    PutAt(workbook, at + 2, static_cast<std::uint32_t>(length), 2);
    PutAt(workbook, at + 4 + length, 0x7F7F, 2);
    PutAt(workbook, at + 6 + length, static_cast<std::uint32_t>(old - length - 4), 2);
}

// Records whose lengths, counts and indexes claim more than the record or the stream holds, and
// text cells without their place in a sheet: the spreadsheet library would read past its buffers
// on them, or lose memory. Each is refused as damaged before the library reads the file, where the
// same workbook undamaged reads.
TEST(TextDataReaders, SpreadsheetRecordsClaimingMoreThanTheyHoldAreRefusedAsDamaged)
{
    constexpr std::uint16_t kBoundSheet = 0x0085, kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0, kSst = 0x00FC,
                            kContinue = 0x003C, kLabel = 0x0204, kLabelSst = 0x00FD, kDimensions = 0x0200, kEof = 0x000A;
    // A number format, and two shared strings, the second going on in a CONTINUE record.
    std::string format("\xA4\0\x03\0\0" "0.0", 8);
    std::string shared("\x02\0\0\0\x02\0\0\0" "\x04\0\0Kent" "\x0C\0\0Dover", 23);
    const std::string globals = fixtures::XlsRecord(kFormat, format) + fixtures::XlsRecord(kSst, shared) +
                                fixtures::XlsRecord(kContinue, std::string("\0 Castle", 8));
    const std::vector<TXlsCell> cells = {{0, 0, std::string("Label")},
                                         {0, 1, std::string("Place")},
                                         {1, 0, fixtures::TXlsSharedString{0}},
                                         {1, 1, fixtures::TXlsSharedString{1}}};
    const std::string workbook = fixtures::BuildXlsSheetWorkbook(cells, {}, {}, globals);
    testing_support::ScratchFolder folder;
    const auto write = [&](const std::string& name, const std::string& stream) {
        const std::vector<std::byte> bytes = fixtures::XlsFileOfWorkbook(stream);
        std::ofstream(folder.file(name.c_str()), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder.file(name.c_str());
    };
    const auto reader = OpenTextDataReader(TPlaceFileFormat::Spreadsheet, write("undamaged.xls", workbook));
    ASSERT_EQ(ReadAll(*reader), (Rows{{"Label", "Place"}, {"Kent", "Dover Castle"}}));

    const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
        {"sheet name longer than its entry", [&](std::string& w) { w[XlsRecordOffset(w, kBoundSheet) + 10] = '\x40'; }},
        {"font name longer than its record", [&](std::string& w) { w[XlsRecordOffset(w, kFont, 2) + 18] = '\x40'; }},
        {"number format longer than its record", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kFormat) + 6, 0x2A16, 2); }},
        {"cell text longer than its record", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kLabel, 1) + 10, 0xFFFF, 2); }},
        {"cell text of formatting runs it has no room for", [&](std::string& w) { w[XlsRecordOffset(w, kLabel) + 12] |= 0x08; }},
        {"cell text of extra bytes it has no room for", [&](std::string& w) { w[XlsRecordOffset(w, kLabel) + 12] |= 0x04; }},
        {"shared string longer than its records", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kSst) + 12, 0x2000, 2); }},
        {"shared strings counting more than they hold", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kSst) + 8, 3, 4); }},
        {"shared strings whose continuation is lost", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kContinue), 0x7F7F, 2); }},
        {"continuation in two-byte characters it has no room for",
         [&](std::string& w) { w[XlsRecordOffset(w, kContinue) + 4] = '\x01'; }},
        {"cell naming a shared string that is not there", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kLabelSst, 1) + 10, 2, 4); }},
        {"cell naming a shared string without room for its index",
         [&](std::string& w) { ShortenXlsRecord(w, XlsRecordOffset(w, kLabelSst), 6); }},
        {"cell format shorter than its fields", [&](std::string& w) { ShortenXlsRecord(w, XlsRecordOffset(w, kXf, 3), 12); }},
        {"record running past the end of the stream", [&](std::string& w) { w += std::string("\0\xFF\xFF\xFF", 4); }},
        {"last end running past the end of the stream",
         [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kEof, 1) + 2, 0xFFFF, 2); }},
        {"record longer than any record may be", [&](std::string& w) { w += fixtures::XlsRecord(0x7F7F, std::string(9000, '\0')); }},
        {"text cell below its sheet's range", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kDimensions) + 8, 1, 4); }},
        {"text cell right of its sheet's range", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kDimensions) + 14, 1, 2); }},
        {"text cells in a sheet declaring no range", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kDimensions), 0x7F7F, 2); }},
        {"two texts in one cell", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kLabel, 1) + 6, 0, 2); }},
        {"text cell filled again by a number", [&](std::string& w) { w += fixtures::XlsRecord(0x0203, std::string(14, '\0')); }},
        {"text cell filled again by a row of blanks",
         [&](std::string& w) { w += fixtures::XlsRecord(0x00BE, std::string("\1\0\0\0\x0F\0\x0F\0\1\0", 10)); }},
        {"sheet declaring its range twice", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kLabel, 1), kDimensions, 2); }},
        {"sheet no sheet entry names", [&](std::string& w) { PutAt(w, XlsRecordOffset(w, kBoundSheet) + 4, 0, 4); }},
    };
    for (const auto& [name, damage] : cases) {
        std::string damaged = workbook;
        damage(damaged);
        const std::string file = write(std::string(name) + ".xls", damaged);
        try {
            OpenTextDataReader(TPlaceFileFormat::Spreadsheet, file);
            ADD_FAILURE() << name << " opened";
        } catch (const ETextDataError& error) {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos) << name << ": " << error.what();
        }
    }
}

TEST(GeneralFloat, WritesFifteenDigitsAndExponentsOnlyAtTheEnds)
{
    const std::pair<double, const char*> cases[] = {
        {51.5, "51.5"},         {-0.12, "-0.12"},        {0.00005, "5E-5"},   {0.0001, "0.0001"},
        {1e15, "1E15"},         {999999999999999, "999999999999999"},         {1.5e15, "1.5E15"},
        {123456.789, "123456.789"}, {0.1 + 0.2, "0.3"},  {-2e-7, "-2E-7"},    {0.0, "0"},
        {-0.0, "0"},            {1.0 / 3, "0.333333333333333"},               {1234567890123456789.0, "1.23456789012346E18"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatGeneralFloat(value), text) << value;
    EXPECT_EQ(FormatGeneralFloat(51.5, ','), "51,5");
    EXPECT_EQ(FormatGeneralFloat(0.000015, ','), "1,5E-5");
}

class SpreadsheetRows : public ::testing::Test {
protected:
    std::string Write(const std::vector<TXlsCell>& cells)
    {
        const std::string file = folder.file("places.xls");
        fixtures::WriteXlsSheetFile(cells, file);
        return file;
    }

    testing_support::ScratchFolder folder;
};

TEST_F(SpreadsheetRows, StartAtTheFirstUsedRowAndEndAfterTheLast)
{
    // Header on row 3 (index 2), columns B and C.
    const std::string file = Write({{2, 1, std::string("Label")}, {2, 2, std::string("Latitude")},
                                    {3, 1, std::string("Home")}, {3, 2, 51.5},
                                    {4, 1, std::string("Work")}});
    TXlsTextReader reader(file, '.');
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.ReadLine(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"Label", "Latitude"}));
    ASSERT_TRUE(reader.ReadLine(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"Home", "51.5"}));
    ASSERT_TRUE(reader.ReadLine(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"Work", ""}));
    EXPECT_FALSE(reader.ReadLine(fields));
    EXPECT_TRUE(fields.empty());
}

// Charts and macro sheets before the first worksheet are passed over, and a warning says which
// sheet was read; the Boolean and error cells are those of the worksheet too.
TEST_F(SpreadsheetRows, TheFirstWorksheetIsReadAfterChartsAndMacroSheets)
{
    const std::vector<TXlsCell> cells = {{0, 0, std::string("Label")}, {0, 1, std::string("Latitude")},
                                         {1, 0, std::string("Home")}, {1, 1, 51.5}, {2, 0, TXlsBoolean{true}}};
    const std::vector<TXlsCell> other = {{0, 0, std::string("Other")}, {1, 0, TXlsError{0x2A}}};
    const std::string file = folder.file("sheets.xls");
    const std::vector<fixtures::TXlsLeadingSheet> before = {
        {"Chart1", fixtures::TXlsLeadingSheet::Kind::Chart, other},
        {"Macro1", fixtures::TXlsLeadingSheet::Kind::MacroSheet, other}};
    const std::vector<std::byte> bytes = fixtures::BuildXlsSheetFile(cells, before);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    TXlsTextReader reader(file, '.');
    EXPECT_EQ(ReadAll(reader), (Rows{{"Label", "Latitude"}, {"Home", "51.5"}, {"Yes", ""}}));
    EXPECT_EQ(reader.Warnings(), std::vector<std::string>{"The worksheet \"Sheet1\" was read: the sheets before it "
                                                          "are no worksheets: \"Chart1\" (chart), \"Macro1\" (macro sheet)."});

    // The worksheet first: no warning.
    TXlsTextReader first(Write(cells), '.');
    EXPECT_EQ(ReadAll(first).size(), 3u);
    EXPECT_TRUE(first.Warnings().empty());
}

// An empty first worksheet gives no rows; the warning names it and the later worksheets that
// hold cells.
TEST_F(SpreadsheetRows, AnEmptyFirstWorksheetIsNamedWithTheSheetsThatHoldCells)
{
    const std::string file = folder.file("second.xls");
    const std::vector<std::byte> bytes =
        fixtures::BuildXlsSheetFile({}, {}, {{"Places", fixtures::XlsCellsOfTable({{"Label"}, {"Kent"}})}, {"Empty", {}}});
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    TXlsTextReader reader(file, '.');
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(ReadAll(reader).empty());
    EXPECT_EQ(reader.Warnings(), std::vector<std::string>{"The first worksheet, \"Sheet1\", is empty; only the first "
                                                          "worksheet is read, and the places may be on the worksheet "
                                                          "\"Places\"."});
    EXPECT_EQ(PlaceTableNotes(file, TPlaceFileFormat::Spreadsheet, TPlaceFieldMatching(std::vector<std::string>{}), reader.AtEnd()),
              std::vector<std::string>{"No places were read from second.xls: it holds no rows."});
}

TEST_F(SpreadsheetRows, NumbersUseTheDecimalSeparatorGiven)
{
    const std::string file = Write({{0, 0, 51.5}, {0, 1, 0.00005}, {0, 2, 1e15}, {0, 3, -0.12}, {0, 4, 1850.0}});
    TXlsTextReader point(file, '.');
    EXPECT_EQ(ReadAll(point), (Rows{{"51.5", "5E-5", "1E15", "-0.12", "1850"}}));
    TXlsTextReader comma(file, ',');
    EXPECT_EQ(ReadAll(comma), (Rows{{"51,5", "5E-5", "1E15", "-0,12", "1850"}}));
}

TEST_F(SpreadsheetRows, BooleansErrorsDatesAndTexts)
{
    const std::string file = Write({{0, 0, TXlsBoolean{true}}, {0, 1, TXlsBoolean{false}}, {0, 2, TXlsError{0x07}},
                                    {0, 3, TXlsDate{2}}, {0, 4, TXlsDate{18384}}, {0, 5, std::string("Zoë 😀")}});
    TXlsTextReader reader(file, '.');
    EXPECT_EQ(ReadAll(reader), (Rows{{"Yes", "No", "#DIV/0!", "2 Jan 1900", "1 May 1950", "Zoë 😀"}}));
}

TEST_F(SpreadsheetRows, RowsBeyond65535AreCountedWithoutWrapping)
{
    // The last row of a sheet: a 16-bit row counter would wrap to 0 and read forever.
    const std::string file = Write({{65533, 0, std::string("Label")}, {65534, 0, std::string("A")},
                                    {65535, 0, std::string("B")}});
    TXlsTextReader reader(file, '.');
    EXPECT_EQ(ReadAll(reader), (Rows{{"Label"}, {"A"}, {"B"}}));
}

// The spreadsheet library keeps a cell for every place in a sheet's used range: a file whose
// range claims far more cells than it could hold is refused before they are made, and a sheet
// of the same cells in a range of their size is read.
TEST_F(SpreadsheetRows, ASheetClaimingFarMoreCellsThanItHoldsIsRefusedCheaply)
{
    const std::string file = Write({{0, 0, std::string("Label")}, {65535, 255, std::string("Far")}});
    const child_process::TChildCost cost = child_process::RunInChild([&file] {
        try {
            TXlsTextReader reader(file, '.');
            return std::string("read");
        } catch (const ETextDataError& error) {
            return std::string(error.what());
        }
    });
    ASSERT_TRUE(cost.Finished) << cost.Result;
    EXPECT_EQ(cost.Result, "Cannot open " + file + ": its worksheets claim 16777216 cells, far more than the file holds");
    EXPECT_LT(cost.AddedMiB, 32);
    EXPECT_LT(cost.CpuSeconds, 10);

    const std::string near = Write({{0, 0, std::string("Label")}, {999, 99, std::string("Near")}});
    TXlsTextReader reader(near, '.');
    std::size_t rows = 0;
    for (std::vector<std::string> fields; reader.ReadLine(fields);)
        ++rows;
    EXPECT_EQ(rows, 1000u);
}

TEST_F(SpreadsheetRows, OneHeaderAndTwoDataRowsGiveThreeReads)
{
    const std::string file =
        Write(fixtures::XlsCellsOfTable({{"Label", "Place"}, {"Home", "Leeds"}, {"Work", "York"}}));
    TXlsTextReader reader(file, '.');
    std::vector<std::string> fields;
    EXPECT_TRUE(reader.ReadLine(fields));
    EXPECT_TRUE(reader.ReadLine(fields));
    EXPECT_TRUE(reader.ReadLine(fields));
    EXPECT_FALSE(reader.ReadLine(fields));
    EXPECT_FALSE(reader.ReadLine(fields));
}

TEST(XlsBoolErrWalk, StopsAtDamagedRecordsWithWhatItFound)
{
    const std::string workbook = fixtures::BuildXlsSheetWorkbook({{1, 2, TXlsBoolean{true}}, {5, 0, TXlsError{0x2A}}});
    const auto bytes = std::as_bytes(std::span(workbook.data(), workbook.size()));
    const TXlsBoolErrCells cells = ReadFirstSheetBoolErrCells(bytes);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(BoolErrCellText(cells.at(XlsCellKey(1, 2))), "Yes");
    EXPECT_EQ(BoolErrCellText(cells.at(XlsCellKey(5, 0))), "#N/A");
    // Cut anywhere, the walk ends quietly with the cells before the cut.
    for (std::size_t size = 0; size < bytes.size(); size += 7)
        EXPECT_LE(ReadFirstSheetBoolErrCells(bytes.first(size)).size(), 2u);
}

}  // namespace
}  // namespace orvane::atlas
