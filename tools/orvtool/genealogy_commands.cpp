// orvtool commands for the genealogy data: dates as the program reads and writes them, and the
// database's XML form read and written again.
#include "command.h"

#include "genealogy/flex_date.h"
#include "genealogy/gedcom/gedcom_date.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"

#include <limits>
#include <ostream>
#include <string>

namespace orvtool {
namespace {

using namespace orvane::genealogy;

// Prints one part on one line: "empty" for an empty part, otherwise day, month, the year's
// magnitude, an era taken from the year's sign, and the qualifier. For example, Year -44 prints
// "year 44, era BC", and Year 0 prints "year 0, era none".
void printPart(std::ostream& out, const char* name, const TFlexDatePart& part)
{
    out << name << ": ";
    if (FlexDatePartIsEmpty(part)) {
        out << "empty\n";
        return;
    }
    // The int{...} conversions print the day, month and year as numbers.
    out << "day " << int{part.Day} << ", month " << int{part.Month} << ", year "
        << (part.Year < 0 ? -int{part.Year} : int{part.Year}) << ", era "
        << (part.Year < 0 ? "BC" : (part.Year > 0 ? "AD" : "none")) << ", qualifier " << QualifierName(part.Qualifier)
        << "\n";
}

// Flags may appear anywhere, and the last of --dmy or --mdy wins; the default is day first. All
// other arguments are joined with single spaces, so "12 Mar 1850" may be passed unquoted as three
// arguments.
int printDate(const Invocation& call)
{
    DateOrder order = DateOrder::DayMonth;
    bool gedcom = false;
    std::string text;
    for (const auto& arg : call.args) {
        if (arg == "--dmy")
            order = DateOrder::DayMonth;
        else if (arg == "--mdy")
            order = DateOrder::MonthDay;
        else if (arg == "--gedcom")
            gedcom = true;
        else
            text += (text.empty() ? "" : " ") + arg;
    }
    TFlexDate date;
    if (gedcom) {
        // As the GEDCOM import reads it: what it could not read is reported, what it kept shown.
        const TGedcomDate read = ReadGedcomDate(text, order);
        // A GEDCOM date that is only partly read gives a warning, not a failure. What was kept is
        // still printed, and the exit status stays 0.
        if (!read.FullyRead)
            call.err << "orvtool date: not fully read as a GEDCOM date: '" << text << "'\n";
        date = read.Date;
    } else {
        const ParsedFlexDate parsed = StrToFlexDate(text, order);
        // In the plain reading, failure is final: the command exits with 1 and prints nothing on
        // stdout.
        if (parsed.error) {
            call.err << "orvtool date: cannot read the date '" << text << "'\n";
            return 1;
        }
        date = parsed.date;
    }
    // Prints the short form, the first part's qualifier and its sort key, then the long form and
    // the range kind.
    call.out << FlexDateToStr(date, false, false) << "\n"
             << QualifierName(date.Date1.Qualifier) << "\n"
             << FlexDatePartSortKey(date.Date1) << "\n"
             << "long: " << FlexDateToStr(date, true, true) << "\n"
             << "range: " << RangeKindName(date.Range) << "\n";
    printPart(call.out, "date1", date.Date1);
    printPart(call.out, "date2", date.Date2);
    const FlexYearRange years = FlexDateYearRange(date);
    // The years line is left out for an empty date. It is also left out when the first year is the
    // int32 minimum, which this code takes to mean there is no known span.
    if (!FlexDateIsEmpty(date) && years.firstYear != std::numeric_limits<std::int32_t>::min())
        call.out << "years: " << years.firstYear << " to " << years.lastYear << "\n";
    return 0;
}

// Opens IN.xml with the XML reader and saves it to OUT.xml with the XML writer, then prints five
// counts. A failure in either step exits with 1 and shows LastError.
int roundTripGenDB(const Invocation& call)
{
    if (call.args.size() != 2) {
        call.err << "usage: orvtool gendb-roundtrip IN.xml OUT.xml\n";
        return 2;
    }
    TGenDatabase database;
    if (!database.Open(call.args[0], GenReaderClass<TGenXMLReader>())) {
        call.err << "orvtool gendb-roundtrip: " << database.LastError() << "\n";
        return 1;
    }
    if (!database.Save(call.args[1], GenWriterClass<TGenXMLWriter>())) {
        call.err << "orvtool gendb-roundtrip: " << database.LastError() << "\n";
        return 1;
    }
    call.out << database.Individuals.GetCount() << " individuals\n"
             << database.Families.GetCount() << " families\n"
             << database.Events.GetCount() << " events\n"
             << database.EventTypes.GetCount() << " event types\n"
             << database.Places.GetCount() << " places\n";
    return 0;
}

const CommandRegistration date{
    {"date", "[--dmy|--mdy] [--gedcom] TEXT",
     "reads a genealogical date (with --gedcom as the GEDCOM import reads a DATE value) and prints it as the program "
     "writes it, its qualifier and its sort key, then its long form, range, parts with their era and span of years",
     printDate}};

const CommandRegistration gendbRoundTrip{
    {"gendb-roundtrip", "IN.xml OUT.xml", "reads a GenDB.xml genealogy and writes it again", roundTripGenDB}};

}  // namespace
}  // namespace orvtool
