/*
 * Converts millimetres to the preferred display unit and back for a spin field. The field
 * remembers the exact millimetres it was last given, so reading them back through three displayed
 * decimals does not drift. Its text drops trailing zeros and group separators.
 */
#include "publisher/qt/length_spin_box.h"

#include <QLocale>
#include <cstdlib>

#include "atlas/core/settings/preferences.h"

namespace orvane::publisher {

TSizeUnit CurrentSizeUnit()
{
    // Without installed preferences the unit falls back to inches.
    const atlas::SizeUnits units = atlas::HasPreferences() ? atlas::Preferences().SizeUnits : atlas::SizeUnits::Inches;
    switch (units) {
    case atlas::SizeUnits::Centimetres:
        return {0.1, QStringLiteral("cm")};
    case atlas::SizeUnits::Millimetres:
        return {1, QStringLiteral("mm")};
    case atlas::SizeUnits::Inches:
    default:
        // 25.4 mm × 0.03937008 ≈ 1.000 inch.
        return {0.03937008, QStringLiteral("inches")};
    }
}

TLengthSpinBox::TLengthSpinBox(double maximumMm, const TSizeUnit& unit, QWidget* parent)
    : QDoubleSpinBox(parent), unit_(unit)
{
    setDecimals(3);
    // The range is in display units, so 2400 mm in inches becomes about 94.488.
    setRange(0, maximumMm * unit.Factor);
    setSingleStep(0.05);
    setKeyboardTracking(false);
}

double TLengthSpinBox::Millimetres() const
{
    // SetMillimetres(210) in inches shows 8.268, and 8.268 / 0.03937008 ≈ 210.007. While the field
    // still shows 8.268, this returns 210.
    return value() == setShown_ ? setMm_ : value() / unit_.Factor;
}

void TLengthSpinBox::SetMillimetres(double mm)
{
    setMm_ = mm;
    setValue(mm * unit_.Factor);
    // The value is read back after the spin box has rounded it to three decimals, so the
    // comparison in Millimetres matches.
    setShown_ = value();
}

void TLengthSpinBox::stepBy(int steps)
{
    // Page Up and Page Down step ten single steps; here they step by one whole unit.
    if (std::abs(steps) == 10)
        setValue(value() + (steps > 0 ? 1 : -1));
    else
        QDoubleSpinBox::stepBy(steps);
}

QString TLengthSpinBox::textFromValue(double value) const
{
    // "#0.###": up to three decimals, no trailing zeros.
    QString text = locale().toString(value, 'f', 3);
    const QChar point = locale().decimalPoint().at(0);
    // Zeros are trimmed only after a decimal point, so "100" is kept while "12.500" becomes "12.5"
    // and "3.000" becomes "3".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    text.remove(locale().groupSeparator());
    return text;
}

}  // namespace orvane::publisher
