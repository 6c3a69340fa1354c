// Coordinate texts and grid references as people type them: reading must never crash, hang or
// give a value that is not finite, and what the writers make of a read value must read back.
#include "places/coordinate_text.h"
#include "places/great_circle.h"
#include "places/national_grid.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace orvane::places;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void readCoordinate(std::string_view text)
{
    for (const char separator : {'.', ','}) {
        for (const bool isLatitude : {true, false}) {
            const auto value = StrToLatLong(text, isLatitude, separator);
            if (!value)
                continue;
            require(std::isfinite(*value));
            for (const auto format : {CoordinateStringFormat::Decimal, CoordinateStringFormat::DegreesMinutesSeconds}) {
                const std::string written = LatLongToStr(isLatitude, format, CoordinateDirectionFormat::Compass, *value, separator);
                require(StrToLatLong(written, isLatitude, separator).has_value());
            }
        }
        (void)StrToLatitude(text, separator);
        (void)StrToLongitude(text, separator);
    }
}

void readGridReference(std::string_view text)
{
    for (const auto& position : {BritishGridRefToLatLong(text), IrishGridRefToLatLong(text)}) {
        if (position)
            require(std::isfinite(position->Latitude) && std::isfinite(position->Longitude));
    }
}

// Eight bytes as a double, to feed the writers every value there is.
void writeNumber(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    (void)BearingToStr(true, value);
    (void)BearingToStr(false, value);
    (void)LatLongToStr(true, CoordinateStringFormat::DegreesMinutesSeconds, CoordinateDirectionFormat::Sign, value, ',');
    (void)LatLongToStr(false, CoordinateStringFormat::Decimal, CoordinateDirectionFormat::Compass, value, '.');
    (void)DistanceBoundingBox(value, value, value, DistanceUnits::Kilometres);
    (void)EastNorthToBritishGridRef(10, value, value);
    (void)LatLongToIrishGridRef(10, value, -8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readCoordinate(text);
    readGridReference(text);
    writeNumber(data, size);
    return 0;
}
