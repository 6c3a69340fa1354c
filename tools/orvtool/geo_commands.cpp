// orvtool geo: checks the geography routines from the command line.
#include "command.h"

#include "places/coordinate_text.h"
#include "places/great_circle.h"
#include "places/metaphone.h"
#include "places/national_grid.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvtool {
namespace {

using namespace orvane::places;

// Coordinates on the command line use "." whatever the machine's locale.
constexpr char kSeparator = '.';

// Shortest text that reads back as the same double.
std::string numberText(double value)
{
    // to_chars with no format writes the shortest text that reads back as the same double. 64
    // characters are enough for any such text.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Same formatting as orvtool::FixedText: always "." and a fixed number of decimals. The
// 400-character buffer holds even the largest double in fixed form.
std::string fixedText(double value, int decimals)
{
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

// The thrown invalid_argument is caught in runGeo, which reports it under the subcommand's name
// and exits with 1.
double latitudeArgument(const std::string& text)
{
    if (const auto value = StrToLatitude(text, kSeparator))
        return *value;
    throw std::invalid_argument("cannot read '" + text + "' as a latitude");
}

double longitudeArgument(const std::string& text)
{
    if (const auto value = StrToLongitude(text, kSeparator))
        return *value;
    throw std::invalid_argument("cannot read '" + text + "' as a longitude");
}

// A wrong count becomes an invalid_argument that carries the usage. runGeo then prints "orvtool
// geo SUB: usage: ..." and exits with 1.
void requireArguments(const std::vector<std::string>& args, std::size_t count, std::string_view usage)
{
    if (args.size() != count)
        throw std::invalid_argument("usage: orvtool geo " + std::string(usage));
}

// Prints eight lines. Latitude and longitude are each shown in decimal and in
// degrees-minutes-seconds, and each of those with a compass letter and with a sign. Both arguments
// are read before anything is printed, so a bad longitude leaves stdout empty.
int formatCoordinate(const std::vector<std::string>& args, std::ostream& out)
{
    requireArguments(args, 2, "format LAT LON");
    // Index 0 holds the latitude and index 1 the longitude. The inner loop picks between them with
    // isLatitude.
    const std::array<double, 2> values{latitudeArgument(args[0]), longitudeArgument(args[1])};
    for (const bool isLatitude : {true, false}) {
        for (const auto stringFormat : {CoordinateStringFormat::Decimal, CoordinateStringFormat::DegreesMinutesSeconds}) {
            for (const auto direction : {CoordinateDirectionFormat::Compass, CoordinateDirectionFormat::Sign}) {
                out << (isLatitude ? "latitude" : "longitude") << ' '
                    << (stringFormat == CoordinateStringFormat::Decimal ? "decimal" : "dms") << ' '
                    << (direction == CoordinateDirectionFormat::Compass ? "compass" : "sign") << ' '
                    << LatLongToStr(isLatitude, stringFormat, direction, values[isLatitude ? 0 : 1], kSeparator) << '\n';
            }
        }
    }
    return 0;
}

int parseCoordinate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // --longitude is accepted only as the second of exactly two arguments, as in "parse TEXT
    // --longitude". Any other second argument gives the usage error.
    const bool longitude = args.size() == 2 && args[1] == "--longitude";
    if (args.size() != 1 && !longitude)
        throw std::invalid_argument("usage: orvtool geo parse TEXT [--longitude]");
    const auto value = longitude ? StrToLongitude(args[0], kSeparator) : StrToLatitude(args[0], kSeparator);
    // Unlike the other subcommands, unreadable TEXT is reported here directly with exit 1, without
    // throwing.
    if (!value) {
        err << "orvtool geo parse: cannot read '" << args[0] << "' as a " << (longitude ? "longitude" : "latitude") << '\n';
        return 1;
    }
    out << numberText(*value) << '\n';
    return 0;
}

int gridReferences(const std::vector<std::string>& args, std::ostream& out)
{
    requireArguments(args, 2, "grid LAT LON");
    const double latitude = latitudeArgument(args[0]);
    const double longitude = longitudeArgument(args[1]);
    const std::string british = LatLongToBritishGridRef(10, latitude, longitude);
    const std::string irish = LatLongToIrishGridRef(10, latitude, longitude);
    // If either grid function returns empty text, that grid's line shows "-". So one or both lines
    // can be blank in this way.
    out << "british " << (british.empty() ? "-" : british) << '\n';
    out << "irish " << (irish.empty() ? "-" : irish) << '\n';
    return 0;
}

int referencePosition(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    requireArguments(args, 1, "latlon REF");
    // British references have an even length and Irish ones an odd length, so at most one reads.
    const char* grid = "british";
    // The British reading is tried first, and the Irish one only if it fails. The printed grid
    // name follows whichever one succeeded.
    std::optional<TLatLong> position = BritishGridRefToLatLong(args[0]);
    if (!position) {
        grid = "irish";
        position = IrishGridRefToLatLong(args[0]);
    }
    if (!position) {
        err << "orvtool geo latlon: '" << args[0] << "' is not a British or Irish grid reference\n";
        return 1;
    }
    out << "grid " << grid << '\n'
        << "latitude " << fixedText(position->Latitude, 9) << '\n'
        << "longitude " << fixedText(position->Longitude, 9) << '\n';
    return 0;
}

int distanceAndBearing(const std::vector<std::string>& args, std::ostream& out)
{
    requireArguments(args, 4, "distance LAT1 LON1 LAT2 LON2");
    const double latitude1 = latitudeArgument(args[0]);
    const double longitude1 = longitudeArgument(args[1]);
    const double latitude2 = latitudeArgument(args[2]);
    const double longitude2 = longitudeArgument(args[3]);
    // Each call formats the great-circle distance in one unit with six decimals. The four
    // coordinates are read only once, above.
    const auto distance = [&](DistanceUnits units) {
        return fixedText(GreatCircleDistance(units, latitude1, longitude1, latitude2, longitude2), 6);
    };
    // The bearing is printed both as a number with six decimals and as BearingToStr's text.
    const double bearing = InitialBearing(latitude1, longitude1, latitude2, longitude2);
    out << "km " << distance(DistanceUnits::Kilometres) << '\n'
        << "miles " << distance(DistanceUnits::Miles) << '\n'
        << "nautical " << distance(DistanceUnits::NauticalMiles) << '\n'
        << "bearing " << fixedText(bearing, 6) << ' ' << BearingToStr(true, bearing) << '\n';
    return 0;
}

int phoneticKeys(const std::vector<std::string>& args, std::ostream& out)
{
    // At least one word is required. Each word gets its own key, printed one per line in the order
    // given.
    if (args.empty())
        throw std::invalid_argument("usage: orvtool geo metaphone WORD...");
    for (const std::string& word : args)
        out << MetaphoneKey(word, 20) << '\n';
    return 0;
}

// Uses the first argument to choose the subcommand and passes the rest on. It exits with 2 when
// there is no subcommand or the name is unknown. It exits with 1 when a subcommand throws
// invalid_argument; otherwise it returns the subcommand's own status.
int runGeo(const Invocation& call)
{
    if (call.args.empty()) {
        call.err << "usage: orvtool geo format|parse|grid|latlon|distance|metaphone ARGS\n";
        return 2;
    }
    const std::string& what = call.args.front();
    // The copy leaves out the subcommand name, so every subcommand counts its own arguments from
    // 0.
    const std::vector<std::string> args(call.args.begin() + 1, call.args.end());
    try {
        if (what == "format")
            return formatCoordinate(args, call.out);
        if (what == "parse")
            return parseCoordinate(args, call.out, call.err);
        if (what == "grid")
            return gridReferences(args, call.out);
        if (what == "latlon")
            return referencePosition(args, call.out, call.err);
        if (what == "distance")
            return distanceAndBearing(args, call.out);
        if (what == "metaphone")
            return phoneticKeys(args, call.out);
    } catch (const std::invalid_argument& error) {
        call.err << "orvtool geo " << what << ": " << error.what() << '\n';
        return 1;
    }
    // Reached only when no name matched, since every matched branch returns.
    call.err << "orvtool geo: unknown subcommand '" << what << "'\n";
    return 2;
}

const CommandRegistration geo{
    {"geo",
     "format LAT LON | parse TEXT [--longitude] | grid LAT LON | latlon REF | distance LAT1 LON1 LAT2 LON2 | "
     "metaphone WORD...",
     "coordinate text, national grid references, distance and bearing, phonetic keys", runGeo}};

}  // namespace
}  // namespace orvtool
