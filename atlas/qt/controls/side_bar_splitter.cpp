/*
 * Gives a splitter's handles a clickable hot zone that folds the first widget away and brings it
 * back. Each handle tracks the mouse to light the zone, keeps a left press in the zone for itself
 * instead of starting a drag, and toggles on release inside the zone; presses elsewhere drag as
 * usual. Painting lays the zone, its outline and an arrow over the normal handle, the arrow's
 * direction depending on whether the first widget has size 0.
 */
#include "atlas/qt/controls/side_bar_splitter.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace orvane::atlas {

QRect SideBarHotZone(Qt::Orientation orientation)
{
    // A splitter of horizontal orientation lays its widgets side by side: its handle is upright.
    return orientation == Qt::Horizontal ? QRect(QPoint(0, 10), QPoint(20, 85)) : QRect(QPoint(10, 0), QPoint(85, 20));
}

QPolygon SideBarArrow(const QRect& zone, Qt::Orientation orientation, bool forward)
{
    // Example: the horizontal zone has centre (10, 47); forward gives the triangle (5, 38), (15,
    // 47), (5, 56), pointing right, and backward mirrors it.
    const QPoint middle = zone.center();
    if (orientation == Qt::Horizontal) {
        const int tail = forward ? zone.left() + 5 : zone.right() - 5;
        const int tip = forward ? zone.right() - 5 : zone.left() + 5;
        return QPolygon({QPoint(tail, middle.y() - 9), QPoint(tip, middle.y()), QPoint(tail, middle.y() + 9)});
    }
    const int tail = forward ? zone.top() + 5 : zone.bottom() - 5;
    const int tip = forward ? zone.bottom() - 5 : zone.top() + 5;
    return QPolygon({QPoint(middle.x() - 9, tail), QPoint(middle.x(), tip), QPoint(middle.x() + 9, tail)});
}

TSideBarSplitterStyle::TSideBarSplitterStyle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
    // Tracking delivers moves without a pressed button, so hovering lights the zone.
    setMouseTracking(true);
}

bool TSideBarSplitterStyle::Collapsed() const
{
    const QList<int> sizes = splitter()->sizes();
    // Collapsed means the first widget has size 0; a splitter without widgets counts as open.
    return !sizes.isEmpty() && sizes.front() == 0;
}

void TSideBarSplitterStyle::Toggle()
{
    QList<int> sizes = splitter()->sizes();
    // Only the first two widgets share the change; any further sizes are kept as they are.
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    if (sizes[0] > 0) {
        restoreSize_ = sizes[0];
        sizes[0] = 0;
    } else {
        // Example: sizes 200 and 600 fold to 0 and 800, remembering 200, and come back as 200 and
        // 600; with nothing remembered the first widget gets a quarter, 800 / 4 = 200.
        sizes[0] = restoreSize_ > 0 ? restoreSize_ : total / 4;
    }
    sizes[1] = total - sizes[0];
    splitter()->setSizes(sizes);
    update();
}

void TSideBarSplitterStyle::paintEvent(QPaintEvent* event)
{
    // The base handle is painted first; the zone, outline and arrow go on top of it.
    QSplitterHandle::paintEvent(event);
    QPainter painter(this);
    const QRect zone = HotZone();
    const QPalette& colours = palette();
    const QColor shadow = colours.color(QPalette::Dark);
    QColor arrow = shadow;
    // The zone stays lit while pressed, even after the mouse has left it.
    if (hot_ || clicked_) {
        painter.fillRect(zone, colours.color(QPalette::Highlight));
        arrow = colours.color(QPalette::HighlightedText);
    } else {
        QLinearGradient gradient(zone.topLeft(), orientation() == Qt::Horizontal ? zone.topRight() : zone.bottomLeft());
        gradient.setColorAt(0, colours.color(QPalette::Button));
        gradient.setColorAt(1, colours.color(QPalette::Light));
        painter.fillRect(zone, gradient);
    }
    // The outline from the handle's start round the zone with bevelled far corners.
    const QRect bounds = rect();
    painter.setPen(shadow);
    if (orientation() == Qt::Horizontal) {
        painter.drawPolyline(QPolygon({bounds.topLeft(), zone.topLeft(), QPoint(zone.right() - 1, zone.top()),
                                       QPoint(zone.right(), zone.top() + 1), QPoint(zone.right(), zone.bottom() - 1),
                                       QPoint(zone.right() - 1, zone.bottom()), zone.bottomLeft(), bounds.bottomLeft()}));
    } else {
        painter.drawPolyline(QPolygon({bounds.topLeft(), zone.topLeft(), QPoint(zone.left(), zone.bottom() - 1),
                                       QPoint(zone.left() + 1, zone.bottom()), QPoint(zone.right() - 1, zone.bottom()),
                                       QPoint(zone.right(), zone.bottom() - 1), zone.topRight(), bounds.topRight()}));
    }
    // Folded away, the arrow points to where the side bar comes back; open, to where it goes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    painter.drawPolygon(SideBarArrow(zone, orientation(), Collapsed()));
}

void TSideBarSplitterStyle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && HotZone().contains(event->position().toPoint())) {
        clicked_ = true;
        update();
        event->accept();
        return;
    }
    QSplitterHandle::mousePressEvent(event);
}

void TSideBarSplitterStyle::mouseMoveEvent(QMouseEvent* event)
{
    const bool hot = HotZone().contains(event->position().toPoint());
    if (hot != hot_) {
        hot_ = hot;
        update();
    }
    // While a zone press is held, moves are not passed on, so the handle does not drag.
    if (!clicked_)
        QSplitterHandle::mouseMoveEvent(event);
}

void TSideBarSplitterStyle::mouseReleaseEvent(QMouseEvent* event)
{
    if (clicked_ && event->button() == Qt::LeftButton) {
        clicked_ = false;
        // A release outside the zone cancels the toggle.
        if (HotZone().contains(event->position().toPoint()))
            Toggle();
        update();
        event->accept();
        return;
    }
    QSplitterHandle::mouseReleaseEvent(event);
}

void TSideBarSplitterStyle::leaveEvent(QEvent* event)
{
    // Moves stop arriving once the mouse has gone, so the lit zone is cleared here.
    hot_ = false;
    update();
    QSplitterHandle::leaveEvent(event);
}

TSideBarSplitter::TSideBarSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setHandleWidth(21);  // room for the hot zone across the handle
    setChildrenCollapsible(true);
}

QSplitterHandle* TSideBarSplitter::createHandle()
{
    // QSplitter asks for a handle each time it adds one, so every handle gets the hot zone.
    return new TSideBarSplitterStyle(orientation(), this);
}

}  // namespace orvane::atlas
