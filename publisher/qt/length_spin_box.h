#pragma once

// Lengths in the Publisher's dialogs: millimetres shown in the unit of the preference SizeUnits
// (inches, centimetres or millimetres), and the spin field that edits them with steps of 0.05,
// large steps (Page Up and Page Down) of 1 and up to three decimals without trailing zeros.

#include <QDoubleSpinBox>
#include <QString>

namespace orvane::publisher {

struct TSizeUnit {
    double Factor = 1;  // display units per millimetre
    QString Label;      // "inches", "cm" or "mm"
};

// The unit of the installed preferences (inches when none are installed, as their default).
TSizeUnit CurrentSizeUnit();

class TLengthSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    // A field for lengths up to `maximumMm`, shown in `unit`.
    TLengthSpinBox(double maximumMm, const TSizeUnit& unit, QWidget* parent = nullptr);

    // The value in millimetres: the one set, as long as the field shows it, else the shown value
    // / factor (three decimals of inches would otherwise move a page by micrometres).
    double Millimetres() const;
    void SetMillimetres(double mm);

    void stepBy(int steps) override;
    QString textFromValue(double value) const override;

private:
    TSizeUnit unit_;
    double setMm_ = 0;
    double setShown_ = -1;
};

}  // namespace orvane::publisher
