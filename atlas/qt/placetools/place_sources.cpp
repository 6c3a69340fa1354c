/*
 * Supplies the place tools with their sources and with coordinate text in the user's formats.
 * GlobalPlaceSources and the Preferred* functions fall back to null pointers or fixed formats when
 * the global module or the preferences are absent, so the tools still run without them. All
 * formatting and reading goes through the places library's LatitudeToStr, LongitudeToStr and
 * StrTo* functions, always with ProgramDecimalSeparator.
 */
#include "atlas/qt/placetools/place_sources.h"

#include <QLineEdit>

#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/globals/globals_module.h"

namespace orvane::atlas {

TPlaceSources GlobalPlaceSources()
{
    // The braces give both pointers their default of null.
    if (!HasGlobals())
        return {};
    return {&modGlobals().PlaceDB(), &modGlobals().PersonalPlaceList()};
}

places::CoordinateStringFormat PreferredStringFormat()
{
    // Degrees, minutes and seconds is used when no preferences exist.
    return HasPreferences() ? Preferences().LatLongStringFormat : places::CoordinateStringFormat::DegreesMinutesSeconds;
}

places::CoordinateDirectionFormat PreferredDirectionFormat()
{
    return HasPreferences() ? Preferences().LatLongDirectionFormat : places::CoordinateDirectionFormat::Compass;
}

QString LatitudeText(double value, std::optional<places::CoordinateStringFormat> format)
{
    // A given format replaces only the string format; the direction format always comes from the
    // preferences.
    return QString::fromStdString(places::LatitudeToStr(format.value_or(PreferredStringFormat()),
                                                        PreferredDirectionFormat(), value, ProgramDecimalSeparator()));
}

QString LongitudeText(double value, std::optional<places::CoordinateStringFormat> format)
{
    return QString::fromStdString(places::LongitudeToStr(format.value_or(PreferredStringFormat()),
                                                         PreferredDirectionFormat(), value, ProgramDecimalSeparator()));
}

namespace {

// The texts of the values in every format; the widest digits are the same width in the fonts in
// use, so the largest values with the most digits give the longest texts.
QStringList EveryFormatOf(std::initializer_list<double> values, bool latitude)
{
    QStringList texts;
    // 2 string formats × 2 direction formats × 3 values give 12 texts, in that nesting order.
    for (const auto stringFormat : {places::CoordinateStringFormat::DegreesMinutesSeconds, places::CoordinateStringFormat::Decimal})
        for (const auto direction : {places::CoordinateDirectionFormat::Compass, places::CoordinateDirectionFormat::Sign})
            for (const double value : values)
                texts << QString::fromStdString(latitude ? places::LatitudeToStr(stringFormat, direction, value, ProgramDecimalSeparator())
                                                         : places::LongitudeToStr(stringFormat, direction, value, ProgramDecimalSeparator()));
    return texts;
}

}  // namespace

QStringList LongestLatitudeTexts()
{
    // Measuring every value in every format lets a box fit whichever format is chosen later.
    return EveryFormatOf({-89.9999999, -88.8888888, 89.9999999}, true);
}

QStringList LongestLongitudeTexts()
{
    return EveryFormatOf({-179.9999999, -178.8888888, 179.9999999}, false);
}

void ShowCoordinateTexts(QLineEdit& latitudeEdit, QLineEdit& longitudeEdit, double latitude, double longitude)
{
    // Only the exact pair counts as "none": a point such as 0, 12.5 still shows both texts,
    // including the zero latitude.
    if (latitude == 0 && longitude == 0) {
        latitudeEdit.clear();
        longitudeEdit.clear();
        return;
    }
    latitudeEdit.setText(LatitudeText(latitude));
    longitudeEdit.setText(LongitudeText(longitude));
}

std::optional<double> ReadLatitude(const QString& text)
{
    // The text is trimmed first, so " 51.5 " reads the same as "51.5"; StrToLatitude decides what
    // fails to read.
    return places::StrToLatitude(text.trimmed().toStdString(), ProgramDecimalSeparator());
}

std::optional<double> ReadLongitude(const QString& text)
{
    return places::StrToLongitude(text.trimmed().toStdString(), ProgramDecimalSeparator());
}

}  // namespace orvane::atlas
