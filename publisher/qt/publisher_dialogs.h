#pragma once

// Every file dialog, print dialog and font dialog of the Publisher goes through one seam, so the
// same window code runs with real dialogs (QtPublisherDialogs, the default) and in tests, which
// script the answers (ScriptedPublisherDialogs) and check what was asked.
//
// File dialogs are described by TFileDialogSpec: title, filters in Qt's form, default suffix,
// folder, preset file, and whether it saves. The real dialogs are Qt's own (not the desktop's),
// so that changing the image export's file type can rewrite the typed extension.

#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileDialog;
class QPrinter;
class QWidget;

namespace orvane::publisher {

struct TFileDialogSpec {
    QString Title;
    QStringList Filters;     // "Name (*.a *.b)"
    QString DefaultSuffix;   // without the dot
    QString Folder;          // where it starts; empty: where the preset file is, or the current folder
    QString SelectedFile;    // preset name
    bool Save = false;       // save dialogs prompt before overwriting; open dialogs want existing files
    // Per filter, the extension a type change writes into the name box (empty: no rewriting).
    QStringList FilterExtensions;
    QString AcceptLabel;     // empty: the dialog's own
};

// The file search (atlas/qt/windows/find_files.h): the folders are searched for files by the masks
// ("*.orvm", several joined by "|") and the user picks one of those found.
struct TFileSearchSpec {
    QString Title;
    QString SearchMasks;
    QString OKButtonText;
};

// The dialogs of the Publisher's commands (titles, filters and extensions as the user sees them).
TFileDialogSpec OpenMapDialogSpec(const QString& folder, const QString& fileName);
TFileDialogSpec SaveMapDialogSpec(const QString& folder, const QString& fileName);
TFileSearchSpec SearchMapsSpec();
TFileDialogSpec ExportImageDialogSpec(const QString& folder);
TFileDialogSpec ExportPdfDialogSpec(const QString& folder);
TFileDialogSpec InsertImageDialogSpec(const QString& folder);

// The name with its extension replaced by "." + extension; an empty name stays empty, a name
// without an extension gets one.
QString ReplaceExtension(const QString& fileName, const QString& extension);

// Qt's file dialog (non-native) set up from its description; a type change rewrites the name's extension
// when the description gives extensions per filter.
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogSpec& spec, QWidget* parent);

class PublisherDialogs {
public:
    virtual ~PublisherDialogs() = default;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<QString> ChooseFile(const TFileDialogSpec& spec, QWidget* parent) = 0;
    // The file search; the file found and chosen, or nothing when cancelled.
    virtual std::optional<QString> SearchFile(const TFileSearchSpec& spec, QWidget* parent) = 0;
    // Whether the system has a printer to print on.
    virtual bool HasPrinter() = 0;
    // The print dialog on the printer; true when the user accepted it.
    virtual bool ConfirmPrint(QPrinter& printer, QWidget* parent) = 0;
    // The font dialog; the new font, or nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(const QFont& font, const QString& title, QWidget* parent) = 0;
};

class QtPublisherDialogs : public PublisherDialogs {
public:
    std::optional<QString> ChooseFile(const TFileDialogSpec& spec, QWidget* parent) override;
    std::optional<QString> SearchFile(const TFileSearchSpec& spec, QWidget* parent) override;
    bool HasPrinter() override;
    bool ConfirmPrint(QPrinter& printer, QWidget* parent) override;
    std::optional<QFont> ChooseFont(const QFont& font, const QString& title, QWidget* parent) override;
};

// The process's dialogs. Never null.
PublisherDialogs& CurrentPublisherDialogs();
// Installs `dialogs` and gives back the ones it replaces; null installs the real ones.
std::shared_ptr<PublisherDialogs> InstallPublisherDialogs(std::shared_ptr<PublisherDialogs> dialogs);

// Dialogs for tests: file dialogs and file searches answer from one queue (nothing: cancelled),
// printers are what the test says, the print dialog is accepted after `PrepareOnPrint` set the
// printer up, fonts answer from a queue. Every file dialog and search asked for is recorded.
class ScriptedPublisherDialogs : public PublisherDialogs {
public:
    void AnswerFile(std::optional<QString> file) { files_.push_back(std::move(file)); }
    void AnswerFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    bool Printer = false;
    std::function<void(QPrinter&)> PrepareOnPrint;
    int PrintDialogs = 0;

    std::optional<QString> ChooseFile(const TFileDialogSpec& spec, QWidget* parent) override;
    std::optional<QString> SearchFile(const TFileSearchSpec& spec, QWidget* parent) override;
    bool HasPrinter() override { return Printer; }
    bool ConfirmPrint(QPrinter& printer, QWidget* parent) override;
    std::optional<QFont> ChooseFont(const QFont& font, const QString& title, QWidget* parent) override;

    const std::vector<TFileDialogSpec>& Asked() const { return asked_; }
    const std::vector<TFileSearchSpec>& Searched() const { return searched_; }
    std::size_t PendingFiles() const { return files_.size(); }

private:
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QFont>> fonts_;
    std::vector<TFileDialogSpec> asked_;
    std::vector<TFileSearchSpec> searched_;
    std::optional<QString> NextFile();
};

// Installs scripted dialogs for its lifetime and puts back the previous ones.
class ScopedScriptedPublisherDialogs {
public:
    ScopedScriptedPublisherDialogs();
    ~ScopedScriptedPublisherDialogs();
    ScopedScriptedPublisherDialogs(const ScopedScriptedPublisherDialogs&) = delete;
    ScopedScriptedPublisherDialogs& operator=(const ScopedScriptedPublisherDialogs&) = delete;
    ScriptedPublisherDialogs* operator->() const { return dialogs_.get(); }
    ScriptedPublisherDialogs& operator*() const { return *dialogs_; }

private:
    std::shared_ptr<ScriptedPublisherDialogs> dialogs_;
    std::shared_ptr<PublisherDialogs> previous_;
};

}  // namespace orvane::publisher
