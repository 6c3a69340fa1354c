/*
 * Wraps the place search frame in a modal dialog for choosing one place. LookupAPlace is the
 * one-call entry: it builds a TfrmPlaceLookup, sets the search text, runs the dialog and copies
 * out the search text and the selected result before the dialog is destroyed. The dialog points
 * the frame at the personal places and the place database. Its OK button comes from the frame, and
 * Cancel is added here. showEvent fills the grid only after the dialog is visible.
 */
#include "atlas/qt/placetools/place_lookup_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "atlas/qt/geocode/place_search_frame.h"

namespace orvane::atlas {

void ShowHitsAndFocusFirst(TfrmPlaceSearch& search)
{
    QTableView& grid = *search.Grid();
    // Nothing happens when the grid's model is not a TSearchResultsDataSource; with no hits, no
    // row is made current.
    if (auto* hits = qobject_cast<TSearchResultsDataSource*>(grid.model())) {
        hits->DataChanged();
        if (hits->rowCount() > 0)
            grid.setCurrentIndex(hits->index(0, 0));
    }
}

std::optional<TLookedUpPlace> LookupAPlace(const TPlaceSources& sources, const QString& text, QWidget* parent)
{
    TfrmPlaceLookup lookup(sources, parent);
    lookup.SetSearchText(text);
    // OK with nothing selected counts as a cancel.
    if (lookup.exec() != QDialog::Accepted || lookup.SelectedResult() == nullptr)
        return std::nullopt;
    // The result is copied because the dialog that owns it is destroyed on return.
    return TLookedUpPlace{lookup.SearchText(), *lookup.SelectedResult()};
}

TfrmPlaceLookup::TfrmPlaceLookup(const TPlaceSources& sources, QWidget* parent)
    : QDialog(parent), search_(new TfrmPlaceSearch(this))
{
    setWindowTitle(QStringLiteral("Lookup a Place"));
    setObjectName(QStringLiteral("frmPlaceLookup"));
    search_->setObjectName(QStringLiteral("PlaceSearch"));
    search_->SetPersonalPlaces(sources.PersonalPlaces);
    search_->SetPlaceDB(sources.PlaceDB);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Cancel never becomes the default button, so Enter does not close the dialog without a
    // choice.
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_, 1);
    layout->addLayout(buttons);
    resize(520, 380);
    connect(search_->OKButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPlaceLookup::SetSearchText(const QString& text) { search_->SetSearchText(text); }

QString TfrmPlaceLookup::SearchText() const { return search_->GetSearchText(); }

const places::TPlaceDBSearchResult* TfrmPlaceLookup::SelectedResult() const { return search_->SelectedResult(); }

QPushButton& TfrmPlaceLookup::OKButton() const { return *search_->OKButton(); }

void TfrmPlaceLookup::showEvent(QShowEvent* event)
{
    // The base class runs first, so the grid is filled and focused in a window that is already
    // shown; focusing the grid lets OK or Enter take the first match at once.
    QDialog::showEvent(event);
    ShowHitsAndFocusFirst(*search_);
    search_->Grid()->setFocus();
}

}  // namespace orvane::atlas
