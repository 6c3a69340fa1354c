#pragma once

// Helpers of the window tests: acting on modal dialogs once they show, and pictures of windows
// saved for a reviewer.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <iostream>

namespace orvane::atlas::window_tests {

// Runs `act` on the first modal dialog of type T once it is showing (a modal dialog's own event
// loop runs the timer).
template <typename T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog != nullptr && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// The same, with the timer owned by `owner`: a dialog that never comes cannot be acted on by a
// later test once the owner has gone.
template <typename T>
void WhenShown(QObject& owner, std::function<void(T&)> act)
{
    auto* timer = new QTimer(&owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog != nullptr && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// Saves a picture of `widget` as <build>/grabs/atlas/<name>.png and prints where.
inline void SaveGrab(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_GRAB_DIR);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (widget.grab().save(file))
        std::cout << "grab: " << file.toStdString() << '\n';
}

}  // namespace orvane::atlas::window_tests
