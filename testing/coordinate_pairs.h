#pragma once

// Coordinate pairs as the atlas's files store them ("latitude" and "longitude" elements), damaged
// in one half or both, for the tests of every reader that must not keep half a position.

#include <string>
#include <vector>

namespace orvane::coordinate_pairs {

struct TPairCase {
    std::string Latitude;   // the element's text; kMissing leaves the element out
    std::string Longitude;
    int Unreadable = 0;     // how many of the two texts cannot be read
};

inline const std::string kMissing = "(missing)";

// Texts that are no coordinate: no number, not finite, beyond a double, empty, with more after it.
inline const std::vector<std::string> kUnreadableTexts = {"abc", "", "NaN", "inf", "1e999", "51.5.3", "-", "51.5 N", "0x10"};

// Each unreadable text as the latitude, the longitude and both beside a good other half, and
// alone beside a missing one; then numbers just beyond the globe on each side of each half.
inline std::vector<TPairCase> DamagedPairs()
{
    std::vector<TPairCase> pairs;
    for (const std::string& bad : kUnreadableTexts) {
        pairs.push_back({bad, "-1.55", 1});
        pairs.push_back({"53,8", bad, 1});
        pairs.push_back({bad, bad, 2});
        pairs.push_back({bad, kMissing, 1});
        pairs.push_back({kMissing, bad, 1});
    }
    for (const char* beyond : {"90.0000001", "-91", "1E300"})
        pairs.push_back({beyond, "-1.55", 1});
    for (const char* beyond : {"180.0000001", "-181", "-1E300"})
        pairs.push_back({"53.8", beyond, 1});
    return pairs;
}

// The pair's elements, a missing half left out.
inline std::string Elements(const TPairCase& pair)
{
    std::string elements;
    if (pair.Latitude != kMissing)
        elements += "<latitude>" + pair.Latitude + "</latitude>";
    if (pair.Longitude != kMissing)
        elements += "<longitude>" + pair.Longitude + "</longitude>";
    return elements;
}

inline std::string Describe(const TPairCase& pair)
{
    return "latitude \"" + pair.Latitude + "\", longitude \"" + pair.Longitude + "\"";
}

}  // namespace orvane::coordinate_pairs
