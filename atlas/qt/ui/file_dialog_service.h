#pragma once

// Every file dialog of the main window goes through one service, like the message boxes
// (message_service.h): real dialogs in the program, scripted answers in tests.

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace orvane::atlas {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode Kind = Mode::Open;
    QString Title;
    // Qt's form: "Orvane Files (*.orvl);;All Files (*)".
    QString Filter;
    QString DefaultSuffix;  // without the dot
    // The folder, or the file, the dialog starts at.
    QString InitialPath;
    bool OverwritePrompt = false;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<QString> Choose(const FileDialogRequest& request, QWidget* parent) = 0;
};

// Qt's file dialogs: an open dialog takes only existing files; a save dialog asks before it
// replaces a file when OverwritePrompt is set and adds DefaultSuffix to a name without one.
class QtFileDialogService : public FileDialogService {
public:
    std::optional<QString> Choose(const FileDialogRequest& request, QWidget* parent) override;
};

// Answers from a script and records every dialog; a dialog beyond the script is cancelled.
class ScriptedFileDialogs : public FileDialogService {
public:
    void Answer(std::optional<QString> file) { answers_.push_back(std::move(file)); }
    std::optional<QString> Choose(const FileDialogRequest& request, QWidget* parent) override;
    const std::vector<FileDialogRequest>& Requests() const { return requests_; }
    std::size_t PendingAnswers() const { return answers_.size(); }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<FileDialogRequest> requests_;
};

// The process's service (QtFileDialogService until another is installed). Never null.
FileDialogService& CurrentFileDialogService();
// Installs `service` and gives back the one it replaces; null installs Qt's dialogs.
std::shared_ptr<FileDialogService> InstallFileDialogService(std::shared_ptr<FileDialogService> service);

}  // namespace orvane::atlas
