#pragma once

// TvkColorEdit: the program's colour picker (the map frame, the marker-set editors, the atlas
// options and the Publisher). A button showing the chosen colour opens a palette of the usual
// colours, an optional default entry (the Publisher's "No Fill") and "Other Colors...", which
// opens the desktop's colour dialog. Colours are the model's 0x00BBGGRR values; display colours
// are never offered. The none value (engine::clNone, 0x1FFFFFFF) shows as no colour, or, where
// the caller says so, as a mixed selection of several objects.

#include "engine/core/drawing/color.h"

#include <QFrame>
#include <QPointer>
#include <QToolButton>

#include <vector>

namespace orvane::atlas {

class TvkColorEdit : public QToolButton {
    Q_OBJECT

public:
    explicit TvkColorEdit(QWidget* parent = nullptr);

    engine::TColor Color() const { return color_; }
    // Shows `color` (clNone for none); sends no signal. Display colours show as their plain value.
    void SetColor(engine::TColor color);

    // Offers an entry above the palette that chooses `value` ("No Fill" and clNone in the
    // Publisher); an empty caption removes it.
    void SetDefaultEntry(const QString& caption, engine::TColor value);
    // Whether clNone shows as a mixed selection ("?") instead of no colour.
    void SetNoneMeansMixed(bool mixed);
    bool NoneMeansMixed() const { return noneMeansMixed_; }

    // The palette's colours, in order.
    static const std::vector<engine::TColor>& PaletteColors();

    // Opens the palette below the button (what a click does). The palette is a popup frame whose
    // entries are tool buttons named "color<index>", "defaultEntry" and "otherColors".
    void ShowPalette();
    QFrame* Palette() const { return palette_; }

signals:
    // The user chose a colour (also the one shown before).
    void ColorChosen(engine::TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ClosePalette();
    void Choose(engine::TColor color);
    void ChooseOther();
    QFrame* BuildPalette();

    engine::TColor color_ = engine::clBlack;
    QString defaultCaption_;
    engine::TColor defaultValue_ = engine::clNone;
    bool noneMeansMixed_ = false;
    QPointer<QFrame> palette_;
};

}  // namespace orvane::atlas
