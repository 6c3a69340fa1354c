#include "atlas/qt/settings/form_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvane::atlas {

ScreenRect VirtualDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect desktop = screen->virtualGeometry();
    return {desktop.left(), desktop.top(), desktop.width(), desktop.height()};
}

void LoadForm(TvkPreferences& store, QWidget& form, bool defaultMaximized, int defaultWidth, int defaultHeight,
              bool machine)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->size() : QSize();
    const auto placement = store.LoadForm(form.objectName().toStdString(), defaultMaximized, defaultWidth, defaultHeight,
                                          screenSize.width(), screenSize.height(), VirtualDesktop(), machine);
    if (!placement)
        return;
    form.move(placement->Left, placement->Top);
    form.resize(placement->Width, placement->Height);
    form.setWindowState(placement->Maximized ? (form.windowState() | Qt::WindowMaximized)
                                             : (form.windowState() & ~Qt::WindowMaximized));
}

void SaveForm(TvkPreferences& store, const QWidget& form, bool machine)
{
    const bool maximized = form.isMaximized();
    const QRect normal = maximized ? form.normalGeometry() : QRect(form.pos(), form.size());
    store.SaveForm(form.objectName().toStdString(), {normal.left(), normal.top(), normal.width(), normal.height(), maximized},
                   machine);
}

}  // namespace orvane::atlas
