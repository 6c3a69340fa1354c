/*
 * Provides a main window holding a read-only grid that selects whole rows over a model set from
 * outside, together with the free functions behind its export. GridExportFilters lists the formats
 * in GridExportFormat's order, AskGridExportFile turns the user's filter choice into a format, and
 * ExportModel writes the model through ModelGridSource and reports failures. The Export action
 * runs AskGridExportFile and then ExportTo, which hands the current model and the window title to
 * ExportModel.
 */
#include "atlas/qt/windows/list_window.h"

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/export/model_grid_source.h"
#include "atlas/qt/util/wait_cursor.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

namespace orvane::atlas {

QStringList GridExportFilters()
{
    // A filter's position is its format's value: AskGridExportFile and OnExportTypeChange cast the
    // index straight to GridExportFormat, so this order must follow that enum.
    return {QStringLiteral("Microsoft Excel Spreadsheet (*.xls)"), QStringLiteral("Text File (*.txt)"),
            QStringLiteral("HTML File (*.html *.htm)"), QStringLiteral("XML File (*.xml)")};
}

QString ReplaceExtension(const QString& name, const QString& extension)
{
    if (name.isEmpty())
        return name;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash and not as the name's first character: "a/Places.xml"
    // (slash 1, dot 8) gives the stem "a/Places", but "a/.cfg" (dot 2, not past 2) keeps the whole
    // name and gives "a/.cfg.xls".
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    return stem + QLatin1Char('.') + extension;
}

TfrmList::TfrmList(QWidget* parent)
    : QMainWindow(parent),
      grid_(new QTableView(this)),
      toolBar_(addToolBar(QStringLiteral("Tools"))),
      actExport_(new QAction(QStringLiteral("&Export"), this)),
      actClose_(new QAction(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("frmList"));
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setTextElideMode(Qt::ElideRight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    grid_->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                             .arg(palette().color(QPalette::Button).name()));
    setCentralWidget(grid_);
    // statusBar() creates the window's status bar, so it shows even before anything writes to it.
    statusBar();

    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->addAction(actExport_);
    toolBar_->addAction(actClose_);
    connect(actExport_, &QAction::triggered, this, &TfrmList::actExportAccept);
    connect(actClose_, &QAction::triggered, this, &QWidget::close);
}

QAbstractItemModel* TfrmList::Model() const
{
    return grid_->model();
}

void TfrmList::SetModel(QAbstractItemModel* model)
{
    grid_->setModel(model);
}

void TfrmList::actExportAccept()
{
    if (const std::optional<TGridExportChoice> choice = AskGridExportFile(this, QStringLiteral("Export to Data File")))
        ExportTo(choice->File, choice->Format);
}

QString TfrmList::ExportTo(const QString& file, GridExportFormat format)
{
    const QAbstractItemModel* model = Model();
    // Without a model there is nothing to write: an empty name comes back and no error is shown.
    if (model == nullptr)
        return {};
    return ExportModel(*model, file, format, windowTitle());
}

namespace {

// While the dialog is open: a new file type sets the default extension and rewrites a name
// already typed.
void OnExportTypeChange(QFileDialog& dialog, const QString& filter)
{
    // A filter text that is not in the list gives -1 and leaves the dialog as it is.
    const auto index = static_cast<int>(GridExportFilters().indexOf(filter));
    if (index < 0)
        return;
    const QString extension = QString::fromUtf8(DialogExtension(static_cast<GridExportFormat>(index)).data());
    dialog.setDefaultSuffix(extension);
    // The name box of the dialog holds what the user typed.
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox != nullptr && !nameBox->text().isEmpty())
        nameBox->setText(ReplaceExtension(nameBox->text(), extension));
}

}  // namespace

std::optional<TGridExportChoice> AskGridExportFile(QWidget* parent, const QString& title)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The Qt dialog is used rather than the platform's because OnExportTypeChange reaches into its
    // name box by object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(GridExportFilters());
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { OnExportTypeChange(dialog, filter); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const auto index = static_cast<int>(GridExportFilters().indexOf(dialog.selectedNameFilter()));
    // A selected filter that is not in the list gives -1, which std::max turns into 0, the first
    // format.
    return TGridExportChoice{dialog.selectedFiles().front(), static_cast<GridExportFormat>(std::max(0, index))};
}

QString ExportModel(const QAbstractItemModel& model, const QString& file, GridExportFormat format,
                    const QString& title)
{
    // The file written, and the name returned, carry the extension ExportExtension gives the
    // format, whatever extension the user typed.
    const QString name = ReplaceExtension(file, QString::fromUtf8(ExportExtension(format).data()));
    std::string failure;
    {
        // The wait cursor lasts for this block only: on success it ends with the return inside the
        // try.
        const TWaitCursor waitCursor;
        try {
            ExportGrid(ModelGridSource(model), format, name.toStdString(), title.toStdString());
            return name;
        } catch (const EGridExportError& error) {
            // Export errors already carry their own message; any other standard exception is
            // prefixed with the name, as in "Cannot export to a.xls: " followed by its text.
            failure = error.what();
        } catch (const std::exception& error) {
            failure = "Cannot export to " + name.toStdString() + ": " + error.what();
        }
    }
    // The box shows with the normal cursor.
    ShowErrorMessage(failure);
    return {};
}

}  // namespace orvane::atlas
