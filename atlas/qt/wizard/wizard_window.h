#pragma once

// TfrmWizard: the dialog that holds one wizard control (wizard.h) filling it, caption "Wizard",
// 492 x 356 pixels inside (at least 450 x 330), centred on its owner.
//
// Leaving it: Finish marks it Finished and closes it with Accepted, asking nothing. Cancel, Esc
// (while Cancel can be pressed) and the window's close button all go through reject(), which
// asks CloseQueryText ("Do you want to close this wizard?") once, through the message service:
// Yes closes with Rejected, No keeps the wizard on its page. So a wizard shown modally answers
// Accepted only after Finish.
//
// Help shows the page of the first help context of the active page, the wizard and the window
// (RequestHelp, which start-up connects to the program's help); without any it is hidden.
//
// The caller owns the window (it shows it with exec() and destroys it afterwards).

#include "atlas/qt/wizard/wizard.h"

#include <QDialog>
#include <QString>

namespace orvane::atlas {

class TfrmWizard : public QDialog {
    Q_OBJECT

public:
    explicit TfrmWizard(QWidget* parent = nullptr);

    TvkWizard* Wizard() const { return wizard_; }

    bool Finished() const { return finished_; }
    // The window's own help context, which Help shows when neither the page nor the wizard has one.
    void SetHelpContext(int context);
    QString CloseQueryText() const { return closeQueryText_; }
    void SetCloseQueryText(const QString& text) { closeQueryText_ = text; }

    // Marks the wizard finished and closes the window with Accepted.
    void Finish();
    // Closes with Accepted when Finished; otherwise asks CloseQueryText and closes with Rejected
    // on Yes. While the question is open, further requests are ignored.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TvkWizard* wizard_;
    bool finished_ = false;
    bool asking_ = false;
    QString closeQueryText_ = QStringLiteral("Do you want to close this wizard?");
};

}  // namespace orvane::atlas
