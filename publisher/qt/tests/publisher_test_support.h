#pragma once

// Helpers of the Publisher's window tests: scripted boxes and dialogs, preferences in memory, a
// scratch folder, acting on windows once they show, and pictures saved for a reviewer.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <iostream>

#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/ui/message_service.h"
#include "publisher/qt/publisher_dialogs.h"

namespace orvane::publisher::testing {

// Everything a window test scripts, for the test's lifetime.
struct ScriptedEnvironment {
    atlas::testing_support::ScopedPreferences preferences;
    atlas::ScopedScriptedMessages messages;
    ScopedScriptedPublisherDialogs dialogs;
    QTemporaryDir folder;

    QString File(const QString& name) const { return folder.filePath(name); }
};

// Runs `act` once a visible top-level widget of type T shows up (inside a modal loop too).
template <typename T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<T*>(widget);
            if (window != nullptr && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*window);
                return;
            }
        }
    });
    timer->start();
}

// Saves a picture of `widget` as <build>/grabs/publisher/<name>.png and prints where.
inline void SaveGrab(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_GRAB_DIR);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (widget.grab().save(file))
        std::cout << "grab: " << file.toStdString() << '\n';
}

}  // namespace orvane::publisher::testing
