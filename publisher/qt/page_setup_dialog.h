#pragma once

// TfrmPublisherPageSetup ("Publisher Page Setup"): the current page's size and orientation, the
// document's default margins and default page colour, with a preview of the page and its
// margins. Lengths show in the unit of the preference SizeUnits. OK writes everything back;
// Cancel changes nothing.

#include <QDialog>
#include <QWidget>

#include "publisher/core/dtp_document.h"
#include "publisher/qt/length_spin_box.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace orvane::atlas {
class TvkColorEdit;
}

namespace orvane::publisher {

class TPageSetupPreview;

class TfrmPublisherPageSetup : public QDialog {
    Q_OBJECT

public:
    static constexpr double kMaxPageMm = 2400;
    static constexpr double kMaxMarginMm = 250;

    TfrmPublisherPageSetup(TdtpDocument& document, QWidget* owner = nullptr);

    // The dialog modally; true (and the document changed) on OK.
    static bool Execute(TdtpDocument& document, QWidget* owner);

    QComboBox& PageSize() const { return *cbxPageSize_; }
    TLengthSpinBox& PageWidth() const { return *spnWidth_; }
    TLengthSpinBox& PageHeight() const { return *spnHeight_; }
    QRadioButton& Portrait() const { return *portrait_; }
    QRadioButton& Landscape() const { return *landscape_; }
    TLengthSpinBox& TopMargin() const { return *spnTopMargin_; }
    TLengthSpinBox& BottomMargin() const { return *spnBottomMargin_; }
    TLengthSpinBox& LeftMargin() const { return *spnLeftMargin_; }
    TLengthSpinBox& RightMargin() const { return *spnRightMargin_; }
    atlas::TvkColorEdit& Background() const { return *colorBackground_; }
    QWidget& Preview() const;

    void accept() override;

private:
    void PaperChosen(int index);
    void ShowDocument();
    void Repaint();

    TdtpDocument& document_;
    TSizeUnit unit_;
    QComboBox* cbxPageSize_;
    TLengthSpinBox* spnWidth_;
    TLengthSpinBox* spnHeight_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    TLengthSpinBox* spnTopMargin_;
    TLengthSpinBox* spnBottomMargin_;
    TLengthSpinBox* spnLeftMargin_;
    TLengthSpinBox* spnRightMargin_;
    atlas::TvkColorEdit* colorBackground_;
    TPageSetupPreview* preview_ = nullptr;
};

}  // namespace orvane::publisher
