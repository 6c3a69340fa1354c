#pragma once

// TfrmPlaceLookup, "Lookup a Place": a place search over the gazetteer and the personal place
// dictionary. The caller gives it the sources, may set the search text (which searches at once,
// also while the dialog is hidden) and shows it modally. Showing it selects the first match, so
// that OK right away takes it. "&OK" (or a double click) closes with OK, "&Cancel" without.

#include <QDialog>

#include "atlas/qt/placetools/place_search_view.h"

class QPushButton;

namespace orvane::atlas {

class TfrmPlaceLookup : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPlaceLookup(const TPlaceSources& sources, QWidget* parent = nullptr);

    void SetSearchText(const QString& text) { view_->SetSearchText(text); }
    QString SearchText() const { return view_->SearchText(); }
    const places::TPlaceDBSearchResult* SelectedResult() const { return view_->SelectedResult(); }

    TPlaceSearchView& SearchView() const { return *view_; }
    QPushButton& OKButton() const { return *btnOK_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPlaceSearchView* view_;
    QPushButton* btnOK_;
};

}  // namespace orvane::atlas
