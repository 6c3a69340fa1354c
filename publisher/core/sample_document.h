#pragma once

// A page with every kind of shape at fixed places, for the command-line tool, the benchmarks and
// the checks of the exports: a red rectangle, an ellipse with a shadow, a rounded rectangle, a
// speech bubble, a triangle, a diamond, a line, a text, a text box, a picture, a metafile drawing
// and a group of two rectangles.

#include <cstdint>
#include <string>
#include <vector>

#include "publisher/core/dtp_document.h"

namespace orvane::publisher {

// Where the sample puts its red rectangle and its text, so checks can look there.
inline constexpr TdtpRect kSampleRedRectangle{20, 20, 60, 40};
inline constexpr TdtpRect kSampleText{20, 130, 120, 12};
inline constexpr TdtpRect kSamplePicture{150, 80, 64, 48};
inline constexpr std::string_view kSampleTextContent = "Orvane Publisher";

// Clears the document and fills its one page (297 x 210 mm). `png` is the picture's PNG and
// `svg` the drawing of the metafile shape. Registers the program's own shapes.
void BuildSampleDocument(TdtpDocument& document, std::vector<std::uint8_t> png, std::string svg);

}  // namespace orvane::publisher
