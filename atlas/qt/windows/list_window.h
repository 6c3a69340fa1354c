#pragma once

// TfrmList: a window with a read-only grid that can be exported (the base of the personal place
// list, the genealogy place list and the nearby-places report). Descendants, or whoever creates
// it, set the grid's model; the window owns neither the model nor its data.
//
// "&Export" asks for a file ("Export to Data File") and writes the whole grid as a spreadsheet,
// text, HTML or XML file (atlas/core/export/grid_export.h); "&Close" closes the window. Errors
// go to the message service (a list too long for a spreadsheet is refused there, never cut).

#include "atlas/core/export/grid_export.h"

#include <QMainWindow>

#include <optional>

class QAbstractItemModel;
class QAction;
class QTableView;
class QToolBar;

namespace orvane::atlas {

// The export dialog's filter, in the order of GridExportFormat.
QStringList GridExportFilters();
// The name with its extension replaced by `extension` (added when it has none): "Places.xml"
// and "xls" give "Places.xls". An empty name stays empty.
QString ReplaceExtension(const QString& name, const QString& extension);

// The file and format of an export, as the user chose them.
struct TGridExportChoice {
    QString File;
    GridExportFormat Format = GridExportFormat::Xls;
};

// Asks for the file of an export in a save dialog titled `title` (the four formats, "xls" by
// default; a new file type sets the default extension and rewrites a name already typed).
// Nothing when the user cancels.
std::optional<TGridExportChoice> AskGridExportFile(QWidget* parent, const QString& title);
// Writes the whole of `model` to `file` as `format`, the file's extension made the format's,
// under the wait cursor; `title` is the HTML page's. Gives the name written, or an empty string
// after an error was shown.
QString ExportModel(const QAbstractItemModel& model, const QString& file, GridExportFormat format,
                    const QString& title);

class TfrmList : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmList(QWidget* parent = nullptr);

    QTableView* Grid() const { return grid_; }
    QAbstractItemModel* Model() const;
    void SetModel(QAbstractItemModel* model);

    QAction* ExportAction() const { return actExport_; }
    QAction* CloseAction() const { return actClose_; }

    // Writes the whole grid to `file` as `format`, the file's extension made the format's.
    // Gives the name written, or an empty string after an error was shown.
    QString ExportTo(const QString& file, GridExportFormat format);

public slots:
    // Asks for the file and exports (what "&Export" does).
    void actExportAccept();

private:
    QTableView* grid_;
    QToolBar* toolBar_;
    QAction* actExport_;
    QAction* actClose_;
};

}  // namespace orvane::atlas
