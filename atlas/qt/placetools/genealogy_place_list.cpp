#include "atlas/qt/placetools/genealogy_place_list.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/placetools/place_entry.h"
#include "atlas/qt/windows/progress_window.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {

// --- the grid's data ---------------------------------------------------------------------------

TGenealogyPlaceSource::TGenealogyPlaceSource(genealogy::TGenDatabase& database, QObject* parent)
    : QAbstractTableModel(parent), database_(database)
{
}

int TGenealogyPlaceSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(database_.Places.GetCount());
}

int TGenealogyPlaceSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

genealogy::TGenPlace* TGenealogyPlaceSource::Place(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return database_.Places.GetItem(static_cast<std::size_t>(row));
}

QVariant TGenealogyPlaceSource::data(const QModelIndex& index, int role) const
{
    const genealogy::TGenPlace* place = index.isValid() ? Place(index.row()) : nullptr;
    if (!place || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    switch (index.column()) {
    case colSelected: return place->SelectionTag;
    case colPlaceName: return QString::fromStdString(place->GetFullName());
    case colMatchedTo: return QString::fromStdString(place->Standardized);
    case colLatitude:
        if (role == Qt::EditRole)
            return place->GetLatitude();
        return place->IsGeocoded() ? LatitudeText(place->GetLatitude()) : QString();
    case colLongitude:
        if (role == Qt::EditRole)
            return place->GetLongitude();
        return place->IsGeocoded() ? LongitudeText(place->GetLongitude()) : QString();
    case colEvents: return static_cast<int>(place->Events.GetCount());
    default: return {};
    }
}

QVariant TGenealogyPlaceSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kTitles[] = {"Selected", "Place Name", "Matched To", "Latitude", "Longitude", "Events"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kTitles[section]);
}

void TGenealogyPlaceSource::Reload()
{
    beginResetModel();
    endResetModel();
}

// --- "Edit Genealogy Place" --------------------------------------------------------------------

TfrmEditGenealogyPlace::TfrmEditGenealogyPlace(const TPlaceSources& sources, const genealogy::TGenPlace& place,
                                               QWidget* parent)
    : QDialog(parent), place_(new TfrmPlaceEntry(sources, this))
{
    setWindowTitle(QStringLiteral("Edit Genealogy Place"));
    setObjectName(QStringLiteral("frmEditGenealogyPlace"));
    place_->setObjectName(QStringLiteral("Place"));
    place_->NameLabel().setText(QStringLiteral("Matched To :"));
    place_->SetPlaceName(QString::fromStdString(place.Standardized));
    place_->SetLatitude(place.GetLatitude());
    place_->SetLongitude(place.GetLongitude());

    auto* group = new QGroupBox(QStringLiteral(" &Genealogy Place "), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Place Name :"), group));
    auto* fullName = new QLabel(QString::fromStdString(place.GetFullName()), group);
    fullName->setObjectName(QStringLiteral("lblPlaceName"));
    nameRow->addWidget(fullName, 1);
    groupLayout->addLayout(nameRow);
    groupLayout->addWidget(place_);
    auto* btnOK = new QPushButton(QStringLiteral("&OK"), this);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnOK->setDefault(true);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(580, layout->sizeHint().height());
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditGenealogyPlace::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditGenealogyPlace::accept()
{
    if (place_->CommitEdits())
        QDialog::accept();
}

// --- the list ----------------------------------------------------------------------------------

TfrmPlaceList::TfrmPlaceList(genealogy::TGenDatabase& database, const TPlaceSources& sources, QWidget* parent)
    : TModalListWindow(parent),
      database_(database),
      sources_(sources),
      model_(new TGenealogyPlaceSource(database, this)),
      actEdit_(AddCommand(QStringLiteral("&Edit"))),
      actGeocode_(AddCommand(QStringLiteral("&Geocode...")))
{
    setWindowTitle(QStringLiteral("Genealogy Place List"));
    setObjectName(QStringLiteral("frmPlaceList"));
    SetModel(model_);
    Grid()->setColumnHidden(TGenealogyPlaceSource::colSelected, true);
    resize(760, 460);
    connect(actEdit_, &QAction::triggered, this, &TfrmPlaceList::actEditExecute);
    connect(actGeocode_, &QAction::triggered, this, &TfrmPlaceList::actGeocodeExecute);
    connect(Grid(), &QTableView::doubleClicked, this, &TfrmPlaceList::actEditExecute);
}

void TfrmPlaceList::actEditExecute()
{
    genealogy::TGenPlace* place = model_->Place(Grid()->currentIndex().row());
    if (!place)
        return;
    TfrmEditGenealogyPlace dialog(sources_, *place, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    place->Standardized = dialog.Place().PlaceName().toStdString();
    place->SetLatitude(dialog.Place().Latitude());
    place->SetLongitude(dialog.Place().Longitude());
    model_->Reload();
    emit Modified();
}

void TfrmPlaceList::actGeocodeExecute()
{
    const std::vector<TGeocodeTarget> targets = GeocodeTargets(database_);
    TfrmProgress progress(this);
    progress.SetTitle("Geocoding Genealogy Places");
    progress.SetMax(static_cast<int>(targets.size()));
    progress.show();
    TPlaceSearch search;
    search.SetPlaceDB(sources_.PlaceDB);
    search.SetPersonalPlaces(sources_.PersonalPlaces);
    TGeocodeCounts counts;
    TGeocodingLoopSteps steps;
    steps.Advance = [&progress](const TGeocodeTarget& target) {
        const genealogy::TGenPlace* place = target.GenealogyPlace();
        progress.SetStatus("Geocoding " + (place ? place->GetFullName() : target.SearchText()));
        progress.StepIt();
    };
    steps.AddPlace = [&search](const TGeocodeTarget& target) { return GeocodePlace(search, target); };
    steps.AfterPlace = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    bool placed = false;
    try {
        counts = RunGeocodingLoop(targets, steps);
        placed = counts.Dictionary + counts.Gazetteer > 0;
    } catch (const std::exception& error) {
        // Places geocoded before the error keep their coordinates.
        placed = true;
        ShowErrorMessage(error.what());
    }
    progress.hide();
    model_->Reload();
    if (placed)
        emit Modified();
}

}  // namespace orvane::atlas
