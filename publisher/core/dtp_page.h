#pragma once

// TdtpPage: one page of a publisher document, its size in millimetres and its shapes in
// stacking order.

#include "publisher/core/dtp_shape.h"

namespace orvane::publisher {

class TdtpDocument;

class TdtpPage {
public:
    TdtpPage(TdtpDocument* document, double width, double height)
        : document_(document), width_(width), height_(height), shapes_(this, nullptr)
    {
    }
    TdtpPage(const TdtpPage&) = delete;
    TdtpPage& operator=(const TdtpPage&) = delete;

    double Width() const { return width_; }
    double Height() const { return height_; }
    // Sizes outside 1 .. kMaxShapeSize mm (or not finite) are ignored. Marks the document changed.
    void SetSize(double width, double height);

    TdtpShapeList& Shapes() { return shapes_; }
    const TdtpShapeList& Shapes() const { return shapes_; }
    TdtpDocument* Document() const { return document_; }
    // The top-most shape at a page position, or null.
    TdtpShape* ShapeAt(TdtpPoint position, double tolerance) const;

private:
    TdtpDocument* document_;
    double width_;
    double height_;
    TdtpShapeList shapes_;
};

}  // namespace orvane::publisher
