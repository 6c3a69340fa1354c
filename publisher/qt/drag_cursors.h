#pragma once

// The editor's six drag cursors, drawn here and kept for the whole program by their ids:
// "DTCOPY" 101, "DTMOVE" 102, "DTLINK" 103 and their scrolling forms "DTCOPYSC" 104,
// "DTMOVESC" 105, "DTLINKSC" 106 (shown while a drag scrolls the view).

#include <QCursor>
#include <QString>

namespace orvane::publisher {

enum TDragCursor : int {
    crDragCopy = 101,
    crDragMove = 102,
    crDragLink = 103,
    crDragCopyScroll = 104,
    crDragMoveScroll = 105,
    crDragLinkScroll = 106,
};

// Draws the six cursors the first time (a GUI application must exist); later calls do nothing.
void RegisterDragCursors();

// The cursor of an id (registering them first if needed); the arrow for an unknown id.
QCursor DragCursor(int id);

// The resource name of an id ("DTCOPY" ...), empty for an unknown id.
QString DragCursorName(int id);

}  // namespace orvane::publisher
