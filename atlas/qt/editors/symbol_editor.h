#pragma once

// TfrmEditSymbol ("Edit Symbol"): shape, fill colour, size, border and connecting line of a
// marker set's symbol, with a live preview. It edits a working copy and copies it back into the
// artist it was given only when it closes with OK.

#include <QDialog>

#include "atlas/core/markers/symbol_artist.h"

class QComboBox;
class QSpinBox;

namespace orvane::atlas {

class TPreviewBox;
class TvkColorEdit;

class TfrmEditSymbol : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditSymbol(QWidget* parent = nullptr);

    // The artist OK writes into (not owned); the controls show a copy of it.
    void SetSymbolArtist(TOVSymbolArtist* artist);
    const TOVSymbolArtist& Working() const { return working_; }

    QComboBox& Shape() const { return *cbxShape_; }
    TvkColorEdit& FillColor() const { return *colorFill_; }
    QSpinBox& Size() const { return *spnSymbolSize_; }
    TvkColorEdit& BorderColor() const { return *colorBorder_; }
    QComboBox& BorderThickness() const { return *cbxBorderThickness_; }
    TvkColorEdit& ConnectorColor() const { return *colorConnector_; }
    QComboBox& ConnectorThickness() const { return *cbxConnectorThickness_; }
    TPreviewBox& Preview() const { return *preview_; }

    void accept() override;

private:
    void Changed();

    TOVSymbolArtist working_;
    TOVSymbolArtist* source_ = nullptr;
    bool loading_ = false;
    QComboBox* cbxShape_;
    TvkColorEdit* colorFill_;
    QSpinBox* spnSymbolSize_;
    TPreviewBox* preview_;
    TvkColorEdit* colorBorder_;
    QComboBox* cbxBorderThickness_;
    TvkColorEdit* colorConnector_;
    QComboBox* cbxConnectorThickness_;
};

}  // namespace orvane::atlas
