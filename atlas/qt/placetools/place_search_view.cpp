/*
 * Couples a search box and a three-column grid to a TPlaceSearch, which holds the sources, the
 * matches and the selected index. Text the user edits runs Search with prefixes allowed, and
 * SetSearchText runs it without. Both pass the trimmed text to search_, then RefreshGrid rebuilds
 * the rows from search_'s results and puts back its selection. In the other direction, each change
 * of the grid's current cell goes into search_.Select and FocusedRowChanged, so the grid's focused
 * row and search_'s selected match stay the same.
 */
#include "atlas/qt/placetools/place_search_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "places/place_db_results.h"

namespace orvane::atlas {

TPlaceSearchView::TPlaceSearchView(const TPlaceSources& sources, QWidget* parent)
    : QWidget(parent),
      txtSearch_(new QLineEdit(this)),
      lblInstructions_(new QLabel(QStringLiteral("Matching Places:"), this)),
      grid_(new QTableWidget(0, 3, this))
{
    // The view reads its places only through search_, which gets both source pointers here; either
    // may be null when the sources are empty.
    search_.SetPlaceDB(sources.PlaceDB);
    search_.SetPersonalPlaces(sources.PersonalPlaces);
    // Object names let other code find these widgets with findChild.
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    grid_->setObjectName(QStringLiteral("grdPlaces"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Place"), QStringLiteral("Latitude"), QStringLiteral("Longitude")});
    // Whole rows, one at a time, and no editing, so the current row alone stands for the selected
    // match.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // The Place column takes any spare width; the coordinate columns keep their own.
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Search for :"), this);
    // The "&S" in the label's text makes Alt+S move focus to the search box.
    searchLabel->setBuddy(txtSearch_);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtSearch_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(searchRow);
    layout->addWidget(lblInstructions_);
    layout->addWidget(grid_, 1);

    // textEdited fires only on user edits, not on setText, so SetSearchText does not run this
    // prefix search; it runs its own whole-word search.
    connect(txtSearch_, &QLineEdit::textEdited, this, [this] { Search(true); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Qt reports row -1 when no cell is current, and that becomes "nothing selected".
        search_.Select(row < 0 ? std::nullopt : std::optional<std::size_t>(row));
        emit FocusedRowChanged(row >= 0);
    });
    // A double-click on any cell emits RowActivated; the row and column are dropped, and a
    // listener reads SelectedResult instead.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TPlaceSearchView::RowActivated);
}

void TPlaceSearchView::SetSearchText(const QString& text)
{
    txtSearch_->setText(text);
    // Whole words only, since the text came from the program and not from typing.
    Search(false);
}

QString TPlaceSearchView::SearchText() const { return txtSearch_->text(); }

void TPlaceSearchView::SetInstructions(const QString& text) { lblInstructions_->setText(text); }

const places::TPlaceDBSearchResult* TPlaceSearchView::SelectedResult() const { return search_.SelectedResult(); }

void TPlaceSearchView::SelectRow(int row)
{
    // With 3 rows, SelectRow(3) or SelectRow(-1) clears the selection. search_ is told directly
    // because setCurrentCell fires currentCellChanged only when the cell actually changes.
    if (row < 0 || row >= grid_->rowCount()) {
        grid_->setCurrentCell(-1, -1);
        search_.Select(std::nullopt);
        emit FocusedRowChanged(false);
        return;
    }
    grid_->setCurrentCell(row, 0);
    search_.Select(static_cast<std::size_t>(row));
    emit FocusedRowChanged(true);
}

void TPlaceSearchView::Search(bool allowPrefix)
{
    // Leading and trailing spaces are dropped before the text goes to search_ as a UTF-8
    // std::string.
    search_.SetText(txtSearch_->text().trimmed().toStdString(), allowPrefix);
    RefreshGrid();
}

void TPlaceSearchView::RefreshGrid()
{
    // The selection is read from search_ before the rebuild, because setRowCount can move or clear
    // the grid's own current cell.
    const std::optional<std::size_t> selected = search_.SelectedIndex();
    const places::TPlaceDBSearchResults& results = search_.Results();
    {
        // Without the blocker, each row change during the rebuild would fire currentCellChanged
        // and push passing rows into search_.Select.
        const QSignalBlocker blocker(grid_);
        // The table owns each item it is given and deletes any item it replaces or drops when it
        // shrinks.
        grid_->setRowCount(static_cast<int>(results.Count()));
        for (std::size_t i = 0; i < results.Count(); ++i) {
            const places::TPlaceDBSearchResult& result = results.Items(i);
            const int row = static_cast<int>(i);
            grid_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(result.GetFullName())));
            grid_->setItem(row, 1, new QTableWidgetItem(LatitudeText(result.Latitude)));
            grid_->setItem(row, 2, new QTableWidgetItem(LongitudeText(result.Longitude)));
        }
        // A selected index of 2 becomes cell (2, 0); no selection becomes (-1, -1), so no row is
        // current.
        grid_->setCurrentCell(selected ? static_cast<int>(*selected) : -1, selected ? 0 : -1);
    }
    // A single notice, sent after the blocker has gone, stands in for the signals that were held
    // back.
    emit FocusedRowChanged(selected.has_value());
}

}  // namespace orvane::atlas
