/*
 * Builds the two opening pages shared by the import wizards and returns each page together with
 * its main widget, so the wizard can keep and wire them. The file type page forwards its list's
 * events to the wizard's two callbacks. The file name page gets a TWizardFileName built on the
 * page.
 */
#include "atlas/qt/import/import_file_pages.h"

#include "atlas/qt/wizard/wizard_file_name.h"
#include "atlas/qt/wizard/wizard_page.h"

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvane::atlas {

TImportFileTypePage BuildImportFileTypePage(TvkWizard& wizard, const QString& title, const QString& subtitle,
                                            const QString& instructions, const QStringList& kinds,
                                            const std::function<void()>& picked,
                                            const std::function<void()>& selectionChanged)
{
    auto* page = new TvkWizardInteriorPage(&wizard);
    page->setObjectName(QStringLiteral("pageFileType"));
    page->SetTitle(title);
    page->SetSubtitle(subtitle);
    page->SetInstructions({instructions});
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("lstFileType"));
    list->addItems(kinds);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(list);
    // The lambdas hold copies of the callbacks, because the arguments are references the page may
    // outlive. Using the page as context removes the connections when the page is destroyed.
    QObject::connect(list, &QListWidget::itemClicked, page, [picked] { picked(); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, page, [selectionChanged] { selectionChanged(); });
    // Only a row change made while the list has the focus counts as a pick, so setCurrentRow from
    // code does not run picked. Row -1, after the list is cleared, is ignored.
    QObject::connect(list, &QListWidget::currentRowChanged, page, [list, picked](int row) {
        // The keyboard moves the choice as a click does.
        if (row >= 0 && QApplication::focusWidget() == list)
            picked();
    });
    // Entering the page refreshes Next, in case the selection changed while another page was
    // showing.
    QObject::connect(page, &TvkWizardCustomPage::OnEnterPage, page, [selectionChanged] { selectionChanged(); });
    return {page, list};
}

TImportFileNamePage BuildImportFileNamePage(TvkWizard& wizard, const QString& subtitle, const QString& instructions)
{
    auto* page = new TvkWizardInteriorPage(&wizard);
    page->setObjectName(QStringLiteral("pageFileName"));
    page->SetTitle(QStringLiteral("Filename"));
    page->SetSubtitle(subtitle);
    page->SetInstructions({instructions});
    return {page, new TWizardFileName(*page)};
}

}  // namespace orvane::atlas
