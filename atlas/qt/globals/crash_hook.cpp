/*
 * Turns an exception that escaped every handler into the error window and, if the user asks for
 * it, a report saved to disk. The application's notify and the terminate handler both catch the
 * error. notify passes it to HandleUnhandledError, which lets failed cell checks through,
 * describes the error by its readable class name and what(), builds the report and lets the error
 * window and the report dialog decide what happens to it. The terminate handler builds and saves
 * the report first, and only then tries the window, on the GUI thread, before it aborts.
 */
#include "atlas/qt/globals/crash_hook.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include <cxxabi.h>

#include "atlas/core/globals/error_report.h"
#include "atlas/core/program/program_info.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/windows/error_window.h"

namespace orvane::atlas {
namespace {

// Uses the ABI demangler to turn a compiler type name into a readable C++ name, and falls back to
// the raw name when the status is non-zero or no buffer comes back. The demangler allocates the
// buffer with malloc, so it is released with std::free, which does nothing when the buffer is
// null.
std::string Demangled(const char* name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    return result;
}

// Rethrowing is the only way to test the type held by an exception_ptr; HandleUnhandledError rules
// out a null pointer before it calls this.
bool IsCellValidationError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ECellValidationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// When there is no report folder the result is nullopt, the same as a failed save.
std::optional<std::filesystem::path> SaveReport(const std::string& report)
{
    const std::optional<std::filesystem::path> folder = ErrorReportFolder();
    return folder ? SaveErrorReport(*folder, report) : std::nullopt;
}

// Saves the report and tells the user the outcome. When the caller passes the out-parameter, it
// receives the path on success and nullopt on failure, so it never keeps an earlier path.
TErrorOutcome Saved(const std::string& report, std::optional<std::filesystem::path>* savedReport)
{
    const std::optional<std::filesystem::path> file = SaveReport(report);
    if (savedReport)
        *savedReport = file;
    if (!file) {
        ShowErrorMessage("The error report could not be saved.");
        return TErrorOutcome::SaveFailed;
    }
    MessageDlg("The error report was saved to " + file->string() + ".", MessageKind::Information, static_cast<MessageButtons>(MessageButton::Ok));
    return TErrorOutcome::Saved;
}

}  // namespace

// typeid on the caught reference gives the dynamic type, so a derived exception is named by its
// own class and not as std::exception.
std::pair<std::string, std::string> DescribeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return {Demangled(typeid(exception).name()), exception.what()};
    } catch (...) {
        return {"unknown", "An unknown error occurred."};
    }
}

// A null pointer and a failed cell check return Passed before any window opens. Any other error
// gets a report carrying the address built from the configured endpoint and the program's file
// version.
TErrorOutcome HandleUnhandledError(std::exception_ptr error, std::optional<std::filesystem::path>* savedReport)
{
    if (!error || IsCellValidationError(error))
        return TErrorOutcome::Passed;
    const auto [kind, message] = DescribeError(error);
    const std::string address = ErrorReportAddress(ConfiguredErrorReportEndpoint(), ProgramInfo().FileVersion);
    const std::string report = BuildErrorReport(kind, message, address);

    // The active window is the parent, so the error window is modal over whatever the user was
    // working in.
    TfrmErrorMessage window(QApplication::activeWindow());
    window.SetErrorMessage(QString::fromStdString(message));
    const bool send = window.exec() == QDialog::Accepted;
    // Once the user asks for details, only the report dialog's Save decides. The Send or Don't
    // Send result read from the first window is then ignored.
    if (window.Detailed()) {
        TfrmErrorReport details(QString::fromStdString(report), QApplication::activeWindow());
        if (details.exec() == QDialog::Accepted)
            return Saved(report, savedReport);
        return TErrorOutcome::NotSent;
    }
    if (send)
        return Saved(report, savedReport);
    return TErrorOutcome::NotSent;
}

// An exception leaving an event handler is reported here, and the event counts as not handled
// (false) so the event loop carries on.
bool TOrvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleUnhandledError(std::current_exception());
        return false;
    }
}

// entered makes a second terminate, for example from inside the window, skip straight to abort.
// Every path through the handler ends in abort.
void InstallTerminateHandler()
{
    std::set_terminate([] {
        static bool entered = false;
        if (!entered) {
            entered = true;
            const std::exception_ptr error = std::current_exception();
            const auto [kind, message] = DescribeError(error);
            const std::string report = BuildErrorReport(
                error ? kind : "terminate", error ? message : "The program ended unexpectedly.",
                ErrorReportAddress(ConfiguredErrorReportEndpoint(), ProgramInfo().FileVersion));
            // The report is kept first: the window may not be able to show.
            if (const std::optional<std::filesystem::path> file = SaveReport(report))
                std::cerr << "Orvane: error report saved to " << file->string() << "\n";
            auto* application = QCoreApplication::instance();
            // A modal window needs a QApplication, and it must be on the application's own thread.
            // Under a bare QCoreApplication or on a worker thread, only the saved report and the
            // stderr line remain.
            if (application && QThread::currentThread() == application->thread() && qobject_cast<QApplication*>(application)) {
                TfrmErrorMessage window;
                window.SetErrorMessage(QString::fromStdString(error ? message : "The program ended unexpectedly."));
                window.exec();
            }
        }
        std::abort();
    });
}

// Save Report has the accept role, so exec returns Accepted only when it is pressed; Close
// rejects.
TfrmErrorReport::TfrmErrorReport(const QString& report, QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit(this))
{
    setWindowTitle(tr("Orvane Error Report"));
    text_->setReadOnly(true);
    text_->setPlainText(report);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("&Save Report"), QDialogButtonBox::AcceptRole);
    save->setObjectName("saveReport");
    buttons->addButton(QDialogButtonBox::Close)->setObjectName("close");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(520, 360);
}

}  // namespace orvane::atlas
