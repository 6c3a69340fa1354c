#pragma once

// The file name controls of the import wizards' "Filename" page: the name edit, "B&rowse" and
// "&Search for Files", laid out on the page. Next is enabled exactly while the edit names an
// existing file. A file browsed to or searched for goes into the edit with the caret at its end.
//
// The wizard sets up the open dialog (title, Qt name filter, default suffix) and the file search
// when the user chooses a type of file; the open dialog starts at the file last browsed to, else
// at InitialFolder (when given).

#include "atlas/qt/windows/find_files.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;

namespace orvane::atlas {

class TvkWizardInteriorPage;

class TWizardFileName : public QObject {
    Q_OBJECT

public:
    // Adds the controls to the page (which must have no layout yet).
    explicit TWizardFileName(TvkWizardInteriorPage& page);

    QLineEdit* Edit() const { return edit_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* SearchButton() const { return search_; }
    TvkFindFilesDialog& FileSearch() { return fileSearch_; }

    // The open dialog of the chosen type; forgets the file last browsed to.
    void SetOpenDialog(const QString& title, const QStringList& nameFilters, const QString& defaultSuffix);
    QString OpenTitle() const { return openTitle_; }
    QString OpenDefaultSuffix() const { return openDefaultSuffix_; }

    // Where the open dialog starts while no file was browsed to; empty: Qt's choice.
    std::function<QString()> InitialFolder;

    // Puts the name into the edit, the caret at its end.
    void SetFileName(const QString& fileName);
    // Enables Next on the page exactly while the edit names an existing file.
    void UpdateNext();

private:
    void BrowseClicked();
    void SearchClicked();

    TvkWizardInteriorPage& page_;
    QLineEdit* edit_;
    QPushButton* browse_;
    QPushButton* search_;
    QString openTitle_ = QStringLiteral("Open");
    QStringList openNameFilters_;
    QString openDefaultSuffix_;
    QString openFileName_;
    TvkFindFilesDialog fileSearch_;
};

}  // namespace orvane::atlas
