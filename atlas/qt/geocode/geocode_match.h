#pragma once

// TfrmGeocodeMatch, "Match Places": the window of one geocoding run. During the run (the window
// hidden) AddPlace applies the geocoding rule (atlas/core/geocode/geocoding.h) to each place and
// lists those it leaves; the bare town names it holds back are taken or listed when the loop
// settles them (Settled). Afterwards the caller shows the window when any are listed, and the
// user settles them one by one:
// - "&Accept Match" gives the selected place the hit selected in the search frame;
// - "&Ignore Place" puts it back to not geocoded;
// - with "&Remember this choice (add to the Personal Place List)" checked, the choice goes into
//   the personal place dictionary under the text the place was listed with, so later runs
//   apply it without asking (an ignored place then stays at 0, 0 and is not listed again).
// Each settled place leaves the list; the entry at its position (or the last) is searched next;
// with none left the window closes. "&Close" leaves the places still listed as they are.
//
// The dictionary is saved to its file when the window goes, if the window changed it.
// The places listed belong to the caller's database or marker set, which outlives the window.

#include "atlas/core/geocode/geocoding.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;

namespace orvane::genealogy {
class TGenPlace;
}

namespace orvane::atlas {

class TfrmPlaceSearch;
class TPlaceMarker;

class TfrmGeocodeMatch : public QDialog {
    Q_OBJECT

public:
    explicit TfrmGeocodeMatch(QWidget* parent = nullptr);
    ~TfrmGeocodeMatch() override;

    TfrmPlaceSearch* PlaceSearch() const { return placeSearch_; }

    // The rule for one place: applied, listed for the user, or held back by the run.
    TGeocodeOutcome AddPlace(const TGeocodeTarget& target);
    TGeocodeOutcome AddGenealogyPlace(genealogy::TGenPlace& place) { return AddPlace(TGeocodeTarget(place)); }
    TGeocodeOutcome AddPlaceMarker(TPlaceMarker& marker) { return AddPlace(TGeocodeTarget(marker)); }
    // The run AddPlace applies the rule through; the loop settles what it held back.
    TGeocodingRun& GeocodingRun() { return run_; }
    // A held place once settled: listed when left for the user.
    void Settled(const THeldPlace& place, TGeocodeOutcome outcome);

    int GetUnmatchedCount() const { return static_cast<int>(entries_.size()); }
    // The listed places, in the list's order.
    const std::vector<TUnmatchedPlace>& Unmatched() const { return entries_; }

    QListWidget* PlaceList() const { return lstPlaces_; }
    QLabel* UnmatchedLabel() const { return lblUnmatched_; }
    QPushButton* AcceptButton() const;
    QPushButton* IgnoreButton() const { return btnIgnore_; }
    QCheckBox* RememberBox() const { return chkRemember_; }
    QPushButton* CloseButton() const { return btnClose_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void List(const TGeocodeTarget& target);
    // Accept (with a hit) or Ignore (without) for the selected entry.
    void SettleSelected(bool accept);
    void SearchForSelected();
    void UpdateLabel();
    // Widens the list (and the window, as far as the screen allows) to show the longest place whole.
    void FitListToPlaces();

    TfrmPlaceSearch* placeSearch_;
    QListWidget* lstPlaces_;
    QLabel* lblUnmatched_;
    QPushButton* btnIgnore_;
    QCheckBox* chkRemember_;
    QPushButton* btnClose_;
    QSplitter* splitter_ = nullptr;
    TGeocodingRun run_;
    std::vector<TUnmatchedPlace> entries_;
    bool sorted_ = false;
    bool changedDictionary_ = false;
};

}  // namespace orvane::atlas
