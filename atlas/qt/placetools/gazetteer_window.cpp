/*
 * Builds a tool window around the place search frame, renaming its OK button to View on Map and
 * adding Nearby Places and Close buttons. View on Map moves the map to the selected result, and
 * Nearby Places opens a report seeded with that result's name and coordinates. Closing by button,
 * Esc or Toggle clears the map's location and saves the window geometry, which the constructor
 * loads again.
 */
#include "atlas/qt/placetools/gazetteer_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "atlas/core/settings/preferences.h"
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/placetools/nearby_places.h"
#include "atlas/qt/settings/form_settings.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

TfrmGazetteer::TfrmGazetteer(const TPlaceSources& sources, TfrmMap* map, const TNearbyReportSources& report,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool),
      sources_(sources),
      map_(map),
      report_(report),
      search_(new TfrmPlaceSearch(this)),
      btnNearbyPlaces_(new QPushButton(QStringLiteral("&Nearby Places"), this))
{
    setWindowTitle(QStringLiteral("Gazetteer"));
    setObjectName(QStringLiteral("frmGazetteer"));
    search_->setObjectName(QStringLiteral("PlaceSearch"));
    search_->SetPersonalPlaces(sources.PersonalPlaces);
    search_->SetPlaceDB(sources.PlaceDB);
    search_->OKButton()->setText(QStringLiteral("&View on Map"));
    search_->Instructions()->setText(QStringLiteral("Matching Places: (Select a match and click \"View on Map\")"));
    btnNearbyPlaces_->setObjectName(QStringLiteral("btnNearbyPlaces"));
    btnNearbyPlaces_->setAutoDefault(false);
    // Stays disabled until the search reports a selected result; the lambda connected below keeps
    // it in step with SelectedResult.
    btnNearbyPlaces_->setEnabled(false);
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNearbyPlaces_);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_, 1);
    layout->addLayout(buttons);
    resize(500, 400);
    // Placed before the window has a frame, so that the stored corner is the frame's.
    if (HasPreferences())
        LoadForm(Preferences(), *this, false, 500, 400);

    connect(search_, &TfrmPlaceSearch::SelectedResultChanged, this,
            [this] { btnNearbyPlaces_->setEnabled(search_->SelectedResult() != nullptr); });
    connect(search_->OKButton(), &QPushButton::clicked, this, &TfrmGazetteer::btnOKClick);
    connect(btnNearbyPlaces_, &QPushButton::clicked, this, &TfrmGazetteer::btnNearbyPlacesClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

QPushButton& TfrmGazetteer::ViewOnMapButton() const { return *search_->OKButton(); }

void TfrmGazetteer::Toggle()
{
    if (isVisible()) {
        // Hiding goes through close so that closeEvent clears the map location and saves the
        // geometry, exactly as the Close button does.
        close();
        return;
    }
    show();
    // A tool window is not given the keyboard by the window system: what the user types next is
    // meant for the search, not for the map.
    raise();
    activateWindow();
    search_->SearchEdit()->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmGazetteer::closeEvent(QCloseEvent* event)
{
    if (map_)
        map_->ClearLocation();
    if (HasPreferences())
        SaveForm(Preferences(), *this);
    // The base handler accepts the event, so this window never refuses to close.
    QWidget::closeEvent(event);
}

void TfrmGazetteer::keyPressEvent(QKeyEvent* event)
{
    // Esc is routed through close so it has the same effects as the Close button; all other keys
    // go to the base handler.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmGazetteer::btnOKClick()
{
    const places::TPlaceDBSearchResult* result = search_->SelectedResult();
    // Does nothing when no result is selected or when the window has no map.
    if (result && map_)
        map_->LocatePlace(result->Latitude, result->Longitude);
}

void TfrmGazetteer::btnNearbyPlacesClick()
{
    const places::TPlaceDBSearchResult* result = search_->SelectedResult();
    if (!result)
        return;
    // The report lives on the stack; its origin fields are filled from the selected result before
    // BuildReport, and only then is it shown.
    TfrmNearbyPlaces report(sources_, report_, this);
    report.Settings.OriginName = result->GetFullName();
    report.Settings.OriginLatitude = result->Latitude;
    report.Settings.OriginLongitude = result->Longitude;
    report.BuildReport();
    report.ShowModal();
}

}  // namespace orvane::atlas
