/*
 * Lays out a dialog with two place entry frames, a results group and a button row, and on
 * Calculate turns the two places into a great-circle distance and an initial bearing shown in two
 * labels. The click handler commits both entries, checks that each has coordinates, and then reads
 * the unit and bearing preferences, using miles and the non-azimuth format when there are no
 * preferences. The labels' texts are exposed through DistanceShown and BearingShown so callers can
 * read the shown results.
 */
#include "atlas/qt/placetools/distance_calculator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "atlas/core/placetools/distance_text.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/placetools/dialog_layout.h"
#include "atlas/qt/placetools/place_entry.h"
#include "places/great_circle.h"

namespace orvane::atlas {

TfrmDistanceCalculator::TfrmDistanceCalculator(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent),
      place1_(new TfrmPlaceEntry(sources, this)),
      place2_(new TfrmPlaceEntry(sources, this)),
      lblDistance_(new QLabel(this)),
      lblBearing_(new QLabel(this)),
      btnCalculate_(new QPushButton(QStringLiteral("C&alculate"), this))
{
    setWindowTitle(QStringLiteral("Distance Calculator"));
    setObjectName(QStringLiteral("frmDistanceCalculator"));
    place1_->setObjectName(QStringLiteral("Place1"));
    place2_->setObjectName(QStringLiteral("Place2"));
    lblDistance_->setObjectName(QStringLiteral("lblDistance"));
    lblBearing_->setObjectName(QStringLiteral("lblBearing"));

    auto* results = new QGroupBox(QStringLiteral(" Results "), this);
    auto* resultsLayout = new QFormLayout(results);
    resultsLayout->addRow(QStringLiteral("Distance :"), lblDistance_);
    resultsLayout->addRow(QStringLiteral("Bearing :"), lblBearing_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupAround(QStringLiteral(" First Place "), place1_, this));
    layout->addWidget(GroupAround(QStringLiteral(" Second Place "), place2_, this));
    layout->addWidget(results);
    layout->addLayout(DialogButtonRow(*this, *btnCalculate_, QStringLiteral("&Close")));
    // Width is fixed at 560 and height is the layout's preferred height, so the dialog opens just
    // tall enough for both frames and the results.
    resize(560, layout->sizeHint().height());

    connect(btnCalculate_, &QPushButton::clicked, this, &TfrmDistanceCalculator::btnCalculateClick);
}

QString TfrmDistanceCalculator::DistanceShown() const { return lblDistance_->text(); }

QString TfrmDistanceCalculator::BearingShown() const { return lblBearing_->text(); }

void TfrmDistanceCalculator::btnCalculateClick()
{
    // Because of short-circuiting, the second entry is not committed if the first refuses its
    // edits; a refused commit returns and leaves any earlier results in the labels.
    if (!place1_->CommitEdits() || !place2_->CommitEdits())
        return;
    if (!place1_->HasCoordinates()) {
        ShowErrorMessage("Please enter the first set of coordinates.");
        return;
    }
    if (!place2_->HasCoordinates()) {
        ShowErrorMessage("Please enter the second set of coordinates.");
        return;
    }
    const places::DistanceUnits units = HasPreferences() ? Preferences().DistanceUnits : places::DistanceUnits::Miles;
    const bool azimuth = HasPreferences() && Preferences().BearingFormat == BearingFormat::Azimuth;
    const double distance = places::GreatCircleDistance(units, place1_->Latitude(), place1_->Longitude(),
                                                        place2_->Latitude(), place2_->Longitude());
    const double bearing =
        places::InitialBearing(place1_->Latitude(), place1_->Longitude(), place2_->Latitude(), place2_->Longitude());
    // The distance is computed in `units` and passed to DistanceText with the same units, so the
    // figure matches the unit it is shown with.
    lblDistance_->setText(QString::fromStdString(DistanceText(distance, units)));
    lblBearing_->setText(QString::fromStdString(places::BearingToStr(azimuth, bearing)));
}

}  // namespace orvane::atlas
