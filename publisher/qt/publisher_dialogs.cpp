/*
 * Builds the descriptions of the Publisher's file dialogs and file search, turns a description
 * into a Qt file dialog, and provides two dialog sets: the real Qt dialogs and a scripted set for
 * tests that answers from queues. Callers get the installed set from CurrentPublisherDialogs() and
 * pass it a spec; the real set builds its dialog with MakeFileDialog and returns the first
 * selected file. One process-wide slot holds the installed set. InstallPublisherDialogs swaps a
 * set into that slot and returns the set it replaced. ScopedScriptedPublisherDialogs keeps the
 * returned set and puts it back in its destructor, so nested scopes must end in the reverse of the
 * order they began.
 */
#include "publisher/qt/publisher_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "atlas/qt/windows/find_files.h"

namespace orvane::publisher {
namespace {

// The open and save map dialogs share this filter; kAllFiles is also the second filter of the PDF
// export.
const QString kMapFilter = QStringLiteral("Orvane Publisher Maps (*.orvm)");
const QString kAllFiles = QStringLiteral("All Files (*)");

// A function-local static, so the slot is filled with the real dialogs on first use. It is
// returned by reference so InstallPublisherDialogs can swap into it directly, and no caller ever
// finds it null.
std::shared_ptr<PublisherDialogs>& Installed()
{
    static std::shared_ptr<PublisherDialogs> dialogs = std::make_shared<QtPublisherDialogs>();
    return dialogs;
}

}  // namespace

// The folder and preset name pass through unchanged; MakeFileDialog decides which of them sets the
// start folder.
TFileDialogSpec OpenMapDialogSpec(const QString& folder, const QString& fileName)
{
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Open Orvane Publisher Map");
    spec.Filters = {kMapFilter, kAllFiles};
    spec.DefaultSuffix = QStringLiteral("orvm");
    spec.Folder = folder;
    spec.SelectedFile = fileName;
    return spec;
}

// Built from the open spec, so both share the filters and the suffix. Save makes it an accept-save
// dialog that takes any name.
TFileDialogSpec SaveMapDialogSpec(const QString& folder, const QString& fileName)
{
    TFileDialogSpec spec = OpenMapDialogSpec(folder, fileName);
    spec.Title = QStringLiteral("Save Orvane Publisher Map");
    spec.Save = true;
    return spec;
}

TFileSearchSpec SearchMapsSpec()
{
    // Braced in TFileSearchSpec's declaration order: title, masks, then the text of the OK button.
    return {QStringLiteral("Search for Orvane Publisher Maps"), QStringLiteral("*.orvm"), QStringLiteral("&Open")};
}

TFileDialogSpec ExportImageDialogSpec(const QString& folder)
{
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Export Map to Graphic File");
    spec.Filters = {QStringLiteral("JPEG File Interchange Format (*.jpg *.jpeg)"),
                    QStringLiteral("GIF Graphics Interchange Format (*.gif)"),
                    QStringLiteral("PNG Portable Network Graphics Format (*.png)"),
                    QStringLiteral("Bitmap File (*.bmp)")};
    // This list is matched to Filters by index (JPEG to jpg, GIF to gif and so on), which makes
    // MakeFileDialog rewrite the typed extension when the user changes type. jpg is the default
    // because it belongs to the first filter.
    spec.FilterExtensions = {QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("bmp")};
    spec.DefaultSuffix = QStringLiteral("jpg");
    spec.Folder = folder;
    spec.Save = true;
    return spec;
}

TFileDialogSpec ExportPdfDialogSpec(const QString& folder)
{
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Export Published Map to PDF");
    // No FilterExtensions here, so changing the filter leaves the typed name alone.
    spec.Filters = {QStringLiteral("Acrobat PDF Files (*.pdf)"), kAllFiles};
    spec.DefaultSuffix = QStringLiteral("pdf");
    spec.Folder = folder;
    spec.Save = true;
    return spec;
}

TFileDialogSpec InsertImageDialogSpec(const QString& folder)
{
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Insert Image");
    spec.Filters = {QStringLiteral("All Graphics Files (*.gif *.jpg *.jpeg *.png *.bmp *.wmf *.emf)"),
                    QStringLiteral("GIF Image (*.gif)"),
                    QStringLiteral("JPEG Image (*.jpg *.jpeg)"),
                    QStringLiteral("PNG Image (*.png)"),
                    QStringLiteral("Bitmap (*.bmp)"),
                    QStringLiteral("Windows Metafile (*.wmf)"),
                    QStringLiteral("Enhanced Metafile (*.emf)")};
    // No DefaultSuffix and Save stays false: the user must pick an existing file of any listed
    // type.
    spec.Folder = folder;
    return spec;
}

QString ReplaceExtension(const QString& fileName, const QString& extension)
{
    if (fileName.isEmpty())
        return fileName;
    const QFileInfo info(fileName);
    // Only the last suffix and its dot are cut, so "map.tar.gz" with "png" gives "map.tar.png". A
    // name without a dot is kept whole, so "report" gives "report.png".
    const QString base = info.completeSuffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + QLatin1Char('.') + extension;
}

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogSpec& spec, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, spec.Title);
    // The dialog must be Qt's own widget; the filterSelected handler below depends on it to
    // rewrite the name.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setNameFilters(spec.Filters);
    dialog->setDefaultSuffix(spec.DefaultSuffix);
    dialog->setAcceptMode(spec.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save dialogs accept any name, while open dialogs accept only files that exist.
    dialog->setFileMode(spec.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!spec.AcceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, spec.AcceptLabel);
    const QFileInfo preset(spec.SelectedFile);
    // An existing Folder wins. Otherwise the preset file's folder is used if it exists; otherwise
    // the dialog keeps its own start folder.
    if (!spec.Folder.isEmpty() && QDir(spec.Folder).exists())
        dialog->setDirectory(spec.Folder);
    else if (!spec.SelectedFile.isEmpty() && preset.dir().exists())
        dialog->setDirectory(preset.dir());
    // Only the bare name goes into the name box, because the folder was chosen above.
    if (!spec.SelectedFile.isEmpty())
        dialog->selectFile(preset.fileName());
    if (!spec.FilterExtensions.isEmpty()) {
        QFileDialog* raw = dialog.get();
        // Copies are captured because the spec is only borrowed and the connection lasts as long
        // as the dialog.
        const QStringList filters = spec.Filters;
        const QStringList extensions = spec.FilterExtensions;
        // The dialog itself is the context object, so the connection ends when the dialog is
        // destroyed.
        QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw, filters, extensions](const QString& filter) {
            const auto index = filters.indexOf(filter);
            // The filter text must match an entry exactly. A filter past the end of a shorter
            // extension list leaves both the suffix and the name as they are.
            if (index < 0 || index >= extensions.size())
                return;
            raw->setDefaultSuffix(extensions[index]);
            // The name box's text: the typed name, without the folder.
            const QStringList typed = raw->selectedFiles();
            // selectedFiles() gives full paths, so only the file name is kept. An empty box or a
            // folder path has no extension to rewrite.
            const QString name = typed.isEmpty() ? QString() : QFileInfo(typed.first()).fileName();
            if (name.isEmpty() || QFileInfo(typed.first()).isDir())
                return;
            // For example, the name "map.jpg" becomes "map.png" when PNG is chosen.
            raw->selectFile(ReplaceExtension(name, extensions[index]));
        });
    }
    return dialog;
}

std::optional<QString> QtPublisherDialogs::ChooseFile(const TFileDialogSpec& spec, QWidget* parent)
{
    auto dialog = MakeFileDialog(spec, parent);
    // A cancel and an accept with nothing selected both return nullopt; the dialog is destroyed on
    // return.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first();
}

std::optional<QString> QtPublisherDialogs::SearchFile(const TFileSearchSpec& spec, QWidget* parent)
{
    atlas::TvkFindFilesDialog search;
    search.Title = spec.Title;
    search.SearchMasks = spec.SearchMasks;
    search.OKButtonText = spec.OKButtonText;
    // An accepted search in which no file was picked also counts as a cancel.
    if (!search.Execute(parent) || search.Filename().isEmpty())
        return std::nullopt;
    return search.Filename();
}

bool QtPublisherDialogs::HasPrinter()
{
    // True as soon as Qt lists at least one printer name.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool QtPublisherDialogs::ConfirmPrint(QPrinter& printer, QWidget* parent)
{
    // The dialog edits `printer` in place, so settings chosen there reach the print that follows.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> QtPublisherDialogs::ChooseFont(const QFont& font, const QString& title, QWidget* parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, title, QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QString> ScriptedPublisherDialogs::ChooseFile(const TFileDialogSpec& spec, QWidget*)
{
    // The spec is recorded before answering, and file dialogs and searches take answers from the
    // same queue in call order.
    asked_.push_back(spec);
    return NextFile();
}

std::optional<QString> ScriptedPublisherDialogs::SearchFile(const TFileSearchSpec& spec, QWidget*)
{
    searched_.push_back(spec);
    return NextFile();
}

std::optional<QString> ScriptedPublisherDialogs::NextFile()
{
    // An empty queue reads as a cancel. A queued nullopt is also a cancel, so a test can script
    // one cancel between files.
    if (files_.empty())
        return std::nullopt;
    std::optional<QString> answer;
    // The answer is swapped out before the front entry is popped, so the popped entry is left
    // empty.
    answer.swap(files_.front());
    files_.pop_front();
    return answer;
}

bool ScriptedPublisherDialogs::ConfirmPrint(QPrinter& printer, QWidget*)
{
    // The call is counted and the test may set up the printer. The result is always true, so
    // printing goes on without a real dialog.
    ++PrintDialogs;
    if (PrepareOnPrint)
        PrepareOnPrint(printer);
    return true;
}

std::optional<QFont> ScriptedPublisherDialogs::ChooseFont(const QFont&, const QString&, QWidget*)
{
    // The font passed in is ignored. An empty queue means cancel, and a queued nullopt is also a
    // cancel.
    if (fonts_.empty())
        return std::nullopt;
    auto answer = std::move(fonts_.front());
    fonts_.pop_front();
    return answer;
}

PublisherDialogs& CurrentPublisherDialogs()
{
    return *Installed();
}

std::shared_ptr<PublisherDialogs> InstallPublisherDialogs(std::shared_ptr<PublisherDialogs> dialogs)
{
    // A null argument becomes a fresh set of real dialogs, which keeps the slot non-null. After
    // the swap, `dialogs` holds the replaced set, which is returned.
    if (dialogs == nullptr)
        dialogs = std::make_shared<QtPublisherDialogs>();
    std::swap(dialogs, Installed());
    return dialogs;
}

// Members initialise in declaration order, so dialogs_ exists before previous_'s initialiser
// installs it.
ScopedScriptedPublisherDialogs::ScopedScriptedPublisherDialogs()
    : dialogs_(std::make_shared<ScriptedPublisherDialogs>()), previous_(InstallPublisherDialogs(dialogs_))
{
}

ScopedScriptedPublisherDialogs::~ScopedScriptedPublisherDialogs()
{
    // Puts back the set replaced at construction. The scripted set stays alive until dialogs_ is
    // destroyed after this body.
    InstallPublisherDialogs(std::move(previous_));
}

}  // namespace orvane::publisher
