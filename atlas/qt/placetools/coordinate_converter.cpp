/*
 * Builds a dialog that stacks two coordinate-entry frames, each in a titled group, above a button
 * row. Converting first commits whatever is typed in the "from" frame; only when every value there
 * is accepted are its latitude and longitude copied into the "to" frame, which then shows them in
 * whichever system its own type list has chosen.
 */
#include "atlas/qt/placetools/coordinate_converter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "atlas/qt/placetools/coordinate_entry.h"
#include "atlas/qt/placetools/dialog_layout.h"

namespace orvane::atlas {

TfrmCoordinateConverter::TfrmCoordinateConverter(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent),
      coordinateIn_(new TfrmCoordinateEntry(sources, this)),
      coordinateOut_(new TfrmCoordinateEntry(sources, this)),
      btnConvert_(new QPushButton(QStringLiteral("C&onvert"), this))
{
    setWindowTitle(QStringLiteral("Coordinate Converter"));
    setObjectName(QStringLiteral("frmCoordinateConverter"));
    coordinateIn_->setObjectName(QStringLiteral("CoordinateIn"));
    coordinateOut_->setObjectName(QStringLiteral("CoordinateOut"));
    // The output frame only shows converted values, so it has no place lookup of its own.
    coordinateOut_->LookupButton().hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupAround(QStringLiteral(" Convert &From "), coordinateIn_, this));
    layout->addWidget(GroupAround(QStringLiteral(" Convert &To "), coordinateOut_, this));
    layout->addLayout(DialogButtonRow(*this, *btnConvert_, QStringLiteral("&Close")));
    resize(480, layout->sizeHint().height());

    connect(btnConvert_, &QPushButton::clicked, this, &TfrmCoordinateConverter::btnConvertClick);
}

void TfrmCoordinateConverter::btnConvertClick()
{
    // A refused value leaves the output frame showing its previous coordinates.
    if (!coordinateIn_->CommitEdits())
        return;
    // Each setter redisplays the frame.
    coordinateOut_->SetLatitude(coordinateIn_->Latitude());
    coordinateOut_->SetLongitude(coordinateIn_->Longitude());
}

}  // namespace orvane::atlas
