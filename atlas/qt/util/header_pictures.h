#pragma once

// The small pictures grids show in the headers of their check-box columns instead of a caption.

#include <QPixmap>

namespace orvane::atlas {

// An eye: the column that shows or hides a row's item on the map.
QPixmap VisibilityHeaderPicture();
// A line between two dots: the column that joins a row's place to the next.
QPixmap LineHeaderPicture();

}  // namespace orvane::atlas
