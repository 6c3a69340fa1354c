#include "atlas/qt/placetools/place_lookup_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane::atlas {

TfrmPlaceLookup::TfrmPlaceLookup(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent), view_(new TPlaceSearchView(sources, this)), btnOK_(new QPushButton(QStringLiteral("&OK"), this))
{
    setWindowTitle(QStringLiteral("Lookup a Place"));
    setObjectName(QStringLiteral("frmPlaceLookup"));
    view_->SetInstructions(QStringLiteral("Matching Places: (Select a match and click \"OK\")"));
    btnOK_->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    connect(view_, &TPlaceSearchView::RowActivated, this, &QDialog::accept);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPlaceLookup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    view_->RefreshGrid();
    view_->SelectRow(0);
    view_->Grid().setFocus();
}

}  // namespace orvane::atlas
