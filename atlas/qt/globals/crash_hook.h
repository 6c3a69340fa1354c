#pragma once

// What happens to an error that escapes every handler. TOrvaneApplication catches whatever leaves
// an event handler (Qt would otherwise end the program), and InstallTerminateHandler catches what
// escapes elsewhere before the program ends. Both hand the error to HandleUnhandledError:
// - a failed cell check (ECellValidationError) passes: its editor has shown its own message;
// - anything else shows the error window with the error's message. "&Send Error Report" saves
//   a report (error_report.h) under the user's state folder with the address it is meant for
//   and tells the user where it is (nothing is sent over the network); "&Don't Send" does
//   nothing; F3 shows the full report, from which it can be saved.

#include <QApplication>
#include <QDialog>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace orvane::atlas {

enum class TErrorOutcome { Passed, NotSent, Saved, SaveFailed };

// Shows what the error window and the report ask of the user; gives what came of it, and the
// saved report's path for Saved.
TErrorOutcome HandleUnhandledError(std::exception_ptr error, std::optional<std::filesystem::path>* savedReport = nullptr);

// The kind and message of an error: the exception's class and what() for standard exceptions,
// "unknown" for anything else.
std::pair<std::string, std::string> DescribeError(std::exception_ptr error);

class TOrvaneApplication : public QApplication {
public:
    TOrvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Makes std::terminate save a report and show the error window (on the GUI thread) before the
// program ends.
void InstallTerminateHandler();

// The full report, with "Save Report" and "Close".
class TfrmErrorReport : public QDialog {
    Q_OBJECT

public:
    TfrmErrorReport(const QString& report, QWidget* parent = nullptr);
    QPlainTextEdit* ReportText() const { return text_; }

private:
    QPlainTextEdit* text_;
};

}  // namespace orvane::atlas
