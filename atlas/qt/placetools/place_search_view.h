#pragma once

// TPlaceSearchView: a place search the user watches: the text to search for, a line of
// instructions and the grid of matches (place, latitude, longitude). Text set by the program
// searches whole words only; text the user types searches again with words matched by their
// beginnings too. The focused row is the selected match. The "Lookup a Place" dialog and the
// gazetteer window hold one.

#include <QWidget>

#include "atlas/core/geocode/place_search.h"
#include "atlas/qt/placetools/place_sources.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace orvane::atlas {

class TPlaceSearchView : public QWidget {
    Q_OBJECT

public:
    explicit TPlaceSearchView(const TPlaceSources& sources, QWidget* parent = nullptr);

    void SetSearchText(const QString& text);
    QString SearchText() const;
    void SetInstructions(const QString& text);
    // The selected match, or null; valid until the next search.
    const places::TPlaceDBSearchResult* SelectedResult() const;
    // Selects a row of the grid; -1 or a row beyond it selects none.
    void SelectRow(int row);
    // Fills the grid again from the last search.
    void RefreshGrid();

    QLineEdit& SearchEdit() const { return *txtSearch_; }
    QTableWidget& Grid() const { return *grid_; }

signals:
    // A row was focused (true) or none is (false).
    void FocusedRowChanged(bool focused);
    // A row was double-clicked.
    void RowActivated();

private:
    void Search(bool allowPrefix);

    TPlaceSearch search_;
    QLineEdit* txtSearch_;
    QLabel* lblInstructions_;
    QTableWidget* grid_;
};

}  // namespace orvane::atlas
