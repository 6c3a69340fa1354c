#pragma once

// TfrmPublisherPageSetup ("Publisher Page Setup"): the current page's size and orientation, the
// document's default margins and default page colour, with a preview of the page and its
// margins. Lengths show in the unit of the preference SizeUnits. OK writes everything back;
// Cancel changes nothing.

#include <QDialog>
#include <QWidget>

#include "publisher/core/dtp_document.h"
#include "publisher/qt/length_spin_box.h"
#include "publisher/qt/page_layout_box.h"

class QComboBox;
class QRadioButton;

namespace orvane::atlas {
class TvkColorEdit;
}

namespace orvane::publisher {

class TPageSetupPreview;

class TfrmPublisherPageSetup : public QDialog {
    Q_OBJECT

public:
    TfrmPublisherPageSetup(TdtpDocument& document, QWidget* owner = nullptr);

    // The dialog modally; true (and the document changed) on OK.
    static bool Execute(TdtpDocument& document, QWidget* owner);

    QComboBox& PageSize() const { return page_->PageSize(); }
    TLengthSpinBox& PageWidth() const { return page_->PageWidth(); }
    TLengthSpinBox& PageHeight() const { return page_->PageHeight(); }
    QRadioButton& Portrait() const { return page_->Portrait(); }
    QRadioButton& Landscape() const { return page_->Landscape(); }
    TLengthSpinBox& TopMargin() const { return page_->TopMargin(); }
    TLengthSpinBox& BottomMargin() const { return page_->BottomMargin(); }
    TLengthSpinBox& LeftMargin() const { return page_->LeftMargin(); }
    TLengthSpinBox& RightMargin() const { return page_->RightMargin(); }
    atlas::TvkColorEdit& Background() const { return *colorBackground_; }
    QWidget& Preview() const;

    void accept() override;

private:
    void ShowDocument();
    void Repaint();

    TdtpDocument& document_;
    TSizeUnit unit_;
    TPageLayoutBox* page_;
    atlas::TvkColorEdit* colorBackground_;
    TPageSetupPreview* preview_ = nullptr;
};

}  // namespace orvane::publisher
