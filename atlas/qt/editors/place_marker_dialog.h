#pragma once

// TfrmEditPlaceMarker, "Edit Place Marker": one place marker of a place marker set, its label,
// date, options, place name and coordinates.
//
// - The date shows in its long form with the weekday; the date and coordinate edits are the
//   shared validated editors, which refuse a text they cannot read when they are left.
// - The coordinate edits are both empty while the marker is at exactly 0, 0 (not geocoded).
// - Leaving a non-empty place name while both coordinate edits are empty looks it up: the
//   personal place dictionary by its exact text, else the gazetteer's clear best match; only
//   the coordinates are filled, the name stays as typed.
// - "&Lookup" searches for the name in "Lookup a Place"; OK with a match takes its full name and
//   coordinates.
// Only OK writes into the marker: the label trimmed, the date read from its text, the name as
// typed, and each coordinate read from its text (0 when it is empty, unreadable or out of range).

#include <QDialog>

#include "atlas/qt/placetools/place_sources.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvane::atlas {

class TPlaceMarker;
class TValidatedLineEdit;

class TfrmEditPlaceMarker : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1240;

    explicit TfrmEditPlaceMarker(const TPlaceSources& sources, QWidget* parent = nullptr);

    // The marker the dialog edits (not owned); null: the dialog edits nothing.
    void SetPlaceMarker(TPlaceMarker* marker);
    TPlaceMarker* PlaceMarker() const { return marker_; }

    QLineEdit& LabelEdit() const { return *txtLabel_; }
    QLineEdit& DateEdit() const;
    QCheckBox& VisibleCheck() const { return *chkVisible_; }
    QCheckBox& DrawLineCheck() const { return *chkDrawLine_; }
    QLineEdit& PlaceNameEdit() const { return *txtPlaceName_; }
    QLineEdit& LatitudeEdit() const;
    QLineEdit& LongitudeEdit() const;
    QPushButton& LookupButton() const { return *btnLookup_; }
    QPushButton& OKButton() const { return *btnOK_; }

    // OK: writes the controls into the marker, then closes.
    void accept() override;

public slots:
    void txtPlaceNameExit();
    void btnLookupClick();

private:
    TPlaceSources sources_;
    TPlaceMarker* marker_ = nullptr;
    QLineEdit* txtLabel_;
    TValidatedLineEdit* txtDate_;
    QCheckBox* chkVisible_;
    QCheckBox* chkDrawLine_;
    QLineEdit* txtPlaceName_;
    TValidatedLineEdit* txtLatitude_;
    TValidatedLineEdit* txtLongitude_;
    QPushButton* btnLookup_;
    QPushButton* btnOK_;
};

// Edits `marker` in "Edit Place Marker", modally, looking places up in `sources`; true when the
// user confirmed with OK (the marker then holds the edits), false when cancelled (unchanged).
bool EditPlaceMarker(TPlaceMarker& marker, const TPlaceSources& sources, QWidget* parent = nullptr);
// The same over the global data module's gazetteer and personal place dictionary.
bool EditPlaceMarker(TPlaceMarker& marker, QWidget* parent = nullptr);

}  // namespace orvane::atlas
