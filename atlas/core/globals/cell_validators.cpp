/*
 * Checks the texts of date and coordinate cells and rewrites valid ones in the program's own form.
 * A result is either Valid with a Value or invalid with an Error text.
 */
#include "atlas/core/globals/cell_validators.h"

#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/locale_formats.h"
#include "genealogy/flex_date.h"
#include "places/coordinate_text.h"

namespace orvane::atlas {
namespace {

// An invalid result carries only the message, with an empty value.
TCellValidation Invalid(std::string_view message) { return {false, {}, std::string(message)}; }

TCellValidation ValidateCoordinate(std::string_view text, bool latitude)
{
    // The same separator is used to read and to write, so the rewritten text reads back under the
    // same setting.
    const char separator = ProgramDecimalSeparator();
    const std::optional<double> value =
        latitude ? places::StrToLatitude(text, separator) : places::StrToLongitude(text, separator);
    if (!value)
        return Invalid(latitude ? kInvalidLatitudeMessage : kInvalidLongitudeMessage);
    auto stringFormat = places::CoordinateStringFormat::DegreesMinutesSeconds;
    auto directionFormat = places::CoordinateDirectionFormat::Compass;
    // Without installed preferences the coordinate is written in degrees, minutes and seconds with
    // compass directions.
    if (HasPreferences()) {
        stringFormat = Preferences().LatLongStringFormat;
        directionFormat = Preferences().LatLongDirectionFormat;
    }
    return {true, places::LatLongToStr(latitude, stringFormat, directionFormat, *value, separator), {}};
}

}  // namespace

TCellValidation ValidateDateCell(std::string_view text)
{
    // The text is read in the program's date order. Any parse error gives the one date message,
    // whatever went wrong.
    const genealogy::ParsedFlexDate parsed = genealogy::StrToFlexDate(text, ProgramDateOrder());
    if (parsed.error)
        return Invalid(kInvalidDateMessage);
    return {true, genealogy::FlexDateToStr(parsed.date, true, true), {}};
}

TCellValidation ValidateLatitudeCell(std::string_view text) { return ValidateCoordinate(text, true); }

TCellValidation ValidateLongitudeCell(std::string_view text) { return ValidateCoordinate(text, false); }

}  // namespace orvane::atlas
