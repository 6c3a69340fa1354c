#pragma once

// Comma-separated place tables shaped like the ones people bring, with the rows the place
// import's reader gives and what it and the import tell the user. The reader tests read them
// straight; the wizard's tests read them through the wizard and through `orvtool import-rows`,
// so that both say the same.
//
// Every table has the header Label, Latitude, Longitude, or five columns where ditto marks and
// stray quotes stand in the middle or at the end of a line, unless the header is the point of the
// case. Each row gives coordinates, or no place to look up: the wizard asks the user of places it
// cannot find.

#include <string>
#include <vector>

namespace orvane::atlas::place_row_cases {

struct TPlaceRowCase {
    const char* name;
    std::string bytes;
    // Every row, the header first.
    std::vector<std::vector<std::string>> rows;
    // The reader's warnings, in order.
    std::vector<std::string> warnings;
    // What the import says of the table (PlaceTableNotes), the file being "places.csv".
    std::vector<std::string> notes;
};

inline std::string TwelveLineCell()
{
    std::string cell = "\"Notes 1";
    for (int line = 2; line <= 12; ++line)
        cell += "\nline " + std::to_string(line);
    return cell + "\",51,0";
}

inline std::vector<std::vector<std::string>> TwelveLineCellRows()
{
    std::vector<std::vector<std::string>> rows{{"Label", "Latitude", "Longitude"}, {"\"Notes 1"}};
    for (int line = 2; line <= 11; ++line)
        rows.push_back({"line " + std::to_string(line)});
    rows.push_back({"line 12\"", "51", "0"});
    rows.push_back({"Dover", "51.1", "1.3"});
    return rows;
}

inline std::vector<TPlaceRowCase> PlaceRowCases()
{
    const std::vector<std::string> header{"Label", "Latitude", "Longitude"};
    const std::string header5 = "Label,Year,Place,Latitude,Longitude\n";
    const std::vector<std::string> headers5{"Label", "Year", "Place", "Latitude", "Longitude"};
    return {
        // A ditto mark with a blank after it, then a plain one: the first quote must not make one
        // cell of both lines, which would lose the second row and give its coordinates to the
        // first. A ditto mark is one wherever it stands.
        {"DittoWithABlankThenADitto",
         "Label,Latitude,Longitude\nKent,51.2,0.5\n\" ,51.3,0.6\n\",51.4,0.7\n",
         {header, {"Kent", "51.2", "0.5"}, {"\" ", "51.3", "0.6"}, {"\"", "51.4", "0.7"}},
         {},
         {}},
        {"DittoWithABlankThenADittoInTheMiddle",
         header5 + "Ann,1851,Kent,51.2,0.5\nBob,1861,\" ,51.3,0.6\nCid,1871,\",51.4,0.7\n",
         {headers5, {"Ann", "1851", "Kent", "51.2", "0.5"}, {"Bob", "1861", "\" ", "51.3", "0.6"},
          {"Cid", "1871", "\"", "51.4", "0.7"}},
         {},
         {}},
        {"DittoMarksSideBySide",
         header5 + "Ann,1851,Kent,51.2,0.5\nBob,\",\",51.3,0.6\nCid,\" , \",51.4,0.7\n",
         {headers5, {"Ann", "1851", "Kent", "51.2", "0.5"}, {"Bob", "\"", "\"", "51.3", "0.6"},
          {"Cid", "\" ", " \"", "51.4", "0.7"}},
         {},
         {}},
        {"StrayQuoteThenADitto",
         "Label,Latitude,Longitude\n\"Kent,51.2,0.5\nDeal,51.22,1.4\n\",51.4,0.7\n",
         {header, {"\"Kent", "51.2", "0.5"}, {"Deal", "51.22", "1.4"}, {"\"", "51.4", "0.7"}},
         {"Lines 2 to 4 were read as rows: the quote on line 2 is closed only by the ditto mark (\") on line 4."},
         {}},
        {"StrayQuoteThenADittoInTheMiddle",
         header5 + "Ann,1851,\"Kent,51.2,0.5\nBob,1861,\",51.3,0.6\n",
         {headers5, {"Ann", "1851", "\"Kent", "51.2", "0.5"}, {"Bob", "1861", "\"", "51.3", "0.6"}},
         {"Lines 2 and 3 were read as rows: the quote on line 2 is closed only by the ditto mark (\") on line 3."},
         {}},
        // The line with the ditto mark is shorter than the header row.
        {"StrayQuoteThenAShortDittoLine",
         header5 + "Ann,1851,\"Kent,51.2,0.5\n\",1861\n",
         {headers5, {"Ann", "1851", "\"Kent", "51.2", "0.5"}, {"\"", "1861"}},
         {"Lines 2 and 3 were read as rows: the quote on line 2 is closed only by the ditto mark (\") on line 3."},
         {}},
        // A stray quote that a quote on the next line closes: both lines are rows.
        {"StrayQuoteClosedOnTheNextLine",
         header5 + "Ann,1851,\"Kent,51.2,0.5\nBob,1861,Leeds\",53.8,-1.55\n",
         {headers5, {"Ann", "1851", "\"Kent", "51.2", "0.5"}, {"Bob", "1861", "Leeds\"", "53.8", "-1.55"}},
         {"Lines 2 and 3 were read as rows: the quote on line 2 begins no cell of several lines: line 3, where a "
          "quote closes it, reads as a row of its own, as line 2 does."},
         {}},
        {"StrayQuoteInTheLastColumnClosedOnTheNextLine",
         "Label,Place,Latitude,Longitude,Notes\nAnn,Kent,51.2,0.5,\"first\nBob,Leeds,53.8,-1.55,second\"\n",
         {{"Label", "Place", "Latitude", "Longitude", "Notes"},
          {"Ann", "Kent", "51.2", "0.5", "\"first"},
          {"Bob", "Leeds", "53.8", "-1.55", "second\""}},
         {"Lines 2 and 3 were read as rows: the quote on line 2 begins no cell of several lines: line 3, where a "
          "quote closes it, reads as a row of its own, as line 2 does."},
         {}},
        // Two columns tell too little: the lines stay one row, and a warning says what a stray
        // quote would have done.
        {"TwoColumnsInDoubt",
         "Label,Notes\nAnn,\"first\nBob,second\"\n",
         {{"Label", "Notes"}, {"Ann", "first\nBob,second"}},
         {"Lines 2 and 3 were read as one row, the quote on line 2 opening a cell that line 3 closes; if it is a "
          "stray quote, each line is a row of its own."},
         {}},
        // A stray quote closed by a quote lines later, with a whole row between them: the lines
        // are rows, not one cell that would give the first row the last one's coordinates.
        {"StrayQuoteClosedRowsLater",
         "Label,Latitude,Longitude\n\"Kent,51.2,0.5\nDeal,51.22,1.4\nDover\",51.1,1.3\n",
         {header, {"\"Kent", "51.2", "0.5"}, {"Deal", "51.22", "1.4"}, {"Dover\"", "51.1", "1.3"}},
         {"Lines 2 to 4 were read as rows: the quote on line 2 begins no cell of several lines: line 3 inside it "
          "reads as a row of its own, as line 2 does."},
         {}},
        // A cell of several lines that holds commas stays one cell while no line inside it is a
        // whole row.
        {"CellOfThreeLinesWithCommas",
         "Label,Latitude,Longitude\n\"Flat 2, High St,\nDover\nKent\",51.1,1.3\n",
         {header, {"Flat 2, High St,\nDover\nKent", "51.1", "1.3"}},
         {},
         {}},
        // A cell that truly holds a line break stays one cell.
        {"CellOfTwoLines",
         "Label,Latitude,Longitude\n\"Home\nFarm\",51.2,0.5\n\"Mill\",\"51.3\",0.6\n",
         {header, {"Home\nFarm", "51.2", "0.5"}, {"Mill", "51.3", "0.6"}},
         {},
         {}},
        // Old Mac files end their lines with a carriage return alone; one may end in a line feed,
        // and a lone carriage return ends a line in any file.
        {"CarriageReturnLineEnds",
         "Label,Latitude,Longitude\rKent,51.2,0.5\rDover,51.1,1.3\r",
         {header, {"Kent", "51.2", "0.5"}, {"Dover", "51.1", "1.3"}},
         {},
         {}},
        {"CarriageReturnLinesEndingInALineFeed",
         "Label,Latitude,Longitude\rKent,51.2,0.5\rDover,51.1,1.3\n",
         {header, {"Kent", "51.2", "0.5"}, {"Dover", "51.1", "1.3"}},
         {},
         {}},
        {"LoneCarriageReturnAmongLineFeeds",
         "Label,Latitude,Longitude\nAnn,51.2,0.5\rBob,51.3,0.6\nCid,51.4,0.7\n",
         {header, {"Ann", "51.2", "0.5"}, {"Bob", "51.3", "0.6"}, {"Cid", "51.4", "0.7"}},
         {},
         {}},
        // Written by a CR LF writer whose line ends were converted once more.
        {"CrCrLfLineEnds",
         "Label,Latitude,Longitude\r\r\nKent,51.2,0.5\r\r\nDover,51.1,1.3\r\r\n",
         {header, {"Kent", "51.2", "0.5"}, {"Dover", "51.1", "1.3"}},
         {},
         {}},
        // Names are matched trimmed, as values are read.
        {"BlankAfterEachComma",
         "Label, Latitude, Longitude\nKent, 51.2, 0.5\n",
         {{"Label", " Latitude", " Longitude"}, {"Kent", " 51.2", " 0.5"}},
         {},
         {}},
        {"QuotedNamesAndCellsAfterBlanks",
         "\"Label\", \"Latitude\", \"Longitude\"\r\n\"Dover, Kent\", \"51.1\", \"1.3\"\r\n\" , 51.2, 0.5\r\n",
         {header, {"Dover, Kent", "51.1", "1.3"}, {"\" ", " 51.2", " 0.5"}},
         {},
         {}},
        {"SemicolonSeparated",
         "Label;Latitude;Longitude\nKent;51,2;0,5\n",
         {{"Label;Latitude;Longitude"}, {"Kent;51", "2;0", "5"}},
         {},
         {"places.csv has one column; is it separated by semicolons?",
          "None of the columns of places.csv is matched to a field."}},
        {"TwelveLineCell",
         "Label,Latitude,Longitude\n" + TwelveLineCell() + "\nDover,51.1,1.3\n",
         TwelveLineCellRows(),
         {"Line 2: a quoted cell runs on to line 13, beyond the 10 lines or 32767 bytes a cell may hold; its lines "
          "were read as rows."},
         {}},
        {"NulInACell",
         std::string("Label,Latitude,Longitude\nPl") + '\0' + "ce,51.2,0.5\n",
         {header, {"Plce", "51.2", "0.5"}},
         {"Line 2: a NUL character was dropped; the rest of the text was kept."},
         {}},
        {"HeaderOnly",
         "Label,Latitude,Longitude\n",
         {header},
         {},
         {"No places were read from places.csv: it has no rows below its header row."}},
    };
}

}  // namespace orvane::atlas::place_row_cases
