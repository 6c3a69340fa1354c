/*
 * Draws the editor's six drag cursors once and hands out copies of them by id. The kKinds table
 * drives both the drawing and the name lookup. RegisterDragCursors fills a map that lives for the
 * whole process, and DragCursor calls it first, so the first cursor request draws all six.
 * DragCursorName reads only the table, so it never touches the map or draws anything.
 */
#include "publisher/qt/drag_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <map>

namespace orvane::publisher {
namespace {

struct CursorKind {
    int id;
    const char* name;
    char badge;   // '+' copy, 'm' move, 'l' link
    bool scroll;  // with the scrolling arrows
};

// The ids become map keys, so each must be unique; emplace would silently keep only the first of
// two entries with the same id.
constexpr std::array<CursorKind, 6> kKinds{{
    {crDragCopy, "DTCOPY", '+', false},
    {crDragMove, "DTMOVE", 'm', false},
    {crDragLink, "DTLINK", 'l', false},
    {crDragCopyScroll, "DTCOPYSC", '+', true},
    {crDragMoveScroll, "DTMOVESC", 'm', true},
    {crDragLinkScroll, "DTLINKSC", 'l', true},
}};

// Never destroyed: static destructors run after the GUI application is gone, and pixmaps must
// not be freed then.
std::map<int, QCursor>& Cursors()
{
    static auto* cursors = new std::map<int, QCursor>;
    return *cursors;
}

// An arrow at the top left, a dotted box (the dragged shapes) and a badge for the kind.
QPixmap Draw(const CursorKind& kind)
{
    // A 32 by 32 pixmap filled with transparency, so only the strokes drawn below show on screen.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 16);
    arrow.lineTo(5, 12);
    arrow.lineTo(8, 18);
    arrow.lineTo(10, 17);
    arrow.lineTo(7, 11);
    arrow.lineTo(12, 11);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(10, 18, 12, 9);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The white badge box overlaps the lower right corner of the dotted box and hides the dots
    // beneath it, so the badge strokes stay readable.
    painter.drawRect(18, 20, 9, 9);
    // The 'm' badge has no case and falls to the default, so a move cursor shows an empty white
    // box.
    switch (kind.badge) {
    case '+':
        painter.drawLine(20, 24, 25, 24);
        painter.drawLine(22, 22, 22, 27);
        break;
    case 'l':
        painter.drawLine(20, 27, 25, 22);
        painter.drawLine(22, 22, 25, 22);
        painter.drawLine(25, 22, 25, 25);
        break;
    default: break;
    }
    // The scrolling forms add two black triangles at the top right, one pointing up and one
    // pointing down.
    if (kind.scroll) {
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(26, 2), QPoint(30, 7), QPoint(22, 7)}));
        painter.drawPolygon(QPolygon({QPoint(26, 16), QPoint(30, 11), QPoint(22, 11)}));
    }
    return pixmap;
}

}  // namespace

void RegisterDragCursors()
{
    if (!Cursors().empty())
        return;
    for (const CursorKind& kind : kKinds)
        Cursors().emplace(kind.id, QCursor(Draw(kind), 1, 1));
}

QCursor DragCursor(int id)
{
    RegisterDragCursors();
    const auto found = Cursors().find(id);
    // An id not in the table yields the standard arrow, not an empty cursor.
    return found != Cursors().end() ? found->second : QCursor(Qt::ArrowCursor);
}

QString DragCursorName(int id)
{
    for (const CursorKind& kind : kKinds)
        if (kind.id == id)
            return QString::fromLatin1(kind.name);
    return {};
}

}  // namespace orvane::publisher
