#include "atlas/qt/util/parent_background.h"

#include <QPainter>
#include <QWidget>

namespace orvane::atlas {

void DrawParentBackground(const QWidget& control, QPainter& painter)
{
    QWidget* parent = control.parentWidget();
    if (parent == nullptr)
        return;
    painter.save();
    // The parent's coordinates fall where the control lies; drawing stays inside the parent.
    painter.translate(-control.pos());
    painter.setClipRect(parent->rect(), Qt::IntersectClip);
    parent->render(&painter, QPoint(), QRegion(parent->rect()), QWidget::DrawWindowBackground);
    painter.restore();
}

}  // namespace orvane::atlas
