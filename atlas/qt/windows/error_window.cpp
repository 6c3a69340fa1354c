/*
 * Builds the error dialog: a bold heading, an explanation, the error message beside a critical
 * icon, and Send and Don't Send buttons mapped to accept and reject. The caller sets the message
 * with SetErrorMessage before running the dialog and reads its result and Detailed() afterwards.
 * The dialog filters the events of itself and every child, so F3 is caught whichever widget has
 * the focus. Showing the dialog beeps.
 */
#include "atlas/qt/windows/error_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace orvane::atlas {

TfrmErrorMessage::TfrmErrorMessage(QWidget* parent)
    : QDialog(parent),
      message_(new QLabel(QStringLiteral("Error Message"), this)),
      send_(new QPushButton(QStringLiteral("&Send Error Report"), this)),
      dontSend_(new QPushButton(QStringLiteral("&Don't Send"), this))
{
    setObjectName(QStringLiteral("frmErrorMessage"));
    setWindowTitle(QStringLiteral("Orvane Error"));

    auto* heading = new QLabel(QStringLiteral("Please Tell Velquist about this problem"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation = new QLabel(QStringLiteral("We have created an error report that you can send to us via the Internet.  "
                                                  "This report will help us locate and fix the problem and will improve the "
                                                  "quality of Orvane."),
                                   this);
    explanation->setWordWrap(true);
    auto* intro = new QLabel(QStringLiteral("Orvane has encountered an unexpected error:"), this);
    auto* icon = new QLabel(this);
    // The style's standard critical icon, drawn at 32 by 32 pixels.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    message_->setWordWrap(true);
    // The message can be selected with the mouse, so the user can copy it.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, &QDialog::accept);
    connect(dontSend_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 3);
    layout->addWidget(explanation, 1, 0, 1, 3);
    layout->addWidget(intro, 2, 0, 1, 3);
    layout->addWidget(icon, 3, 0, Qt::AlignTop);
    layout->addWidget(message_, 3, 1, 1, 2);
    // Row 3 and column 1 take the extra space, so a long message grows the message area while the
    // buttons stay at the bottom.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    layout->addWidget(send_, 4, 1, Qt::AlignRight);
    layout->addWidget(dontSend_, 4, 2);
    setMinimumWidth(420);

    // Only children that exist at this point get the filter; a widget added later would not pass
    // F3 to the dialog.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
}

void TfrmErrorMessage::SetErrorMessage(const QString& message)
{
    message_->setText(message);
}

QString TfrmErrorMessage::ErrorMessage() const
{
    return message_->text();
}

void TfrmErrorMessage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QApplication::beep();
}

bool TfrmErrorMessage::eventFilter(QObject* watched, QEvent* event)
{
    // The F3 release is swallowed by returning true, so no child acts on it; reject() gives the
    // Cancel result with detailed_ already set.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        detailed_ = true;
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvane::atlas
