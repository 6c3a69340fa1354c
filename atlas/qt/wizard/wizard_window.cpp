/*
 * Hosts one wizard control that fills a dialog and turns its buttons into the dialog's ways out:
 * Cancel and Esc go through reject(), which asks before closing, Finish closes with Accepted, and
 * Help goes to RequestHelp.
 */
#include "atlas/qt/wizard/wizard_window.h"

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/help_requests.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace orvane::atlas {

TfrmWizard::TfrmWizard(QWidget* parent) : QDialog(parent), wizard_(new TvkWizard(this))
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    setMinimumSize(450, 330);
    resize(492, 356);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wizard_);
    connect(wizard_, &TvkWizard::OnCancelButtonClick, this, &TfrmWizard::reject);
    connect(wizard_, &TvkWizard::OnFinishButtonClick, this, &TfrmWizard::Finish);
    connect(wizard_, &TvkWizard::OnHelp, this, [](int context) { RequestHelp(context); });
}

void TfrmWizard::SetHelpContext(int context)
{
    // The context is kept as the dialog's helpContext property, then the wizard redoes its
    // buttons.
    setProperty("helpContext", context);
    wizard_->UpdateButtons();
}

void TfrmWizard::Finish()
{
    finished_ = true;
    done(Accepted);
}

void TfrmWizard::reject()
{
    // After Finish, any close is accepted without asking.
    if (finished_) {
        done(Accepted);
        return;
    }
    // MessageDlg waits for an answer, and a second Esc or close during it would ask again; the
    // flag drops such a request.
    if (asking_)
        return;
    asking_ = true;
    const MessageButton answer = MessageDlg(ToUtf8(closeQueryText_), MessageKind::Confirmation,
                                            MessageButton::Yes | MessageButton::No);
    asking_ = false;
    if (answer == MessageButton::Yes)
        QDialog::reject();
}

void TfrmWizard::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button's key: nothing while Cancel cannot be pressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog calls reject() on Esc directly; through PressButton, the Cancel button's own
        // state decides.
        wizard_->PressButton(TvkWizardButtonKind::bkCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace orvane::atlas
