#pragma once

// TGPointLL: a position on or above the globe in globe units.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::engine {

// Stored as three packed little-endian int32 in this order (12 bytes).
struct TGPointLL {
    std::int32_t Longitude = 0;  // east positive; -971,999,999 .. 972,000,000 once wrapped
    std::int32_t Latitude = 0;   // north positive; -486,000,000 .. 486,000,000
    std::int32_t Height = 0;     // above the sphere; 0 for ordinary points

    friend bool operator==(const TGPointLL&, const TGPointLL&) = default;
};

// Three screen corners handed to textured-triangle drawing.
struct TGTriangle {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;

    friend bool operator==(const TGTriangle&, const TGTriangle&) = default;
};

// The longitude is wrapped (so -972,000,000 becomes +972,000,000).
TGPointLL MakePointLL(std::int32_t longitude, std::int32_t latitude);
TGPointLL MakePointLLH(std::int32_t longitude, std::int32_t latitude, std::int32_t height);

// Rounded halves to even and clamped just inside the poles and the 180-degree meridian
// (+-971,999,999 and +-485,999,999): unlike MakePointLL, 180 W and 180 E both stay on their side.
TGPointLL DegreesToPointLL(double longitude, double latitude);

struct TGDegreesLLH {
    double Longitude = 0;
    double Latitude = 0;
    double Height = 0;
};
TGDegreesLLH PointLLToDegrees(const TGPointLL& point);

TGTriangle MakeTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                        std::int32_t y3);

// "lon,lat", with ",height" only when the height is not 0.
std::string PointLLToStr(const TGPointLL& point);
// Items 0, 1 and 2 of the text as a comma list; a missing or non-integer item gives 0. The
// longitude is taken as written, not wrapped.
TGPointLL StrToPointLL(std::string_view text);

// Whether the foot of the perpendicular from `point` lies on the segment (ends included) and the
// point is at most `tolerance` globe units from it. Longitudes are taken as they are (no wrapping);
// a segment of length 0 is never hit.
bool PointNearSegment(const TGPointLL& point, const TGPointLL& start, const TGPointLL& end, double tolerance);

}  // namespace orvane::engine
