#include "atlas/qt/placetools/coordinate_converter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "atlas/qt/placetools/coordinate_entry.h"

namespace orvane::atlas {
namespace {

QGroupBox* Group(const QString& title, QWidget* content, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

}  // namespace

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
    coordinateOut_->LookupButton().hide();
    btnConvert_->setDefault(true);
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnConvert_);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group(QStringLiteral(" Convert &From "), coordinateIn_, this));
    layout->addWidget(Group(QStringLiteral(" Convert &To "), coordinateOut_, this));
    layout->addLayout(buttons);
    resize(480, layout->sizeHint().height());

    connect(btnConvert_, &QPushButton::clicked, this, &TfrmCoordinateConverter::btnConvertClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCoordinateConverter::btnConvertClick()
{
    if (!coordinateIn_->CommitEdits())
        return;
    coordinateOut_->SetLatitude(coordinateIn_->Latitude());
    coordinateOut_->SetLongitude(coordinateIn_->Longitude());
}

}  // namespace orvane::atlas
