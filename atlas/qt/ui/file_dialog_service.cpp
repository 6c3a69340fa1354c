/*
 * A single process-wide file dialog service lives in a function-local static and is Qt's dialogs
 * until another one is installed. InstallFileDialogService swaps in a replacement and returns the
 * one it replaced. The Qt version builds a modal QFileDialog for each request; the scripted
 * version records each request and plays back queued answers in order.
 */
#include "atlas/qt/ui/file_dialog_service.h"

#include <QFileDialog>

namespace orvane::atlas {

namespace {

std::shared_ptr<FileDialogService>& Installed()
{
    // The static is created on first use, so the Qt service exists before any caller reads it.
    static std::shared_ptr<FileDialogService> service = std::make_shared<QtFileDialogService>();
    return service;
}

}  // namespace

std::optional<QString> QtFileDialogService::Choose(const FileDialogRequest& request, QWidget* parent)
{
    QFileDialog dialog(parent, request.Title, request.InitialPath, request.Filter);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (request.Kind == FileDialogRequest::Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // DontConfirmOverwrite is the opposite of OverwritePrompt, so the dialog asks before
        // replacing a file only when the request wants it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    }
    // A cancelled dialog and a dialog with nothing selected both come back as no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> ScriptedFileDialogs::Choose(const FileDialogRequest& request, QWidget*)
{
    requests_.push_back(request);
    if (answers_.empty())
        return std::nullopt;
    std::optional<QString> answer;
    // The answer is swapped out of the front slot before pop_front destroys it; a queued nullopt
    // plays back as a cancelled dialog.
    answer.swap(answers_.front());
    answers_.pop_front();
    return answer;
}

FileDialogService& CurrentFileDialogService()
{
    return *Installed();
}

std::shared_ptr<FileDialogService> InstallFileDialogService(std::shared_ptr<FileDialogService> service)
{
    if (!service)
        service = std::make_shared<QtFileDialogService>();
    // After the swap, `service` holds the service that was installed before, and that is what the
    // caller gets back.
    std::swap(Installed(), service);
    return service;
}

}  // namespace orvane::atlas
