#include "atlas/qt/settings/form_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvane::atlas {
namespace {

bool IsNormal(const QWidget& form)
{
    return !(form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The place a window has while it is neither maximized, minimized nor full screen: its frame's
// top-left corner and its client size. Qt's normalGeometry() cannot stand for it: it holds the
// client area of a window maximized after it was shown, but the frame's corner of one maximized
// before it had a frame, so a maximized window would come back a title bar lower or higher.
class NormalPlacement : public QObject {
public:
    NormalPlacement(QWidget& form, const QRect& placement) : QObject(&form), form_(form), placement_(placement)
    {
        setObjectName(QStringLiteral("NormalPlacement"));
        form.installEventFilter(this);
    }

    const QRect& Placement() const { return placement_; }
    void SetPlacement(const QRect& placement) { placement_ = placement; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &form_ && (type == QEvent::Move || type == QEvent::Resize) && form_.isVisible() && IsNormal(form_))
            placement_ = QRect(form_.pos(), form_.size());
        return false;
    }

private:
    QWidget& form_;
    QRect placement_;
};

NormalPlacement* NormalPlacementOf(const QWidget& form)
{
    return form.findChild<NormalPlacement*>(QStringLiteral("NormalPlacement"), Qt::FindDirectChildrenOnly);
}

}  // namespace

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
    // Before the window has a native window, move() places its frame (the window system puts the
    // frame's corner there once it has one); afterwards it places the frame by the frame's last
    // known size, which a window shown before has.
    form.move(placement->Left, placement->Top);
    form.resize(placement->Width, placement->Height);
    form.setWindowState(placement->Maximized ? (form.windowState() | Qt::WindowMaximized)
                                             : (form.windowState() & ~Qt::WindowMaximized));
    const QRect normal(placement->Left, placement->Top, placement->Width, placement->Height);
    if (NormalPlacement* kept = NormalPlacementOf(form))
        kept->SetPlacement(normal);
    else
        new NormalPlacement(form, normal);
}

void SaveForm(TvkPreferences& store, const QWidget& form, bool machine)
{
    const bool maximized = form.isMaximized();
    QRect normal(form.pos(), form.size());
    if (!IsNormal(form)) {
        const NormalPlacement* kept = NormalPlacementOf(form);
        normal = kept != nullptr ? kept->Placement() : form.normalGeometry();
    }
    store.SaveForm(form.objectName().toStdString(), {normal.left(), normal.top(), normal.width(), normal.height(), maximized},
                   machine);
}

}  // namespace orvane::atlas
