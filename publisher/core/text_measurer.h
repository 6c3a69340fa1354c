#pragma once

// Measuring text needs fonts, which the page model does not have: the drawing side implements
// this, and the document hands it to text shapes that size themselves to their text.

namespace orvane::publisher {

class TdtpTextShape;

struct TdtpTextExtent {
    double Width = 0;   // mm
    double Height = 0;  // mm
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size of the shape's text block in its font and spacing, wrapped at `wrapWidth` mm when
    // that is above 0 and not wrapped otherwise.
    virtual TdtpTextExtent MeasureText(const TdtpTextShape& shape, double wrapWidth) const = 0;
};

}  // namespace orvane::publisher
