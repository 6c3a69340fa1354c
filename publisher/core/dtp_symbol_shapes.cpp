/*
 * Both outlines are rebuilt from the current width and height in box coordinates, clockwise from
 * the top midpoint, and replace the previous points.
 */
#include "publisher/core/dtp_symbol_shapes.h"

namespace orvane::publisher {

void TdtpTriangleShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    outline = {{Width() / 2, 0}, {Width(), Height()}, {0, Height()}};
}

void TdtpDiamondShape::BuildOutline(std::vector<TdtpPoint>& outline) const
{
    outline = {{Width() / 2, 0}, {Width(), Height() / 2}, {Width() / 2, Height()}, {0, Height() / 2}};
}

}  // namespace orvane::publisher
