#pragma once

// What the place tools look places up in: the gazetteer and the user's personal place
// dictionary. The program's are those of the global data module; tests and tools give their own.
// Also the coordinate texts every place tool shows, in the user's preferred formats.

#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;

#include "places/coordinate_text.h"

namespace orvane::places {
class TPlaceDB;
class TPersonalPlaceList;
}  // namespace orvane::places

namespace orvane::atlas {

struct TPlaceSources {
    const places::TPlaceDB* PlaceDB = nullptr;
    places::TPersonalPlaceList* PersonalPlaces = nullptr;
};

// The global data module's gazetteer and dictionary; none without the module.
TPlaceSources GlobalPlaceSources();

// The preferred string and direction formats (their defaults without preferences).
places::CoordinateStringFormat PreferredStringFormat();
places::CoordinateDirectionFormat PreferredDirectionFormat();

// A latitude or longitude in `format` (the preferred one when none is given), with the preferred
// direction format and the program's decimal separator.
QString LatitudeText(double value, std::optional<places::CoordinateStringFormat> format = std::nullopt);
QString LongitudeText(double value, std::optional<places::CoordinateStringFormat> format = std::nullopt);

// The longest latitude and longitude texts of every coordinate format (degrees, minutes and
// seconds or decimal; N/S/E/W or +/-), as a box must be wide enough for them.
QStringList LongestLatitudeTexts();
QStringList LongestLongitudeTexts();

// Shows a point in a latitude and a longitude edit; both empty at exactly 0, 0 (no coordinates).
void ShowCoordinateTexts(QLineEdit& latitudeEdit, QLineEdit& longitudeEdit, double latitude, double longitude);

// Reads a typed coordinate with the program's decimal separator; an empty text reads 0.
std::optional<double> ReadLatitude(const QString& text);
std::optional<double> ReadLongitude(const QString& text);

}  // namespace orvane::atlas
