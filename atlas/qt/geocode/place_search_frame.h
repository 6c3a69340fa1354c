#pragma once

// TfrmPlaceSearch: the frame in which the user looks a place up by name: a search text,
// "&Search", the grid of hits (the matched name parts bold, the score as a bar without a number)
// and "&OK", which the hosting window wires to its own action. The search itself is TPlaceSearch
// (atlas/core/geocode/place_search.h): the personal dictionary by the exact text, else the
// gazetteer.
//
// Visible or not: while the frame's window is hidden (geocoding runs it unseen), a search
// matches whole words only and selects the gazetteer's clear best match or nothing, and the grid
// is not refreshed. While the window is visible, prefixes match, the grid shows the hits and its
// first row is selected, clear winner or not.
//
// The selection is the grid's current row; every search clears it first, so a selected hit
// held by a caller is valid only until the next search. "&OK" is enabled exactly while a hit is
// selected; a double click on a row presses it.
//
// The gazetteer and the dictionary are not owned; they must outlive the frame or be replaced.

#include "atlas/core/geocode/place_search.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orvane::atlas {

// The grid's rows: the hits of a search. Column 0 is the full name, column 1 the score.
class TSearchResultsDataSource : public QAbstractTableModel {
    Q_OBJECT

public:
    // The role that gives the hit itself (a const TPlaceDBSearchResult* in a quintptr).
    static constexpr int kResultRole = Qt::UserRole + 1;

    explicit TSearchResultsDataSource(const TPlaceSearch& search, QObject* parent = nullptr)
        : QAbstractTableModel(parent), search_(search)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The hits changed: the grid reads them anew.
    void DataChanged();

private:
    const TPlaceSearch& search_;
};

// Draws a place name with its matched parts bold: "Springfield, **Sangamon County**, ...".
class TPlaceNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws the score (0..1) as a bar in the highlight colour, framed, with no number.
class TScoreBarDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TfrmPlaceSearch : public QWidget {
    Q_OBJECT

public:
    explicit TfrmPlaceSearch(QWidget* parent = nullptr);

    const places::TPlaceDB* PlaceDB() const { return search_.PlaceDB(); }
    // Stores the gazetteer and searches, when it differs from the one held.
    void SetPlaceDB(const places::TPlaceDB* placeDB);
    places::TPersonalPlaceList* PersonalPlaces() const { return search_.PersonalPlaces(); }
    void SetPersonalPlaces(places::TPersonalPlaceList* personalPlaces) { search_.SetPersonalPlaces(personalPlaces); }

    // The edit's text, trimmed.
    QString GetSearchText() const;
    // Puts the text into the edit and searches, when it differs (exactly) from the edit's text.
    // True when it searched.
    bool SetSearchText(const QString& text);
    // Searches for the edit's text (the class comment).
    void Search();

    // The hit "&OK" applies, or null; valid until the next search.
    const places::TPlaceDBSearchResult* SelectedResult() const { return search_.SelectedResult(); }
    const TPlaceSearch& Searcher() const { return search_; }
    // Whether searches run as for a window the user sees.
    bool IsShownToUser() const;

    QLineEdit* SearchEdit() const { return txtSearchText_; }
    QPushButton* SearchButton() const { return btnSearch_; }
    QLabel* Instructions() const { return lblInstructions_; }
    QTableView* Grid() const { return grid_; }
    // The hosts connect its clicked() signal to their action and may change its caption.
    QPushButton* OKButton() const { return btnOK_; }

signals:
    void SelectedResultChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusedRecordChanged(const QModelIndex& current);

    TPlaceSearch search_;
    QLineEdit* txtSearchText_;
    QPushButton* btnSearch_;
    QLabel* lblInstructions_;
    QTableView* grid_;
    TSearchResultsDataSource* dataSource_;
    QPushButton* btnOK_;
    // Set while a search resets the grid, so that the grid's own selection changes are ignored.
    bool searching_ = false;
};

}  // namespace orvane::atlas
