/*
 * Backs the genealogy place list: a proxy that formats the coordinate columns and supplies the
 * headers, a dialog that edits one place's matched name and coordinates, and the window whose Edit
 * and Geocode commands write into the database. Edit copies the dialog's values into the place in
 * the focused row. Geocode takes a snapshot of every place's matched name and coordinates, runs
 * geocoding with progress, and compares a new snapshot with the old one to decide whether to emit
 * Modified. Both commands reload the data source afterwards so the proxy shows the new values.
 */
#include "atlas/qt/placetools/genealogy_place_list.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <string>
#include <tuple>
#include <vector>

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/placetools/dialog_layout.h"
#include "atlas/qt/placetools/place_entry.h"
#include "atlas/qt/geocode/geocoding_run.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"

namespace orvane::atlas {
namespace {

// What geocoding may change of a place.
using TPlaceFix = std::tuple<std::string, double, double>;

// Holds one entry per place in database order, so two snapshots compare element by element; a
// place whose coordinates moved off 0, 0 makes them unequal.
std::vector<TPlaceFix> PlaceFixes(const genealogy::TGenDatabase& database)
{
    std::vector<TPlaceFix> fixes;
    fixes.reserve(database.Places.GetCount());
    for (std::size_t i = 0; i < database.Places.GetCount(); ++i) {
        const genealogy::TGenPlace& place = *database.Places.GetItem(i);
        fixes.emplace_back(place.Standardized, place.GetLatitude(), place.GetLongitude());
    }
    return fixes;
}

}  // namespace

// --- the grid's columns ------------------------------------------------------------------------

QVariant TPlaceListColumns::data(const QModelIndex& index, int role) const
{
    const int column = index.column();
    // Only the display text of the two coordinate columns is replaced; the edit role and every
    // other column pass straight through.
    if (role != Qt::DisplayRole || (column != colLatitude && column != colLongitude))
        return QIdentityProxyModel::data(index, role);
    const double latitude = QIdentityProxyModel::data(index.siblingAtColumn(colLatitude), Qt::EditRole).toDouble();
    const double longitude = QIdentityProxyModel::data(index.siblingAtColumn(colLongitude), Qt::EditRole).toDouble();
    // Both coordinates are read so that 0, 0 counts as no position and leaves both cells blank,
    // while a single zero, such as latitude 0 with longitude 10, is still shown.
    if (latitude == 0 && longitude == 0)
        return QString();
    return column == colLatitude ? LatitudeText(latitude) : LongitudeText(longitude);
}

QVariant TPlaceListColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kTitles[] = {"Selected", "Place Name", "Matched To", "Latitude", "Longitude", "Events"};
    // Titles are indexed by Column, so kTitles must stay in the enum's order.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colCount)
        return QIdentityProxyModel::headerData(section, orientation, role);
    return QString::fromLatin1(kTitles[section]);
}

// --- "Edit Genealogy Place" --------------------------------------------------------------------

TfrmEditGenealogyPlace::TfrmEditGenealogyPlace(const TPlaceSources& sources, const genealogy::TGenPlace& place,
                                               QWidget* parent)
    : QDialog(parent), place_(new TfrmPlaceEntry(sources, this))
{
    setWindowTitle(QStringLiteral("Edit Genealogy Place"));
    setObjectName(QStringLiteral("frmEditGenealogyPlace"));
    place_->setObjectName(QStringLiteral("Place"));
    // The entry frame edits the place's Standardized text, labelled as the matched name; the full
    // genealogy name appears only in the label above it.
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(DialogButtonRow(*this, *btnOK, QStringLiteral("&Cancel")));
    resize(580, layout->sizeHint().height());
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditGenealogyPlace::accept);
}

void TfrmEditGenealogyPlace::accept()
{
    // If the entry refuses its edits, the dialog stays open.
    if (place_->CommitEdits())
        QDialog::accept();
}

// --- the list ----------------------------------------------------------------------------------

TfrmPlaceList::TfrmPlaceList(genealogy::TGenDatabase& database, const TPlaceSources& sources, QWidget* parent)
    : TModalListWindow(parent),
      database_(database),
      sources_(sources),
      places_(new TPlaceDataSource(database, this)),
      actEdit_(AddCommand(QStringLiteral("&Edit"))),
      actGeocode_(AddCommand(QStringLiteral("&Geocode...")))
{
    setWindowTitle(QStringLiteral("Genealogy Place List"));
    setObjectName(QStringLiteral("frmPlaceList"));
    auto* columns = new TPlaceListColumns(this);
    columns->setSourceModel(places_);
    SetModel(columns);
    // The selection column stays in the model but is hidden from the grid.
    Grid()->setColumnHidden(TPlaceListColumns::colSelected, true);
    resize(760, 460);
    connect(actEdit_, &QAction::triggered, this, &TfrmPlaceList::actEditExecute);
    connect(actGeocode_, &QAction::triggered, this, &TfrmPlaceList::actGeocodeExecute);
    connect(Grid(), &QTableView::doubleClicked, this, &TfrmPlaceList::actEditExecute);
}

void TfrmPlaceList::Reload() { places_->DataChanged(); }

void TfrmPlaceList::actEditExecute()
{
    const int row = Grid()->currentIndex().row();
    // Does nothing when no cell is focused (row -1) or the row is outside the source.
    if (row < 0 || row >= places_->rowCount())
        return;
    // The proxy is an identity model, so the grid row is used directly as the database place
    // index.
    genealogy::TGenPlace& place = *database_.Places.GetItem(static_cast<std::size_t>(row));
    TfrmEditGenealogyPlace dialog(sources_, place, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The place is written only after Accepted; Cancel leaves it untouched.
    place.Standardized = dialog.Place().PlaceName().toStdString();
    place.SetLatitude(dialog.Place().Latitude());
    place.SetLongitude(dialog.Place().Longitude());
    Reload();
    emit Modified();
}

void TfrmPlaceList::actGeocodeExecute()
{
    const std::vector<TPlaceFix> before = PlaceFixes(database_);
    TfrmGeocodeMatch match(this);
    match.PlaceSearch()->SetPlaceDB(sources_.PlaceDB);
    match.PlaceSearch()->SetPersonalPlaces(sources_.PersonalPlaces);
    try {
        const std::vector<TGeocodeTarget> targets = GeocodeTargets(database_);
        // The lambda names each target for the progress window: the place's full name when the
        // target has a genealogy place, otherwise its search text.
        RunProgressGeocoding(targets, match, "Geocoding Genealogy Places", [](const TGeocodeTarget& target) {
            const genealogy::TGenPlace* place = target.GenealogyPlace();
            return place ? place->GetFullName() : target.SearchText();
        }, this);
        if (match.GetUnmatchedCount() > 0)
            match.exec();
    } catch (const std::exception& error) {
        // Places geocoded before the error keep their coordinates.
        ShowErrorMessage(error.what());
    }
    Reload();
    // Comparing with the snapshot means a run that changed nothing does not mark the atlas
    // modified, while changes made before an error still do.
    if (PlaceFixes(database_) != before)
        emit Modified();
}

}  // namespace orvane::atlas
