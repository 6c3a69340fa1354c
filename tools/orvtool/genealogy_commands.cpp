// orvtool commands for the genealogy data: dates as the program reads and writes them.
#include "command.h"

#include "genealogy/flex_date.h"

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

const CommandRegistration date{
    {"date", "[--dmy|--mdy] TEXT",
     "reads a genealogical date and prints it as the program writes it, its qualifier and its sort key",
     printDate}};

}  // namespace
}  // namespace orvtool
