/*
 * Keeps a group's box and its children's relative boxes in step: FitToChildren moves the group
 * onto its children without moving them on the page, ResizeTo scales them with the group, and
 * HitTest asks each child in page coordinates.
 */
#include "publisher/core/dtp_group_shape.h"

#include "publisher/core/dtp_document.h"

namespace orvane::publisher {

void TdtpGroupShape::FitToChildren()
{
    if (shapes_.Empty())
        return;
    // One undo step covers every child move and the group's new box.
    const UndoStep step(*this);
    TdtpRect extent = shapes_[0].Bounds();
    for (const auto& child : shapes_)
        extent = TdtpRect::Union(extent, child->Bounds());
    for (const auto& child : shapes_) {
        // Example: group at (10, 10), child extent starting at (2, 3): children shift by (-2, -3)
        // and the group moves to (12, 13), so nothing moves on the page.
        child->SetLeft(child->Left() - extent.Left);
        child->SetTop(child->Top() - extent.Top);
    }
    SetBounds({Left() + extent.Left, Top() + extent.Top, extent.Width, extent.Height});
}

void TdtpGroupShape::ResizeTo(const TdtpRect& bounds)
{
    const UndoStep step(*this);
    // A group of width or height 0 scales by 1 on that axis, so nothing divides by zero.
    const double scaleX = Width() > 0 ? bounds.Width / Width() : 1;
    const double scaleY = Height() > 0 ? bounds.Height / Height() : 1;
    for (const auto& child : shapes_)
        child->ResizeTo({child->Left() * scaleX, child->Top() * scaleY, child->Width() * scaleX,
                         child->Height() * scaleY});
    SetBounds(bounds);
}

bool TdtpGroupShape::HitTest(TdtpPoint pagePosition, double tolerance) const
{
    if (!PageBounds().Contains(pagePosition, tolerance))
        return false;
    for (const auto& child : shapes_)
        if (child->HitTest(pagePosition, tolerance))
            return true;
    return false;
}

}  // namespace orvane::publisher
