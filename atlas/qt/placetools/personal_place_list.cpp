/*
 * Shows and edits the user's personal place dictionary in a list window. TDictionaryDataSource is
 * a table model that reads each row straight from the TPersonalPlaceList it references and holds
 * no copy, so the window must call Reload after every change. The window adds four toolbar
 * commands. Add and Edit go through TfrmEditPlace, Delete and Clear confirm through MessageDlg,
 * and each one changes the dictionary first and then reloads the model. Grid row numbers serve as
 * indexes into Items, so the actions check them against Count before using them.
 */
#include "atlas/qt/placetools/personal_place_list.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/placetools/edit_place.h"
#include "places/personal_places.h"

namespace orvane::atlas {

TDictionaryDataSource::TDictionaryDataSource(places::TPersonalPlaceList& dictionary, QObject* parent)
    : QAbstractTableModel(parent), dictionary_(dictionary)
{
}

int TDictionaryDataSource::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(dictionary_.Count());
}

int TDictionaryDataSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TDictionaryDataSource::data(const QModelIndex& index, int role) const
{
    // Only display and edit roles are answered; other roles and rows past the end give an empty
    // QVariant.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const places::TPersonalPlace& entry = dictionary_.Items(static_cast<std::size_t>(index.row()));
    // An entry at exactly 0, 0 counts as not located; one nonzero coordinate is enough, e.g. 0 and
    // 12.5 shows both.
    const bool located = entry.Latitude != 0 || entry.Longitude != 0;
    switch (index.column()) {
    case 0: return QString::fromStdString(entry.SearchText);
    case 1: return QString::fromStdString(entry.MatchText);
    case 2:
        // EditRole gives the number of degrees, even for an unlocated entry, while DisplayRole
        // gives the formatted text.
        if (role == Qt::EditRole)
            return entry.GetLatitude();
        return located ? LatitudeText(entry.GetLatitude()) : QString();
    case 3:
        if (role == Qt::EditRole)
            return entry.GetLongitude();
        return located ? LongitudeText(entry.GetLongitude()) : QString();
    default: return {};
    }
}

QVariant TDictionaryDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kTitles[] = {"Place Name", "Matched To", "Latitude", "Longitude"};
    // The bounds check keeps the kTitles index in range; vertical headers and other roles fall
    // back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kTitles[section]);
}

// An empty reset pair is enough because the model caches nothing; views then ask rowCount and data
// again from the dictionary. It emits no finer-grained signals, so any change to the dictionary
// needs this call.
void TDictionaryDataSource::Reload()
{
    beginResetModel();
    endResetModel();
}

// The commands are created in member order, which puts them on the toolbar as Add, Edit, Delete,
// Clear.
TfrmUserPlaceDictionary::TfrmUserPlaceDictionary(places::TPersonalPlaceList& dictionary, const TPlaceSources& sources,
                                                 QWidget* parent)
    : TModalListWindow(parent),
      dictionary_(dictionary),
      sources_(sources),
      model_(new TDictionaryDataSource(dictionary, this)),
      actAdd_(AddCommand(QStringLiteral("&Add"))),
      actEdit_(AddCommand(QStringLiteral("&Edit"))),
      actDelete_(AddCommand(QStringLiteral("&Delete"))),
      actClear_(AddCommand(QStringLiteral("Clea&r")))
{
    setWindowTitle(QStringLiteral("Personal Place List"));
    setObjectName(QStringLiteral("frmUserPlaceDictionary"));
    SetModel(model_);
    resize(640, 420);
    connect(actAdd_, &QAction::triggered, this, &TfrmUserPlaceDictionary::actAddExecute);
    connect(actEdit_, &QAction::triggered, this, &TfrmUserPlaceDictionary::actEditExecute);
    connect(actDelete_, &QAction::triggered, this, &TfrmUserPlaceDictionary::actDeleteExecute);
    connect(actClear_, &QAction::triggered, this, &TfrmUserPlaceDictionary::actClearExecute);
    // A double click first makes the clicked cell current, and actEditExecute reads the current
    // index, not the signal's argument.
    connect(Grid(), &QTableView::doubleClicked, this, &TfrmUserPlaceDictionary::actEditExecute);
}

void TfrmUserPlaceDictionary::actAddExecute()
{
    TfrmEditPlace dialog(sources_, this);
    dialog.setWindowTitle(QStringLiteral("Add User Place Dictionary Item"));
    // The edit dialog does not look names up in the dictionary being edited.
    dialog.UsePersonalPlaces = false;
    // Cancel or an empty name leaves the dictionary untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.PlaceName().isEmpty())
        return;
    dictionary_.Add(dialog.PlaceName().toStdString(), dialog.MatchedTo().toStdString(), dialog.Latitude(),
                    dialog.Longitude());
    model_->Reload();
}

void TfrmUserPlaceDictionary::actEditExecute()
{
    const QModelIndex current = Grid()->currentIndex();
    // A stale or missing current index does nothing.
    if (!current.isValid() || current.row() >= static_cast<int>(dictionary_.Count()))
        return;
    const auto row = static_cast<std::size_t>(current.row());
    // The entry is read only to fill the dialog, before it runs; the row number taken here is what
    // Delete uses afterwards.
    const places::TPersonalPlace& entry = dictionary_.Items(row);
    TfrmEditPlace dialog(sources_, this);
    dialog.setWindowTitle(QStringLiteral("Edit User Place Dictionary Item"));
    dialog.UsePersonalPlaces = false;
    dialog.SetPlaceName(QString::fromStdString(entry.SearchText));
    dialog.SetMatchedTo(QString::fromStdString(entry.MatchText));
    dialog.SetLatitude(entry.GetLatitude());
    dialog.SetLongitude(entry.GetLongitude());
    if (dialog.exec() != QDialog::Accepted || dialog.PlaceName().isEmpty())
        return;
    // Deleting by position and then adding puts the entry in the place that Add gives it, not back
    // at its old row.
    dictionary_.Delete(row);
    dictionary_.Add(dialog.PlaceName().toStdString(), dialog.MatchedTo().toStdString(), dialog.Latitude(),
                    dialog.Longitude());
    model_->Reload();
}

void TfrmUserPlaceDictionary::actDeleteExecute()
{
    // The whole selection is gathered before anything is removed, and each entry is then removed
    // by value, not by its row number.
    std::vector<const places::TPersonalPlace*> entries;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
        if (index.row() < static_cast<int>(dictionary_.Count()))
            entries.push_back(&dictionary_.Items(static_cast<std::size_t>(index.row())));
    if (entries.empty())
        return;
    // One row gives the singular question; e.g. three selected rows give "Delete these 3
    // dictionary items?".
    const std::string question = entries.size() == 1
                                     ? std::string("Delete this dictionary item?")
                                     : "Delete these " + std::to_string(entries.size()) + " dictionary items?";
    // Any answer other than Yes leaves the dictionary unchanged.
    if (MessageDlg(question, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    for (const places::TPersonalPlace* entry : entries)
        dictionary_.Remove(*entry);
    model_->Reload();
}

void TfrmUserPlaceDictionary::actClearExecute()
{
    if (MessageDlg("Are you sure you wish to clear the User Place Dictionary?", MessageKind::Confirmation,
                   MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    dictionary_.Clear();
    dictionary_.MarkModified();
    model_->Reload();
}

}  // namespace orvane::atlas
