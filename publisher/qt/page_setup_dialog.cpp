/*
 * Edits the current page's size and orientation, the document's default margins and its default
 * page colour. The constructor builds a TPageLayoutBox and a colour picker, and ShowDocument fills
 * them from the document. Each change in either calls Repaint, which only schedules a repaint of
 * TPageSetupPreview; that widget reads the dialog's fields back through its accessors every time
 * it paints. Nothing reaches the document until accept, which rounds the lengths, swaps width and
 * height for landscape and writes everything back.
 */
#include "publisher/qt/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "atlas/qt/controls/color_edit.h"
#include "engine/qt/qt_color.h"
#include "publisher/core/page_preview.h"
#include "publisher/core/publish_options.h"

namespace orvane::publisher {

// The page at the fields' size and orientation in the picker's colour, its shadow, and the
// margins as a focus rectangle.
class TPageSetupPreview : public QWidget {
public:
    explicit TPageSetupPreview(TfrmPublisherPageSetup& dialog) : QWidget(&dialog), dialog_(dialog)
    {
        setObjectName(QStringLiteral("pbxPreview"));
        setMinimumSize(180, 180);
    }

protected:
    // Paints from the dialog's live fields, so unconfirmed edits show at once; when FitPreviewPage
    // gives no fit, only the background is painted.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const bool landscape = dialog_.Landscape().isChecked();
        const auto fit = FitPreviewPage(dialog_.PageWidth().Millimetres(), dialog_.PageHeight().Millimetres(),
                                        landscape, width(), height());
        if (!fit)
            return;
        const TPixelRect& page = fit->Page;
        const QRect pageRect(page.Left, page.Top, page.Width(), page.Height());
        // The shadow is drawn first so the page painted over it hides the overlap and only the
        // offset strip shows.
        painter.fillRect(pageRect.translated(kPreviewShadowOffset, kPreviewShadowOffset), palette().dark());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(engine::ToQColor(dialog_.Background().Color()));
        // Shrunk by one pixel because a 1-pixel pen outlines a QRect one pixel past its right and
        // bottom edges.
        painter.drawRect(pageRect.adjusted(0, 0, -1, -1));
        const TPixelRect margins =
            fit->MarginRect(dialog_.LeftMargin().Millimetres(), dialog_.TopMargin().Millimetres(),
                            dialog_.RightMargin().Millimetres(), dialog_.BottomMargin().Millimetres());
        // A focus rectangle: dotted, in the colour that stands out from the page's.
        const QColor paper = engine::ToQColor(dialog_.Background().Color());
        painter.setBrush(Qt::NoBrush);
        // Lightness runs from 0 to 255: a paper of lightness 200 gets black dots, one of 60 gets
        // white.
        painter.setPen(QPen(paper.lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine));
        painter.drawRect(QRect(margins.Left, margins.Top, margins.Width() - 1, margins.Height() - 1));
    }

private:
    TfrmPublisherPageSetup& dialog_;
};

// preview_ is created after the page box's signals are connected, which is why Repaint checks it
// for null; ShowDocument runs last so every field it fills exists.
TfrmPublisherPageSetup::TfrmPublisherPageSetup(TdtpDocument& document, QWidget* owner)
    : QDialog(owner), document_(document), unit_(CurrentSizeUnit())
{
    setObjectName(QStringLiteral("frmPublisherPageSetup"));
    setWindowTitle(QStringLiteral("Publisher Page Setup"));

    page_ = new TPageLayoutBox(unit_, this);
    connect(page_, &TPageLayoutBox::Changed, this, &TfrmPublisherPageSetup::Repaint);
    connect(page_, &TPageLayoutBox::PaperChosen, this, &TfrmPublisherPageSetup::Repaint);

    auto* backgroundBox = new QGroupBox(QStringLiteral(" &Background "), this);
    colorBackground_ = new atlas::TvkColorEdit(backgroundBox);
    colorBackground_->setObjectName(QStringLiteral("colorBackground"));
    connect(colorBackground_, &atlas::TvkColorEdit::ColorChosen, this, [this](engine::TColor color) {
        colorBackground_->SetColor(color);
        Repaint();
    });
    auto* backgroundLayout = new QHBoxLayout(backgroundBox);
    backgroundLayout->addWidget(new QLabel(QStringLiteral("Color :"), backgroundBox));
    backgroundLayout->addWidget(colorBackground_);
    backgroundLayout->addStretch();

    preview_ = new TPageSetupPreview(*this);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(page_);
    left->addWidget(backgroundBox);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(preview_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    ShowDocument();
}

QWidget& TfrmPublisherPageSetup::Preview() const
{
    return *preview_;
}

// The dialog lives on the stack only for the modal run; on OK, accept has already written the
// document before exec returns.
bool TfrmPublisherPageSetup::Execute(TdtpDocument& document, QWidget* owner)
{
    TfrmPublisherPageSetup dialog(document, owner);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmPublisherPageSetup::ShowDocument()
{
    const TdtpPage& page = document_.CurrentPage();
    // Paper rows are 32-bit values; a page matches a row to the micrometre.
    const auto same = [](double mm, float row) { return std::fabs(mm - static_cast<double>(row)) < 0.001; };
    int match = -1;
    bool landscape = false;
    // Stops at the first row that fits either way round; a 297 x 210 page against a 210 x 297 row
    // matches with landscape set.
    for (int i = 0; i < static_cast<int>(PaperSizes().size()) && match < 0; ++i) {
        const TPaperSize& paper = PaperSizes()[static_cast<std::size_t>(i)];
        if (same(page.Width(), paper.Width) && same(page.Height(), paper.Height)) {
            match = i;
        } else if (same(page.Width(), paper.Height) && same(page.Height(), paper.Width)) {
            match = i;
            landscape = true;
        }
    }
    if (match >= 0) {
        page_->ShowPaper(match);
    } else {
        // A size in no row shows as the custom row with the page's own width and height, in
        // portrait.
        page_->ShowPaper(TPageLayoutBox::CustomRow());
        page_->ShowSize(page.Width(), page.Height());
    }
    page_->ShowOrientation(landscape);
    const TdtpMargins& margins = document_.DefaultMargins;
    page_->ShowMargins(margins.Left, margins.Top, margins.Right, margins.Bottom);
    colorBackground_->SetColor(document_.DefaultPageColor);
    Repaint();
}

void TfrmPublisherPageSetup::accept()
{
    // Lengths come back to the micrometre, so a page typed in inches keeps a clean size.
    const auto mm = [](const TLengthSpinBox& field) { return std::round(field.Millimetres() * 1000) / 1000; };
    // For example 215.90000000004 mm becomes 215900.00000004, rounds to 215900 and comes back as
    // 215.9.
    const double width = mm(PageWidth());
    const double height = mm(PageHeight());
    // Landscape swaps the fields: fields of 210 by 297 give a page 297 wide and 210 high.
    if (Landscape().isChecked())
        document_.CurrentPage().SetSize(height, width);
    else
        document_.CurrentPage().SetSize(width, height);
    document_.DefaultMargins = {mm(LeftMargin()), mm(TopMargin()), mm(RightMargin()), mm(BottomMargin())};
    // Only a changed colour sends PageChanged for the current page; size and margins are written
    // here without it.
    if (document_.DefaultPageColor != colorBackground_->Color()) {
        document_.DefaultPageColor = colorBackground_->Color();
        document_.PageChanged(document_.CurrentPage());
    }
    QDialog::accept();
}

void TfrmPublisherPageSetup::Repaint()
{
    // preview_ stays null until the constructor creates it, and the page box can signal before
    // then.
    if (preview_ != nullptr)
        preview_->update();
}

}  // namespace orvane::publisher
