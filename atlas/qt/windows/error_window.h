#pragma once

// TfrmErrorMessage, "Orvane Error": what the program shows when an error escapes every handler.
// It shows the error's message with the stop icon and plays the error sound when shown.
// "&Send Error Report" accepts (OK), "&Don't Send" rejects (Cancel). Releasing F3 anywhere in the
// window sets Detailed and closes it (rejected), so the caller can show the full report.

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvane::atlas {

class TfrmErrorMessage : public QDialog {
    Q_OBJECT

public:
    explicit TfrmErrorMessage(QWidget* parent = nullptr);

    void SetErrorMessage(const QString& message);
    QString ErrorMessage() const;
    bool Detailed() const { return detailed_; }

    QPushButton* SendButton() const { return send_; }
    QPushButton* DontSendButton() const { return dontSend_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Sees the keys of every child first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* message_;
    QPushButton* send_;
    QPushButton* dontSend_;
    bool detailed_ = false;
};

}  // namespace orvane::atlas
