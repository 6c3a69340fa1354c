/*
 * Paints a sunken box on the palette's base colour and hands its contents rectangle, shrunk by the
 * margin on each side, to the painter callback through a fresh renderer that draws straight onto
 * the widget.
 */
#include "atlas/qt/editors/preview_box.h"

#include <QPainter>

#include "atlas/qt/map/ov_renderer.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::atlas {

TPreviewBox::TPreviewBox(Painter painter, QWidget* parent) : QFrame(parent), painter_(std::move(painter))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TPreviewBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin_, margin_, -margin_, -margin_);
    TOVRenderer renderer;
    renderer.SetDoubleBuffer(false);
    renderer.Resize(width(), height());
    renderer.SetTargetPainter(&painter);
    // QRect::right() and bottom() are the last pixel inside the rectangle, so the +1 turns them
    // into exclusive edges.
    painter_(renderer, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    renderer.SetTargetPainter(nullptr);
}

}  // namespace orvane::atlas
