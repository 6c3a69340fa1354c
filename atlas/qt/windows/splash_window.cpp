/*
 * Builds a frameless, always-on-top splash from the program banner and a version line, centred on
 * the primary screen. Each show starts a single-shot timer whose timeout calls Fade, which lowers
 * the opacity step by step and then closes the window; because of WA_DeleteOnClose the close
 * deletes it, so a caller's pointer to it is dangling after the fade.
 */
#include "atlas/qt/windows/splash_window.h"

#include "atlas/qt/windows/program_banner.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

// Time from each show to the start of the fade.
constexpr int kShowMilliseconds = 3000;

}  // namespace

TfrmSplash::TfrmSplash(const TProgramInfo& info)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      version_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // With this attribute the close at the end of Fade deletes the widget.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramBanner(QSize(420, 220)));
    version_->setText(QStringLiteral("Version %1 (%2)")
                          .arg(QString::fromStdString(info.ProductVersion), QString::fromStdString(info.BuildDateText)));
    version_->setAlignment(Qt::AlignRight);
    // The background is the same colour as the top of the banner's sky gradient, so the line joins
    // the picture.
    version_->setStyleSheet(QStringLiteral("color: white; background: rgb(16, 42, 84); padding: 4px;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picture);
    layout->addWidget(version_);
    // The layout's size hint is the 420-pixel-wide banner plus the version line beneath it.
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    timer_.setSingleShot(true);
    timer_.setInterval(kShowMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &TfrmSplash::Fade);
}

QString TfrmSplash::VersionText() const
{
    return version_->text();
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show restarts the full three seconds, including a show that follows a hide.
    timer_.start();
}

void TfrmSplash::Fade()
{
    // Stopping here keeps a direct call to Fade from being followed by a second timeout.
    timer_.stop();
    // 250 down to 0 in steps of 10 gives 26 opacities, set one after another in this call with no
    // wait between them.
    for (int alpha = 250; alpha >= 0; alpha -= 10) {
        setWindowOpacity(alpha / 255.0);
        fadeSteps_.push_back(alpha);
        repaint();
    }
    close();
}

}  // namespace orvane::atlas
