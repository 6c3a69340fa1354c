#pragma once

// The end-to-end checks keep a picture of each step for a reviewer to look at.

#include <QDir>
#include <QString>
#include <QWidget>

#include <iostream>

namespace orvane::atlas {

inline void SaveStepGrab(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_E2E_GRAB_DIR);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (widget.grab().save(file))
        std::cout << "grab: " << file.toStdString() << '\n';
}

}  // namespace orvane::atlas
