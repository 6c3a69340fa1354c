#pragma once

// The picture the splash and About windows show: the program's name over a globe, drawn rather
// than loaded so that the windows need no image files.

#include <QPixmap>
#include <QSize>

namespace orvane::atlas {

QPixmap ProgramBanner(QSize size);

}  // namespace orvane::atlas
