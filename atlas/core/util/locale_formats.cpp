/*
 * Keeps the program's number and date conventions in one atomic word that holds either an override
 * or zero. With no override, the getters fall back to the system locale's conventions, read once
 * through newlocale and nl_langinfo_l. SetLocaleFormats and ResetLocaleFormats only store the word
 * and every getter loads it, so a change shows in later calls on any thread. ScopedLocaleFormats
 * saves the override that was active, not the system answer, and restores it or clears the word
 * when destroyed.
 */
#include "atlas/core/util/locale_formats.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include <langinfo.h>
#include <locale.h>

namespace orvane::atlas {

namespace {

// The override packed in one atomic word: 0 for none, else a set flag, the date order and the
// separator byte.
constexpr std::uint32_t kSetFlag = 0x10000;
// Zero is reserved for "no override". kSetFlag keeps a packed override nonzero even when the order
// and separator bits are both zero.
std::atomic<std::uint32_t> overrideWord{0};

std::uint32_t Pack(const LocaleFormats& formats)
{
    // Bits 0 to 7 hold the separator byte, bits 8 to 15 the DateOrder value and bit 16 the set
    // flag; Unpack reads back the low two bytes and ignores the flag.
    return kSetFlag | static_cast<std::uint32_t>(formats.DateOrder) << 8
           | static_cast<unsigned char>(formats.DecimalSeparator);
}

LocaleFormats Unpack(std::uint32_t word)
{
    return {static_cast<char>(word & 0xFF), static_cast<genealogy::DateOrder>((word >> 8) & 0xFF)};
}

std::optional<std::uint32_t> Current()
{
    const std::uint32_t word = overrideWord.load(std::memory_order_acquire);
    if (word == 0)
        return std::nullopt;
    return word;
}

}  // namespace

genealogy::DateOrder DateOrderOfFormat(std::string_view format)
{
    // Stopping one short of the end means a lone trailing "%" is never followed past the text. The
    // inner loop keeps i at the last index at most.
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        // Flags, a width and the E and O modifiers may stand between "%" and the conversion.
        while (i + 1 < format.size() && std::strchr("_-0^#EO123456789", format[i]) != nullptr)
            ++i;
        // The first day or month conversion decides: "%d.%m.%Y" gives DayMonth at "%d". "%%" is
        // read as '%' here, hits the default case, and so is skipped as a literal.
        switch (format[i]) {
        case 'd':
        case 'e':
            return genealogy::DateOrder::DayMonth;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
        case 'D':
            return genealogy::DateOrder::MonthDay;
        default:
            break;
        }
    }
    return genealogy::DateOrder::DayMonth;
}

std::optional<LocaleFormats> LocaleFormatsOf(const char* localeName)
{
    const locale_t locale = ::newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, localeName, locale_t{});
    if (locale == locale_t{})
        return std::nullopt;
    LocaleFormats formats;
    const char* radix = ::nl_langinfo_l(RADIXCHAR, locale);
    // Only a one-byte "," or "." is taken; any other radix text leaves the default '.'.
    if (radix != nullptr && (std::strcmp(radix, ",") == 0 || std::strcmp(radix, ".") == 0))
        formats.DecimalSeparator = radix[0];
    const char* dateFormat = ::nl_langinfo_l(D_FMT, locale);
    // A missing D_FMT is read as "%m/%d/%y", which gives month first.
    formats.DateOrder = DateOrderOfFormat(dateFormat != nullptr ? dateFormat : "%m/%d/%y");
    ::freelocale(locale);
    return formats;
}

std::string ShortMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    // The environment's locale if the system has it, else the C locale, so an unknown locale gives
    // the English abbreviations.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t{});
    if (locale == locale_t{})
        locale = ::newlocale(LC_TIME_MASK, "C", locale_t{});
    if (locale == locale_t{})
        return {};
    // Relies on ABMON_1 to ABMON_12 being consecutive items: month 3 reads ABMON_1 + 2.
    const char* name = ::nl_langinfo_l(static_cast<nl_item>(ABMON_1 + month - 1), locale);
    // The text belongs to the locale object, so it is copied before freelocale.
    std::string result = name != nullptr ? name : "";
    ::freelocale(locale);
    return result;
}

LocaleFormats SystemLocaleFormats()
{
    // The lambda runs once, on the first call, as a function-local static, whose initialisation
    // the language makes thread-safe; later changes to the environment are not seen.
    static const LocaleFormats system = [] {
        if (const auto formats = LocaleFormatsOf(""))
            return *formats;
        return LocaleFormatsOf("C").value_or(LocaleFormats{});
    }();
    return system;
}

LocaleFormats ProgramLocaleFormats()
{
    if (const auto word = Current())
        return Unpack(*word);
    return SystemLocaleFormats();
}

char ProgramDecimalSeparator()
{
    return ProgramLocaleFormats().DecimalSeparator;
}

genealogy::DateOrder ProgramDateOrder()
{
    return ProgramLocaleFormats().DateOrder;
}

void SetLocaleFormats(const LocaleFormats& formats)
{
    LocaleFormats checked = formats;
    // Keeps the field's "." or "," invariant for whatever the caller passes.
    if (checked.DecimalSeparator != ',')
        checked.DecimalSeparator = '.';
    overrideWord.store(Pack(checked), std::memory_order_release);
}

void ResetLocaleFormats()
{
    overrideWord.store(0, std::memory_order_release);
}

ScopedLocaleFormats::ScopedLocaleFormats(const LocaleFormats& formats)
{
    // Only an active override is remembered. With none, the destructor resets rather than turning
    // the system answer into an override.
    if (const auto word = Current())
        previous_ = Unpack(*word);
    SetLocaleFormats(formats);
}

ScopedLocaleFormats::~ScopedLocaleFormats()
{
    if (previous_)
        SetLocaleFormats(*previous_);
    else
        ResetLocaleFormats();
}

}  // namespace orvane::atlas
