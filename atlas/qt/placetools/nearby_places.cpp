/*
 * Builds the nearby places report and its options dialog. The options dialog turns its place entry
 * frame, check boxes and spin box into a TNearbyReportSettings. The report window keeps those
 * settings in its public Settings field, shows the dialog through ShowOptions and, on OK, rebuilds
 * with BuildReport. BuildReport passes Settings and the stored sources to BuildNearbyReport, keeps
 * the returned rows and copies each one into a model row whose cells follow the Column enum.
 * Distance units and bearing format are read from the preferences at each use, with miles and
 * non-azimuth bearings when there are no preferences.
 */
#include "atlas/qt/placetools/nearby_places.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "atlas/core/placetools/distance_text.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/qt/placetools/dialog_layout.h"
#include "atlas/qt/placetools/place_entry.h"
#include "places/great_circle.h"

namespace orvane::atlas {
namespace {

// Read at each call rather than cached, so a change of units in the preferences reaches the next
// options dialog and the next build.
places::DistanceUnits UserUnits()
{
    return HasPreferences() ? Preferences().DistanceUnits : places::DistanceUnits::Miles;
}

// The order must match the header labels set in the constructor and the cell list built in
// BuildReport, since cells[colDistance] indexes that list; colCount sizes the model.
enum Column { colPlace, colName, colEventType, colDate, colDistance, colBearing, colCount };

// Restores the cursor and ends the grid's update however the build ends.
class ReportUpdate {
public:
    // Each instance pushes one override cursor and its destructor pops exactly one, so the
    // application's cursor stack stays balanced.
    explicit ReportUpdate(QTableView& grid) : grid_(grid)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_.setUpdatesEnabled(false);
    }
    ~ReportUpdate()
    {
        grid_.setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // Not copyable, so no second object can re-enable updates or pop the cursor a second time.
    ReportUpdate(const ReportUpdate&) = delete;
    ReportUpdate& operator=(const ReportUpdate&) = delete;

private:
    QTableView& grid_;
};

// The model takes ownership of the item when its row is appended; right alignment is used for the
// date, distance and bearing cells.
QStandardItem* Cell(const QString& text, bool right = false)
{
    auto* item = new QStandardItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// --- options -----------------------------------------------------------------------------------

TfrmNearbyPlacesOptions::TfrmNearbyPlacesOptions(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent),
      place_(new TfrmPlaceEntry(sources, this)),
      chkPlaces_(new QCheckBox(QStringLiteral("Pl&aces"), this)),
      chkGenealogy_(new QCheckBox(QStringLiteral("&Genealogy Events"), this)),
      chkMarkers_(new QCheckBox(QStringLiteral("Place &Markers"), this)),
      spnDistance_(new QSpinBox(this)),
      lblUnits_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Nearby Places Report Options"));
    setObjectName(QStringLiteral("frmNearbyPlacesOptions"));
    place_->setObjectName(QStringLiteral("Place"));
    spnDistance_->setObjectName(QStringLiteral("spnDistance"));
    // The 1 to 100 range keeps the value within the uint8_t that Settings() casts it to.
    spnDistance_->setRange(1, 100);
    // The units word is fixed when the dialog is built; each dialog is built fresh in ShowOptions,
    // so it follows the current preferences.
    lblUnits_->setText(QStringLiteral("%1 of the place of origin")
                           .arg(QString::fromStdString(DistanceUnitsPlural(UserUnits()))));

    QGroupBox* origin = GroupAround(QStringLiteral(" &Place of Origin "), place_, this);
    auto* options = new QGroupBox(QStringLiteral(" Op&tions "), this);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Find all :"), options), 0, 0);
    grid->addWidget(chkPlaces_, 0, 1, 1, 3);
    grid->addWidget(chkGenealogy_, 1, 1, 1, 3);
    grid->addWidget(chkMarkers_, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Within"), options), 3, 0);
    grid->addWidget(spnDistance_, 3, 1);
    grid->addWidget(lblUnits_, 3, 2);
    grid->setColumnStretch(3, 1);
    auto* btnOK = new QPushButton(QStringLiteral("&OK"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(origin);
    layout->addWidget(options);
    layout->addLayout(DialogButtonRow(*this, *btnOK, QStringLiteral("&Cancel")));
    // The height comes from the layout's size hint, so the dialog opens no taller than its
    // contents.
    resize(560, layout->sizeHint().height());
    connect(btnOK, &QPushButton::clicked, this, &TfrmNearbyPlacesOptions::accept);
}

void TfrmNearbyPlacesOptions::SetSettings(const TNearbyReportSettings& settings)
{
    // Each of the frame's setters emits Changed, so this fills the dialog one field at a time.
    place_->SetPlaceName(QString::fromStdString(settings.OriginName));
    place_->SetLatitude(settings.OriginLatitude);
    place_->SetLongitude(settings.OriginLongitude);
    spnDistance_->setValue(settings.Distance);
    chkPlaces_->setChecked(settings.IncludePlaces);
    chkGenealogy_->setChecked(settings.IncludeGenealogy);
    chkMarkers_->setChecked(settings.IncludePlaceMarkers);
}

TNearbyReportSettings TfrmNearbyPlacesOptions::Settings() const
{
    TNearbyReportSettings settings;
    settings.OriginName = place_->PlaceName().toStdString();
    settings.OriginLatitude = place_->Latitude();
    settings.OriginLongitude = place_->Longitude();
    // The spin box's range fits the narrowing cast.
    settings.Distance = static_cast<std::uint8_t>(spnDistance_->value());
    settings.IncludePlaces = chkPlaces_->isChecked();
    settings.IncludeGenealogy = chkGenealogy_->isChecked();
    settings.IncludePlaceMarkers = chkMarkers_->isChecked();
    return settings;
}

// CommitEdits takes any text the user typed but has not left yet; when it refuses a coordinate,
// the dialog stays open with the error shown, and OK does nothing.
void TfrmNearbyPlacesOptions::accept()
{
    if (place_->CommitEdits())
        QDialog::accept();
}

// --- the report --------------------------------------------------------------------------------

TfrmNearbyPlaces::TfrmNearbyPlaces(const TPlaceSources& places, const TNearbyReportSources& sources, QWidget* parent)
    : TModalListWindow(parent), places_(places), sources_(sources), model_(0, colCount), actOptions_(nullptr)
{
    setWindowTitle(QStringLiteral("Nearby Places Report"));
    setObjectName(QStringLiteral("frmNearbyPlaces"));
    // The place database and the personal places always come from `places`, so the report and its
    // options dialog search the same sources whatever the caller put in `sources`.
    sources_.PlaceDB = places.PlaceDB;
    sources_.PersonalPlaces = places.PersonalPlaces;
    model_.setHorizontalHeaderLabels({QStringLiteral("Place"), QStringLiteral("Name"), QStringLiteral("Event Type"),
                                      QStringLiteral("Date"), QStringLiteral("Distance"), QStringLiteral("Bearing")});
    // The model is a member, so it lives exactly as long as the window that shows it.
    SetModel(&model_);
    actOptions_ = AddCommand(QStringLiteral("&Options"));
    // On this path the int that ShowOptions returns is dropped; a confirmed dialog has already
    // rebuilt the report.
    connect(actOptions_, &QAction::triggered, this, &TfrmNearbyPlaces::ShowOptions);
    resize(760, 440);
}

// BuildReport has already run inside ShowOptions, so the report is filled before it is shown; on
// Cancel the window is never shown.
void TfrmNearbyPlaces::Execute()
{
    if (ShowOptions() == QDialog::Accepted)
        ShowModal();
}

int TfrmNearbyPlaces::ShowOptions()
{
    // Over the report while it shows, else over whoever asked for it.
    TfrmNearbyPlacesOptions options(places_, isVisible() ? this : parentWidget());
    options.SetSettings(Settings);
    // Kept in a public field so callers can read the result of the last options dialog. The dialog
    // is a local object and is destroyed on return, so its settings are copied out before then.
    OptionsResult = options.exec();
    if (OptionsResult == QDialog::Accepted) {
        Settings = options.Settings();
        BuildReport();
    }
    return OptionsResult;
}

void TfrmNearbyPlaces::BuildReport()
{
    // Held for the whole build, so updates stay off and the wait cursor stays up until the first
    // row has been made current.
    const ReportUpdate update(*Grid());
    // The optional columns are only hidden; their cells are still filled for every row.
    const TNearbyColumns columns = NearbyReportColumns(Settings);
    Grid()->setColumnHidden(colName, !columns.Name);
    Grid()->setColumnHidden(colEventType, !columns.EventType);
    Grid()->setColumnHidden(colDate, !columns.Date);
    // The old rows are dropped from the model and from rows_ before the build, so a failing build
    // leaves an empty report, not a stale one.
    model_.removeRows(0, model_.rowCount());
    rows_.clear();
    // Set at each build, so the units given to the constructor never take effect.
    sources_.Units = UserUnits();
    rows_ = BuildNearbyReport(Settings, sources_);
    // Without preferences this is false, so bearings take the non-azimuth format.
    const bool azimuth = HasPreferences() && Preferences().BearingFormat == BearingFormat::Azimuth;
    for (const TNearbyRow& row : rows_) {
        QList<QStandardItem*> cells{
            Cell(QString::fromStdString(row.Place)),
            Cell(QString::fromStdString(row.Name)),
            Cell(QString::fromStdString(row.EventType)),
            Cell(QString::fromStdString(row.Date), true),
            Cell(QString::fromStdString(ReportDistanceText(row.Distance)), true),
            Cell(QString::fromStdString(places::BearingToStr(azimuth, row.Bearing)), true),
        };
        // Keeps the raw distance under UserRole next to the formatted text, so readers of the
        // model can get the number without parsing it.
        cells[colDistance]->setData(row.Distance, Qt::UserRole);
        model_.appendRow(cells);
    }
    // An empty report leaves no current index; otherwise the first cell gets focus for the
    // keyboard.
    if (model_.rowCount() > 0)
        Grid()->setCurrentIndex(model_.index(0, 0));
}

}  // namespace orvane::atlas
