/*
 * Passes the core's progress calls on to a label and a bar, and repaints after each change while
 * letting only non-input events run, because the caller holds the event loop. ShowNow has to come
 * before updates become visible: PaintNow skips a hidden window, so until then the values are
 * stored but not painted. Every show resets the bar to 0 and centres the window over its parent's
 * top-level window.
 */
#include "atlas/qt/windows/progress_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace orvane::atlas {

namespace {

QString ToQString(std::string_view text)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      status_(new QLabel(QStringLiteral("Status"), this)),
      bar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(344, 87);
    // The maximum stays 100 until SetMax replaces it.
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(status_);
    layout->addStretch();
    layout->addWidget(bar_);
}

void TfrmProgress::SetTitle(std::string_view title)
{
    setWindowTitle(ToQString(title));
}

void TfrmProgress::SetStatus(std::string_view status)
{
    status_->setText(ToQString(status));
    PaintNow();
}

void TfrmProgress::SetMax(int max)
{
    // Qt lowers the minimum to match a maximum set below it, so clamping negatives to 0 keeps the
    // minimum at 0.
    bar_->setMaximum(std::max(0, max));
    PaintNow();
}

void TfrmProgress::StepIt()
{
    // At the maximum the position stays put and the call only repaints.
    if (bar_->value() < bar_->maximum())
        bar_->setValue(bar_->value() + 1);
    PaintNow();
}

void TfrmProgress::ShowNow()
{
    show();
    raise();
    // A window paints only once the desktop has mapped it; until then every repaint is lost.
    QElapsedTimer waited;
    waited.start();
    // Events are served in slices of at most 20 ms, without user input, until the window is
    // exposed or a second has passed; a window with no native handle yet skips the wait.
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    PaintNow();
}

void TfrmProgress::PaintNow()
{
    // Calls on a hidden window only store the values.
    if (!isVisible())
        return;
    repaint();
    // User input stays queued, so clicks and keys cannot start other work in the middle of the
    // caller's.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfrmProgress::Status() const
{
    return status_->text();
}

int TfrmProgress::Position() const
{
    return bar_->value();
}

int TfrmProgress::Maximum() const
{
    return bar_->maximum();
}

void TfrmProgress::showEvent(QShowEvent* event)
{
    // Reset before the base class handles the show, so the first paint already shows an empty bar.
    bar_->setValue(0);
    QDialog::showEvent(event);
    if (parentWidget() != nullptr)
        move(parentWidget()->window()->geometry().center() - rect().center());
}

}  // namespace orvane::atlas
