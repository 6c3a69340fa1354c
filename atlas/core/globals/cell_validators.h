#pragma once

// The checks of the shared cell editors (dates, latitudes, longitudes) and the fixed items of the
// line thickness and map visibility editors. A valid text is rewritten in the program's own
// form: dates in the long form with the weekday, coordinates in the user's preferred formats.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/core/markers/symbol_artist.h"

namespace orvane::atlas {

inline constexpr std::string_view kInvalidDateMessage = "Please enter a valid date.";
inline constexpr std::string_view kInvalidLatitudeMessage = "Please enter a valid Latitude.";
inline constexpr std::string_view kInvalidLongitudeMessage = "Please enter a valid Longitude.";

// The outcome of checking one cell: the rewritten value, or the error text to show.
struct TCellValidation {
    bool Valid = false;
    std::string Value;
    std::string Error;
};

// A flexible date read in the program's date order.
TCellValidation ValidateDateCell(std::string_view text);
// A coordinate read with the program's decimal separator, written in the preferred string and
// direction formats of the process's preferences (their defaults when none are installed).
TCellValidation ValidateLatitudeCell(std::string_view text);
TCellValidation ValidateLongitudeCell(std::string_view text);

// The line thickness list: "0" to kMaxLineThickness; item 0 is drawn as the text "No line".
inline constexpr std::string_view kNoLineText = "No line";

// The three choices of a map layer's visibility, in the order of the atlas options' values
// (automatic, always, never).
inline constexpr std::array<std::string_view, 3> kMapVisibilityCaptions{"Show &Automatically", "Always &Show",
                                                                        "&Never Show"};

}  // namespace orvane::atlas
