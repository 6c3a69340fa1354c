#pragma once

// The hourglass while long work runs on the GUI thread, restored however the work ends.

#include <QApplication>
#include <QCursor>

namespace orvane::atlas {

class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace orvane::atlas
