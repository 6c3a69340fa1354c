#pragma once

// TfrmPlaceLookup, "Lookup a Place": the place search frame over the gazetteer and the personal
// place dictionary, in a dialog. The caller gives it the sources, may set the search text (which
// searches at once; hidden, the frame matches whole words only) and shows it modally. Showing it
// fills the grid and focuses the first match, so that OK right away takes it. The frame's "&OK"
// (or a double click on a match) closes with OK, "&Cancel" without.

#include <QDialog>

#include <optional>

#include "atlas/qt/placetools/place_sources.h"
#include "places/place_db_results.h"

class QPushButton;

namespace orvane::atlas {

class TfrmPlaceSearch;

class TfrmPlaceLookup : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPlaceLookup(const TPlaceSources& sources, QWidget* parent = nullptr);

    void SetSearchText(const QString& text);
    QString SearchText() const;
    const places::TPlaceDBSearchResult* SelectedResult() const;

    TfrmPlaceSearch& PlaceSearch() const { return *search_; }
    QPushButton& OKButton() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmPlaceSearch* search_;
};

// What the user took in "Lookup a Place": the search text (trimmed) and the selected match.
struct TLookedUpPlace {
    QString SearchText;
    places::TPlaceDBSearchResult Result;
};

// "Lookup a Place" over `sources`, searching for `text`, modally; the choice when the user
// closed it with OK and a match selected, else nothing.
std::optional<TLookedUpPlace> LookupAPlace(const TPlaceSources& sources, const QString& text, QWidget* parent);

// Shows the last search's hits in the frame's grid and focuses the first one: a frame whose text
// was set while its window was hidden has left its grid alone.
void ShowHitsAndFocusFirst(TfrmPlaceSearch& search);

}  // namespace orvane::atlas
