/*
 * Checks page size changes before reporting them to the document, and finds the top-most shape
 * under a point.
 */
#include "publisher/core/dtp_page.h"

#include <cmath>

#include "publisher/core/dtp_document.h"

namespace orvane::publisher {

void TdtpPage::SetSize(double width, double height)
{
    const auto valid = [](double v) { return std::isfinite(v) && v >= 1 && v <= kMaxShapeSize; };
    // An unchanged size returns early, so the document is not told of a change that did not
    // happen.
    if (!valid(width) || !valid(height) || (width == width_ && height == height_))
        return;
    width_ = width;
    height_ = height;
    if (document_ != nullptr)
        document_->PageChanged(*this);
}

TdtpShape* TdtpPage::ShapeAt(TdtpPoint position, double tolerance) const
{
    // Walks from the end because later shapes stack above earlier ones.
    for (int i = shapes_.Count() - 1; i >= 0; --i)
        if (shapes_[i].HitTest(position, tolerance))
            return &shapes_[i];
    return nullptr;
}

}  // namespace orvane::publisher
