#pragma once

// Comma-separated text split into its fields, as the comma-separated place import reads it.
//
// Rules, character by character:
// - a comma ends a field; a comma at the very end of the line adds one more, empty field, so
//   "a," gives "a" and "" and ",," gives three empty fields;
// - a field that starts with a double quote runs to the closing quote and may hold commas; a
//   doubled quote inside it stands for one quote; blanks before that quote are dropped, so
//   `"Label", "Latitude"` gives "Label" and "Latitude";
// - after a closing quote the field runs on to the next comma, and whatever stands between the
//   quote and that comma is appended to it ("\"Smith\" ,1850" gives "Smith " and "1850"),
//   except where the opening quote stands alone before a comma (blanks at most between) and the
//   closing quote either has text after it or stands alone after a comma: then the opening quote
//   is a ditto mark, the field is that quote, and the line is read on from the comma after it, so
//   `",","Dover, Kent"` gives "\"" and "Dover, Kent", and `",",x` three fields, two ditto marks
//   and "x" (a cell that begins and ends with a comma reads as a ditto mark so, a lesser loss
//   than ditto marks side by side read as a cell);
// - quotes inside an unquoted field are ordinary characters;
// - a quote that is never closed is an ordinary character too, and the line is read on from it
//   as if it were any other letter: "a,\"b,c" gives "a", "\"b" and "c". So no text is lost, and
//   a ditto mark (a field of one quote, meaning "as above") stays a quote;
// - an empty line gives no field at all.
// Bytes are not interpreted otherwise: blanks, tabs and carriage returns belong to the fields,
// and UTF-8 text passes through unchanged.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// Appends the fields of `line` to `fields`; what `fields` held before is left as it was. At most
// `maxFields` are appended: the rest of the line is not read.
void SplitCSVLine(std::string_view line, std::vector<std::string>& fields,
                  std::size_t maxFields = std::numeric_limits<std::size_t>::max());

// The fields of `line` as a new list.
std::vector<std::string> SplitCSVLine(std::string_view line);

// Gets the chance to finish the record of `line`, whose quoted field opened by the quote at
// `quote` is still open at the line's end: it appends to `fields` the fields from that quote on
// and gives true, or leaves `fields` as it was and gives false.
using TCSVRecordContinuation =
    std::function<bool(std::string_view line, std::size_t quote, std::vector<std::string>& fields)>;

// SplitCSVLine for a reader of files whose cells may hold line breaks: the first quote of the
// line that stays open and is not a ditto mark (followed by a comma or the line's end, with blanks
// at most between) is offered to `continueRecord` before it is taken as an ordinary character.
void SplitCSVLine(std::string_view line, std::vector<std::string>& fields, std::size_t maxFields,
                  const TCSVRecordContinuation& continueRecord);

// How one scan of a record (a line, or lines joined by "\n") ended.
struct TCSVScan {
    enum class State {
        Complete,  // the fields were appended
        Open,      // the record ends inside the quoted field whose quote is at OpenQuote
        Broken,    // a quoted field holding a line break closes without a comma or the end after it
    };
    State Result = State::Complete;
    std::size_t OpenQuote = 0;  // within the record
};

struct TCSVScanRules {
    // `fields` is filled up to this size: the field in progress then is the last, and the rest of
    // the record is not read.
    std::size_t FieldLimit = std::numeric_limits<std::size_t>::max();
    // A quote at the record's start is an ordinary character.
    bool FirstQuotePlain = false;
    // A quoted field that holds a line break must close properly, its closing quote followed by a
    // comma or the record's end; anything else makes the record Broken. For records that a reader
    // joined from several lines, so that a stray quote does not merge rows.
    bool CloseAfterLineBreaks = false;
    // Every quoted field must close so, line breaks or not: for counting the cells of a line
    // that a stray quote may have merged.
    bool CloseEveryField = false;
};

// The one scan under SplitCSVLine: appends the fields of `record` by the rules above, except that
// a quote that is never closed is reported, not read on from. After Open, `fields` holds the
// fields before the one that the open quote begins, which are final; after Broken, what was
// appended is to be thrown away. An empty record gives no field at all.
TCSVScan ScanCSVRecord(std::string_view record, std::vector<std::string>& fields, const TCSVScanRules& rules = {});

}  // namespace orvane::atlas
