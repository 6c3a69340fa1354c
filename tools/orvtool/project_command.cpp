// orvtool project: a point projected through a default view of a picture of a given size, and the
// pixel read back.

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "number_arguments.h"
#include "projection_names.h"
#include "engine/core/base/number_text.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/view/projector.h"

namespace {

using namespace orvane::engine;
using orvtool::ParseNumber;

// Picture dimensions in pixels; both stay zero until ParseSize fills them.
struct Size {
    int width = 0;
    int height = 0;
};

// Splits at the first 'x' and parses both sides as ints within 1..100000. For example, "800x600"
// gives 800 by 600, while "800x", "0x600" and "100001x5" give nullopt.
std::optional<Size> ParseSize(std::string_view text)
{
    const auto cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseNumber<int>(text.substr(0, cross));
    const auto height = ParseNumber<int>(text.substr(cross + 1));
    constexpr int kLargest = 100000;
    if (!width || !height || *width < 1 || *height < 1 || *width > kLargest || *height > kLargest)
        return std::nullopt;
    return Size{*width, *height};
}

// Unparsable text falls back to NaN, which isfinite rejects. limit bounds the absolute value, so
// with a limit of 90, both -91 and 91 are refused.
std::optional<double> ParseDegrees(const std::string& text, double limit)
{
    const double value = StrToFloatPoint(text, std::nan(""));
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

int Project(const orvtool::Invocation& call)
{
    const char* projection = nullptr;
    std::optional<Size> size;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& arg = call.args[i];
        // A flag with no following value falls through to positional. It then fails the later
        // check that exactly two positionals remain.
        if ((arg == "--projection" || arg == "--size") && i + 1 < call.args.size()) {
            const std::string& value = call.args[++i];
            // The assignment sits inside the test; a null class name means the projection name is
            // unknown.
            if (arg == "--projection" && !(projection = orvtool::ProjectionClassOf(value))) {
                call.err << "orvtool project: unknown projection \"" << value
                         << "\" (spherical, mercator or cartesian)\n";
                return 2;
            }
            if (arg == "--size" && !(size = ParseSize(value))) {
                call.err << "orvtool project: the size \"" << value << "\" is not WIDTHxHEIGHT in pixels\n";
                return 2;
            }
        } else {
            positional.push_back(arg);
        }
    }
    // When a flag is repeated, its last value is the one used; all three of projection, size and
    // two positionals are required.
    if (projection == nullptr || !size || positional.size() != 2) {
        call.err << "usage: orvtool project --projection spherical|mercator|cartesian --size WxH LAT LON\n";
        return 2;
    }
    const auto latitude = ParseDegrees(positional[0], 90);
    const auto longitude = ParseDegrees(positional[1], 180);
    if (!latitude || !longitude) {
        call.err << "orvtool project: LAT must be a number of degrees within 90 and LON within 180\n";
        return 2;
    }

    // The host supplies only the picture size. Every rotation and the central meridian are set to
    // zero to give the default view.
    TGFixedSizeHost host(size->width, size->height);
    TGProjector projector(host);
    projector.SetProjectionClass(projection);
    projector.SetXRotation(0);
    projector.SetYRotation(0);
    projector.SetZRotation(0);
    projector.SetCentralMeridian(0);
    projector.SetScaleFactor(0);

    TPoint screen;
    // DegreesToPointLL takes longitude first; the latitude and longitude order of the command line
    // is swapped here.
    const bool visible = projector.PointLLToXY(DegreesToPointLL(*longitude, *latitude), screen);
    call.out << screen.X << " " << screen.Y << " " << (visible ? "visible" : "hidden") << "\n";
    TGPointLL back;
    // The pixel just produced is projected back to check the round trip. A false result prints
    // "off the map" and still exits 0.
    if (!projector.XYToPointLL(screen.X, screen.Y, back)) {
        call.out << "off the map\n";
        return 0;
    }
    // Back-projected coordinates are in globe units, and dividing by GUPerDegree turns them into
    // degrees.
    call.out << FloatToStrPoint(back.Latitude / static_cast<double>(GUPerDegree)) << " "
             << FloatToStrPoint(back.Longitude / static_cast<double>(GUPerDegree)) << "\n";
    return 0;
}

const orvtool::CommandRegistration project{
    {"project", "--projection spherical|mercator|cartesian --size WxH LAT LON",
     "projects a point through the default view of a picture of that size and reads its pixel back", Project}};

}  // namespace
