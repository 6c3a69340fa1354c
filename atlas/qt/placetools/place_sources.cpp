#include "atlas/qt/placetools/place_sources.h"

#include <QLineEdit>

#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/globals/globals_module.h"

namespace orvane::atlas {

TPlaceSources GlobalPlaceSources()
{
    if (!HasGlobals())
        return {};
    return {&modGlobals().PlaceDB(), &modGlobals().PersonalPlaceList()};
}

places::CoordinateStringFormat PreferredStringFormat()
{
    return HasPreferences() ? Preferences().LatLongStringFormat : places::CoordinateStringFormat::DegreesMinutesSeconds;
}

places::CoordinateDirectionFormat PreferredDirectionFormat()
{
    return HasPreferences() ? Preferences().LatLongDirectionFormat : places::CoordinateDirectionFormat::Compass;
}

QString LatitudeText(double value, std::optional<places::CoordinateStringFormat> format)
{
    return QString::fromStdString(places::LatitudeToStr(format.value_or(PreferredStringFormat()),
                                                        PreferredDirectionFormat(), value, ProgramDecimalSeparator()));
}

QString LongitudeText(double value, std::optional<places::CoordinateStringFormat> format)
{
    return QString::fromStdString(places::LongitudeToStr(format.value_or(PreferredStringFormat()),
                                                         PreferredDirectionFormat(), value, ProgramDecimalSeparator()));
}

void ShowCoordinateTexts(QLineEdit& latitudeEdit, QLineEdit& longitudeEdit, double latitude, double longitude)
{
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
    return places::StrToLatitude(text.trimmed().toStdString(), ProgramDecimalSeparator());
}

std::optional<double> ReadLongitude(const QString& text)
{
    return places::StrToLongitude(text.trimmed().toStdString(), ProgramDecimalSeparator());
}

}  // namespace orvane::atlas
