#pragma once

// TPageLayoutBox: the "Page Size", "Orientation" and "Margins" boxes that Page Setup and Publish
// Map share, stacked one above the other. Lengths show in the unit it is made with.
//
// The Show* functions set the fields without telling anyone; a person's edits do tell: choosing
// a paper row sets the width and height to the row's (editable only on the last row, "Custom")
// and emits PaperChosen; changing a length or the orientation emits Changed.

#include <QWidget>

#include "publisher/qt/length_spin_box.h"

class QComboBox;
class QRadioButton;

namespace orvane::publisher {

class TPageLayoutBox : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMaxPageMm = 2400;
    static constexpr double kMaxMarginMm = 250;

    TPageLayoutBox(const TSizeUnit& unit, QWidget* parent);

    QComboBox& PageSize() const { return *cbxPageSize_; }
    TLengthSpinBox& PageWidth() const { return *spnWidth_; }
    TLengthSpinBox& PageHeight() const { return *spnHeight_; }
    QRadioButton& Portrait() const { return *portrait_; }
    QRadioButton& Landscape() const { return *landscape_; }
    TLengthSpinBox& TopMargin() const { return *spnTopMargin_; }
    TLengthSpinBox& BottomMargin() const { return *spnBottomMargin_; }
    TLengthSpinBox& LeftMargin() const { return *spnLeftMargin_; }
    TLengthSpinBox& RightMargin() const { return *spnRightMargin_; }
    // The row of "Custom", the last.
    static int CustomRow();

    // Selects the paper row and shows its size.
    void ShowPaper(int row);
    // Shows a size of the current row (which must be "Custom" for the size to be edited).
    void ShowSize(double widthMm, double heightMm);
    void ShowOrientation(bool landscape);
    void ShowMargins(double left, double top, double right, double bottom);

signals:
    void PaperChosen(int row);
    void Changed();

private:
    void SetPaperFields(int row);
    void FieldChanged();

    bool showing_ = false;
    QComboBox* cbxPageSize_;
    TLengthSpinBox* spnWidth_;
    TLengthSpinBox* spnHeight_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    TLengthSpinBox* spnTopMargin_;
    TLengthSpinBox* spnBottomMargin_;
    TLengthSpinBox* spnLeftMargin_;
    TLengthSpinBox* spnRightMargin_;
};

}  // namespace orvane::publisher
