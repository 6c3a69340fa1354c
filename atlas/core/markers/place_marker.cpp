#include "atlas/core/markers/place_marker.h"

#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/locale_formats.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {
namespace {

// The seven decimals of a stored coordinate (degrees times 10,000,000), all written: six
// significant digits would move a marker by up to about 50 metres.
constexpr int kCoordinateDecimals = 7;

// A coordinate beyond the globe reads as 0 (not placed), as the place marker editor takes it,
// and is noted as a value that could not be read.
double WithinOrZero(const TAppXMLElement& element, double limit)
{
    const double degrees = element.TextAsFloat(0);
    if (degrees >= -limit && degrees <= limit)
        return degrees;
    element.NoteUnread();
    return 0;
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
            SetLatitude(WithinOrZero(child, 90));
        else if (name == "longitude")
            SetLongitude(WithinOrZero(child, 180));
        else if (name == "drawline")
            DrawLine = child.TextAsBool(true);
    }
}

}  // namespace orvane::atlas
