// orvtool commands for the genealogy data: dates as the program reads and writes them, and the
// database's XML form read and written again.
#include "command.h"

#include "genealogy/flex_date.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"

#include <ostream>
#include <string>

namespace orvtool {
namespace {

using namespace orvane::genealogy;

int printDate(const Invocation& call)
{
    DateOrder order = DateOrder::DayMonth;
    std::string text;
    for (const auto& arg : call.args) {
        if (arg == "--dmy")
            order = DateOrder::DayMonth;
        else if (arg == "--mdy")
            order = DateOrder::MonthDay;
        else
            text += (text.empty() ? "" : " ") + arg;
    }
    const ParsedFlexDate parsed = StrToFlexDate(text, order);
    if (parsed.error) {
        call.err << "orvtool date: cannot read the date '" << text << "'\n";
        return 1;
    }
    call.out << FlexDateToStr(parsed.date, false, false) << "\n"
             << QualifierName(parsed.date.Date1.Qualifier) << "\n"
             << FlexDatePartSortKey(parsed.date.Date1) << "\n";
    return 0;
}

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
    {"date", "[--dmy|--mdy] TEXT",
     "reads a genealogical date and prints it as the program writes it, its qualifier and its sort key",
     printDate}};

const CommandRegistration gendbRoundTrip{
    {"gendb-roundtrip", "IN.xml OUT.xml", "reads a GenDB.xml genealogy and writes it again", roundTripGenDB}};

}  // namespace
}  // namespace orvtool
