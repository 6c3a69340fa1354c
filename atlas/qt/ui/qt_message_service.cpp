/*
 * Shows the core message service's requests as QMessageBox and QInputDialog windows over whichever
 * window is active. ShowMessage turns the requested button flags into standard buttons through one
 * table, marks the default, beeps for errors, and maps the clicked button back. A box closed
 * without a button is answered by a fallback rule. AskText returns the typed text, or nothing when
 * the dialog is cancelled.
 */
#include "atlas/qt/ui/qt_message_service.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace orvane::atlas {

namespace {

// The table's order decides the order in which the buttons are added, and both mapping directions
// search it.
constexpr std::array<std::pair<MessageButton, QMessageBox::StandardButton>, 9> kButtons{{
    {MessageButton::Ok, QMessageBox::Ok},
    {MessageButton::Yes, QMessageBox::Yes},
    {MessageButton::YesToAll, QMessageBox::YesToAll},
    {MessageButton::No, QMessageBox::No},
    {MessageButton::NoToAll, QMessageBox::NoToAll},
    {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Abort, QMessageBox::Abort},
    {MessageButton::Retry, QMessageBox::Retry},
    {MessageButton::Ignore, QMessageBox::Ignore},
}};

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Confirmation: return QMessageBox::Question;
    // Information leaves the switch and takes the return below, which also answers any value the
    // cases do not list.
    case MessageKind::Information: break;
    }
    return QMessageBox::Information;
}

// A modal widget that is open is preferred, so the box stacks over an open dialog; otherwise the
// active window is used, which may be null.
QWidget* ActiveParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

MessageButton QtMessageService::ShowMessage(const MessageRequest& request)
{
    // An empty caption is replaced by the kind's default caption.
    const std::string caption = request.Caption.empty() ? std::string(DefaultCaption(request.Kind)) : request.Caption;
    QMessageBox box(IconOf(request.Kind), ToQString(caption), ToQString(request.Text), QMessageBox::NoButton,
                    ActiveParent());
    const MessageButton defaultButton = EffectiveDefaultButton(request);
    MessageButtons buttons = request.Buttons;
    // A request without buttons still shows Ok, so the box can always be answered.
    if (buttons == 0)
        buttons = static_cast<MessageButtons>(MessageButton::Ok);
    for (const auto& [ours, theirs] : kButtons) {
        if (!HasButton(buttons, ours))
            continue;
        QPushButton* button = box.addButton(theirs);
        if (ours == defaultButton)
            box.setDefaultButton(button);
    }
    if (request.Kind == MessageKind::Error)
        QApplication::beep();
    box.exec();
    // A button that is not a standard one, or no click at all, finds no entry in the table and
    // falls through to the rules below.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [ours, theirs] : kButtons) {
        if (theirs == clicked)
            return ours;
    }
    // Closed without a button.
    if (HasButton(buttons, MessageButton::Cancel))
        return MessageButton::Cancel;
    if (HasButton(buttons, MessageButton::No))
        return MessageButton::No;
    return defaultButton;
}

std::optional<std::string> QtMessageService::AskText(const InputRequest& request)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(ActiveParent(), ToQString(request.Caption), ToQString(request.Prompt),
                                               QLineEdit::Normal, ToQString(request.Value), &accepted);
    // A cancelled dialog gives nothing, while an accepted empty field gives an empty string.
    if (!accepted)
        return std::nullopt;
    return text.toStdString();
}

}  // namespace orvane::atlas
