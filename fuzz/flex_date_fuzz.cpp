// Date texts come from imported files and user typing: any bytes must parse or fail cleanly,
// and whatever parses must print and re-read without trouble.
#include "genealogy/flex_date.h"
#include "genealogy/gedcom/gedcom_date.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace orvane::genealogy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const DateOrder order : {DateOrder::DayMonth, DateOrder::MonthDay}) {
        const ParsedFlexDate parsed = StrToFlexDate(text, order);
        const auto shortForm = FlexDateToStr(parsed.date, false, false);
        (void)FlexDateToStr(parsed.date, true, true);
        (void)FlexDateYearRange(parsed.date);
        (void)StrToFlexDatePart(text, order);
        if (!parsed.error) {
            // A parsed date is normalised, so printing it and reading it back must succeed.
            const ParsedFlexDate again = StrToFlexDate(shortForm, order);
            if (again.error)
                __builtin_trap();
        }
        // What the GEDCOM import keeps of any text prints, and reads back as the program's own
        // files read it.
        const TGedcomDate gedcom = ReadGedcomDate(text, order);
        const ParsedFlexDate kept = StrToFlexDate(FlexDateToStr(gedcom.Date, false, false), order, YearReading::Literal);
        if (kept.error)
            __builtin_trap();
        (void)FlexDateYearRange(gedcom.Date);
    }
    return 0;
}
