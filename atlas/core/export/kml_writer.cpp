/*
 * Writes the atlas's visible marker sets as KML placemarks straight to a stream. WriteKml walks
 * each set's symbol layer, gets the coordinates and a name for every symbol through PlaceDegrees
 * and PlacemarkName, and escapes the name with KmlText, which keeps to the characters XML 1.0
 * allows.
 */
#include "atlas/core/export/kml_writer.h"

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/core/util/general_float.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "genealogy/gen_items.h"
#include "text/utf8.h"

#include <optional>
#include <ostream>

namespace orvane::atlas {

namespace {

// A plain pair of coordinates, so both kinds of place are reported alike.
struct Degrees {
    double Latitude;
    double Longitude;
};

// The coordinates of a genealogy place or a place marker; nothing for anything else.
std::optional<Degrees> PlaceDegrees(const TMarkerPlace& place)
{
    // The variant holds pointers, and a null pointer of either kind is treated like a place
    // without coordinates.
    if (const auto* genPlace = std::get_if<const genealogy::TGenPlace*>(&place); genPlace != nullptr && *genPlace != nullptr)
        return Degrees{(*genPlace)->GetLatitude(), (*genPlace)->GetLongitude()};
    if (const auto* marker = std::get_if<const TPlaceMarker*>(&place); marker != nullptr && *marker != nullptr)
        return Degrees{(*marker)->GetLatitude(), (*marker)->GetLongitude()};
    return std::nullopt;
}

// A placemark's name: the symbol's hint, or when that is empty (a label template whose parts are
// all empty, such as the short place of ", England"), what the map's hint shows in its stead: the
// genealogy place's full name or the place marker's place text.
std::string PlacemarkName(const TMarkerSymbol& symbol)
{
    std::string hint = symbol.GetHint();
    if (!hint.empty())
        return hint;
    const TMarkerPlace& place = symbol.Place();
    if (const auto* genPlace = std::get_if<const genealogy::TGenPlace*>(&place); genPlace != nullptr && *genPlace != nullptr)
        return (*genPlace)->GetFullName();
    if (const auto* marker = std::get_if<const TPlaceMarker*>(&place); marker != nullptr && *marker != nullptr)
        return (*marker)->Name;
    // Neither kind of place, or a null one: the empty hint is returned as it is.
    return hint;
}

bool XmlCanHold(char32_t c)
{
    // The Char range of XML 1.0: tab, line feed, carriage return and everything else up to
    // U+10FFFF except the surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string KmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char c = text[position];
        // Bytes below 0x80 are ASCII and are handled here without decoding. A control byte other
        // than tab, line feed or carriage return fails XmlCanHold and is dropped.
        if (static_cast<unsigned char>(c) < 0x80) {
            ++position;
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // The apostrophe becomes the XML entity "&apos;", where markup_text.cpp writes a
            // numeric reference.
            case '\'':
                out += "&apos;";
                break;
            default:
                if (XmlCanHold(static_cast<char32_t>(c)))
                    out += c;
            }
            continue;
        }
        // nextCodePoint reads one multi-byte sequence and moves `position` past it. The code point
        // is kept, re-encoded as UTF-8, only if XML can hold it.
        const char32_t codePoint = text::nextCodePoint(text, position);
        if (XmlCanHold(codePoint))
            text::appendUtf8(out, codePoint);
    }
    return out;
}

std::size_t WriteKml(const TOVMapItemList& list, std::ostream& out)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"" << kKmlNamespace << "\">\n<Document>\n";
    std::size_t count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        // Items that are not markers, and hidden marker sets, give no placemarks.
        const auto* marker = dynamic_cast<const TOVMarker*>(&list.Items(i));
        if (marker == nullptr || !marker->Visible())
            continue;
        engine::TGObjectSource& source = marker->SymbolLayer().GetObjectSource();
        // IDs run from FirstID through NextID until the source gives 0.
        for (engine::TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id)) {
            const engine::TGMapObjectRef object = source.ObjectByID(id);
            const auto* symbol = dynamic_cast<const TMarkerSymbol*>(object.get());
            if (symbol == nullptr)
                continue;
            const std::optional<Degrees> degrees = PlaceDegrees(symbol->Place());
            // Both exactly 0 stands for not geocoded. A place at latitude 0 and longitude 10.5 is
            // still written.
            if (!degrees || (degrees->Latitude == 0 && degrees->Longitude == 0))
                continue;
            out << "<Placemark><name>" << KmlText(PlacemarkName(*symbol)) << "</name><Point><coordinates>"
                << FormatGeneralFloat(degrees->Longitude) << ',' << FormatGeneralFloat(degrees->Latitude)
                << ",0</coordinates></Point></Placemark>\n";
            ++count;
        }
    }
    out << "</Document>\n</kml>\n";
    return count;
}

}  // namespace orvane::atlas
