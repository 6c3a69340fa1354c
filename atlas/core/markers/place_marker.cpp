#include "atlas/core/markers/place_marker.h"

#include <optional>

#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/locale_formats.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {
namespace {

// The seven decimals of a stored coordinate (degrees times 10,000,000), all written: six
// significant digits would move a marker by up to about 50 metres.
constexpr int kCoordinateDecimals = 7;

// A coordinate in degrees; nothing, noted as a value that could not be read, when its text is no
// number or lies beyond the globe.
std::optional<double> CoordinateOf(const TAppXMLElement& element, double limit)
{
    const std::optional<double> degrees = AppXMLParseFloat(element.Text());
    if (degrees && *degrees >= -limit && *degrees <= limit)
        return degrees;
    element.NoteUnread();
    return std::nullopt;
}

}  // namespace

double TPlaceMarker::GetLatitude() const { return genealogy::StoredToDegrees(Latitude); }

double TPlaceMarker::GetLongitude() const { return genealogy::StoredToDegrees(Longitude); }

void TPlaceMarker::SetLatitude(double degrees) { Latitude = genealogy::DegreesToStored(degrees); }

void TPlaceMarker::SetLongitude(double degrees) { Longitude = genealogy::DegreesToStored(degrees); }

void TPlaceMarker::SaveToXML(TAppXMLWriter& element) const
{
    element.WriteBool("visible", Visible, true);
    element.WriteText("label", Label, "");
    element.WriteText("date", genealogy::FlexDateToStr(Date, false, false), "");
    element.WriteText("name", Name, "");
    // The stored units written as their degrees, from the integer's digits.
    element.WriteFixed("latitude", Latitude, kCoordinateDecimals);
    element.WriteFixed("longitude", Longitude, kCoordinateDecimals);
    element.WriteBool("drawline", DrawLine, true);
}

void TPlaceMarker::LoadFromXML(const TAppXMLElement& element)
{
    // A missing coordinate is 0.
    std::optional<double> latitude = 0.0;
    std::optional<double> longitude = 0.0;
    for (const TAppXMLElement& child : element.Elements()) {
        const std::string_view name = child.Name();
        const std::string text = child.Text();
        if (name == "visible")
            Visible = child.TextAsBool(true);
        else if (name == "label")
            Label = text;
        else if (name == "date")
            Date = genealogy::StrToFlexDate(text, ProgramDateOrder()).date;
        else if (name == "name")
            Name = text;
        else if (name == "latitude")
            latitude = CoordinateOf(child, 90);
        else if (name == "longitude")
            longitude = CoordinateOf(child, 180);
        else if (name == "drawline")
            DrawLine = child.TextAsBool(true);
    }
    // Half a position would put the marker on the equator or the prime meridian, and the next
    // save would keep it there: a marker either of whose coordinates cannot be read is not
    // placed at all, as the editor leaves a place without coordinates.
    const bool placed = latitude && longitude;
    SetLatitude(placed ? *latitude : 0);
    SetLongitude(placed ? *longitude : 0);
}

}  // namespace orvane::atlas
