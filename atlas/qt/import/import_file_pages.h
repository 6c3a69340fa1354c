#pragma once

// The pages both import wizards open with: the kind of file, picked from a list, and the file's
// name, typed, browsed for or searched for. Each wizard gives its own texts and kinds.

#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;

namespace orvane::atlas {

class TvkWizard;
class TvkWizardInteriorPage;
class TWizardFileName;

struct TImportFileTypePage {
    TvkWizardInteriorPage* Page = nullptr;
    QListWidget* List = nullptr;
};

// The page "pageFileType" with the list "lstFileType" of `kinds` in their order. `picked` runs
// when the user clicks a kind or moves to one with the keys; `selectionChanged` whenever the
// selection changes and when the page is entered.
TImportFileTypePage BuildImportFileTypePage(TvkWizard& wizard, const QString& title, const QString& subtitle,
                                            const QString& instructions, const QStringList& kinds,
                                            const std::function<void()>& picked,
                                            const std::function<void()>& selectionChanged);

struct TImportFileNamePage {
    TvkWizardInteriorPage* Page = nullptr;
    TWizardFileName* FileName = nullptr;
};

// The page "pageFileName", titled "Filename": the name edit with "Browse" and "Search for Files".
TImportFileNamePage BuildImportFileNamePage(TvkWizard& wizard, const QString& subtitle, const QString& instructions);

}  // namespace orvane::atlas
