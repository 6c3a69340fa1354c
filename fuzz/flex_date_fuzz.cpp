// Date texts come from imported files and user typing: any bytes must parse or fail cleanly,
// and whatever parses must print and re-read without trouble.
#include "genealogy/flex_date.h"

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
    }
    return 0;
}
