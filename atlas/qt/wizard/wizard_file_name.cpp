/*
 * Adds a file-name field with Browse and Search buttons to a wizard interior page; the controls
 * are children of the page and this object is a child QObject of it, so both go with the page.
 * Next is enabled only while the text names an existing file, checked on each text change and each
 * time the page is entered. Browse opens an open-file dialog set up by SetOpenDialog and remembers
 * the choice so the next Browse selects it again, otherwise starting in InitialFolder; Search runs
 * fileSearch_ and takes its file name.
 */
#include "atlas/qt/wizard/wizard_file_name.h"

#include "atlas/qt/wizard/wizard_page.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::atlas {

TWizardFileName::TWizardFileName(TvkWizardInteriorPage& page)
    : QObject(&page),
      page_(page),
      edit_(new QLineEdit(&page)),
      browse_(new QPushButton(QStringLiteral("B&rowse"), &page)),
      search_(new QPushButton(QStringLiteral("&Search for Files"), &page))
{
    edit_->setObjectName(QStringLiteral("txtFileName"));
    browse_->setObjectName(QStringLiteral("btnFileName"));
    search_->setObjectName(QStringLiteral("btnFileNameSearch"));
    browse_->setAutoDefault(false);
    search_->setAutoDefault(false);
    fileSearch_.OKButtonText = QStringLiteral("&OK");
    // The grid becomes the page's layout; column 0 takes the spare width, which pushes the two
    // buttons to the right under the edit, and row 2 takes the spare height.
    auto* layout = new QGridLayout(&page);
    layout->addWidget(edit_, 0, 0, 1, 3);
    layout->addWidget(browse_, 1, 1);
    layout->addWidget(search_, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);
    connect(edit_, &QLineEdit::textChanged, this, &TWizardFileName::UpdateNext);
    connect(browse_, &QPushButton::clicked, this, &TWizardFileName::BrowseClicked);
    connect(search_, &QPushButton::clicked, this, &TWizardFileName::SearchClicked);
    // Entering the page checks again, since the file may have appeared or gone since the text was
    // set.
    connect(&page, &TvkWizardCustomPage::OnEnterPage, this, &TWizardFileName::UpdateNext);
}

void TWizardFileName::SetOpenDialog(const QString& title, const QStringList& nameFilters, const QString& defaultSuffix)
{
    openTitle_ = title;
    openNameFilters_ = nameFilters;
    openDefaultSuffix_ = defaultSuffix;
    // Clearing the remembered file makes the next Browse start from InitialFolder again.
    openFileName_.clear();
}

void TWizardFileName::SetFileName(const QString& fileName)
{
    edit_->setText(fileName);
    // The cursor at the end keeps the file name of a long path in view.
    edit_->setCursorPosition(static_cast<int>(fileName.size()));
}

void TWizardFileName::UpdateNext()
{
    // isFile is false for empty text, a folder and a path that does not exist.
    page_.EnableButton(TvkWizardButtonKind::bkNext, QFileInfo(edit_->text()).isFile());
}

void TWizardFileName::BrowseClicked()
{
    QFileDialog dialog(page_.window(), openTitle_);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(openDefaultSuffix_);
    if (!openNameFilters_.isEmpty())
        dialog.setNameFilters(openNameFilters_);
    // A file chosen earlier takes precedence over InitialFolder; an empty folder from
    // InitialFolder leaves the dialog's own default.
    if (!openFileName_.isEmpty()) {
        dialog.selectFile(openFileName_);
    } else if (InitialFolder) {
        if (const QString folder = InitialFolder(); !folder.isEmpty())
            dialog.setDirectory(folder);
    }
    // Cancelling the dialog leaves the text and the remembered file as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openFileName_ = dialog.selectedFiles().constFirst();
    // Setting the text raises textChanged, which rechecks Next.
    SetFileName(openFileName_);
}

void TWizardFileName::SearchClicked()
{
    // Only a search that reports success replaces the text.
    if (fileSearch_.Execute(page_.window()))
        SetFileName(fileSearch_.Filename());
}

}  // namespace orvane::atlas
