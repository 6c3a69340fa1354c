/*
 * Builds the page size, orientation and margin groups. It separates changes made by code from
 * edits made by a person through the showing_ flag. Each Show* function and SetPaperFields set the
 * flag around their field changes, so FieldChanged and the paper combo's handler stay silent. A
 * person's edits emit Changed or PaperChosen. Combo rows match PaperSizes one to one, and the last
 * row is Custom.
 */
#include "publisher/qt/page_layout_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "publisher/core/publish_options.h"

namespace orvane::publisher {

TPageLayoutBox::TPageLayoutBox(const TSizeUnit& unit, QWidget* parent) : QWidget(parent)
{
    const auto length = [this, &unit](double maximum, const char* name) {
        auto* field = new TLengthSpinBox(maximum, unit, this);
        field->setObjectName(QString::fromLatin1(name));
        // Keyboard tracking is off in TLengthSpinBox, so typing reports a change only when the
        // value is committed.
        connect(field, &QDoubleSpinBox::valueChanged, this, &TPageLayoutBox::FieldChanged);
        return field;
    };
    // A new label is made each time, because one widget cannot sit in several layout cells.
    const auto unitLabel = [this, &unit] { return new QLabel(unit.Label, this); };

    auto* sizeBox = new QGroupBox(QStringLiteral(" Page Size "), this);
    cbxPageSize_ = new QComboBox(sizeBox);
    cbxPageSize_->setObjectName(QStringLiteral("cbxPageSize"));
    // Row indices equal PaperSizes indices; the bounds check in the combo handler and CustomRow
    // rely on this.
    for (const TPaperSize& paper : PaperSizes())
        cbxPageSize_->addItem(QString::fromUtf8(paper.Name.data(), static_cast<qsizetype>(paper.Name.size())));
    spnWidth_ = length(kMaxPageMm, "spnWidth");
    spnHeight_ = length(kMaxPageMm, "spnHeight");
    auto* sizeLayout = new QGridLayout(sizeBox);
    sizeLayout->addWidget(cbxPageSize_, 0, 0, 1, 3);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Width :"), sizeBox), 1, 0);
    sizeLayout->addWidget(spnWidth_, 1, 1);
    sizeLayout->addWidget(unitLabel(), 1, 2);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Height :"), sizeBox), 2, 0);
    sizeLayout->addWidget(spnHeight_, 2, 1);
    sizeLayout->addWidget(unitLabel(), 2, 2);

    auto* orientationBox = new QGroupBox(QStringLiteral(" &Orientation "), this);
    orientationBox->setObjectName(QStringLiteral("boxOrientation"));
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), orientationBox);
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), orientationBox);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    // The radio buttons share a parent and are mutually exclusive. Either choice toggles
    // landscape_, so this one connection sees every orientation change.
    connect(landscape_, &QRadioButton::toggled, this, &TPageLayoutBox::FieldChanged);

    auto* marginBox = new QGroupBox(QStringLiteral(" Margins "), this);
    spnTopMargin_ = length(kMaxMarginMm, "spnTopMargin");
    spnBottomMargin_ = length(kMaxMarginMm, "spnBottomMargin");
    spnLeftMargin_ = length(kMaxMarginMm, "spnLeftMargin");
    spnRightMargin_ = length(kMaxMarginMm, "spnRightMargin");
    auto* marginLayout = new QGridLayout(marginBox);
    // Rows run top, bottom, left, right, whereas ShowMargins takes left, top, right, bottom.
    const std::pair<const char*, TLengthSpinBox*> margins[] = {
        {"Top :", spnTopMargin_}, {"Bottom :", spnBottomMargin_}, {"Left :", spnLeftMargin_}, {"Right :", spnRightMargin_}};
    int row = 0;
    for (const auto& [caption, field] : margins) {
        marginLayout->addWidget(new QLabel(QString::fromLatin1(caption), marginBox), row, 0);
        marginLayout->addWidget(field, row, 1);
        marginLayout->addWidget(unitLabel(), row, 2);
        ++row;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sizeBox);
    layout->addWidget(orientationBox);
    layout->addWidget(marginBox);

    connect(cbxPageSize_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, which a cleared combo reports, is rejected along with rows beyond PaperSizes.
        if (showing_ || index < 0 || index >= static_cast<int>(PaperSizes().size()))
            return;
        SetPaperFields(index);
        emit PaperChosen(index);
    });
}

// With an empty PaperSizes this returns -1.
int TPageLayoutBox::CustomRow() { return static_cast<int>(PaperSizes().size()) - 1; }

void TPageLayoutBox::SetPaperFields(int row)
{
    const TPaperSize& paper = PaperSizes()[static_cast<std::size_t>(row)];
    // The previous flag is restored rather than cleared, so a call from ShowPaper stays silent. A
    // call from the combo handler silences only the two size fields, and PaperChosen is emitted
    // instead of Changed.
    const bool wasShowing = std::exchange(showing_, true);
    spnWidth_->SetMillimetres(paper.Width);
    spnHeight_->SetMillimetres(paper.Height);
    showing_ = wasShowing;
    // Width and height are editable only on the Custom row.
    const bool custom = row == CustomRow();
    spnWidth_->setEnabled(custom);
    spnHeight_->setEnabled(custom);
}

void TPageLayoutBox::ShowPaper(int row)
{
    // The Custom row itself is accepted; rows outside 0..CustomRow are ignored.
    if (row < 0 || row > CustomRow())
        return;
    const bool wasShowing = std::exchange(showing_, true);
    // The handler returns early because showing_ is set. Also, an unchanged index emits nothing,
    // so the fields are refreshed explicitly below.
    cbxPageSize_->setCurrentIndex(row);
    SetPaperFields(row);
    showing_ = wasShowing;
}

void TPageLayoutBox::ShowSize(double widthMm, double heightMm)
{
    const bool wasShowing = std::exchange(showing_, true);
    spnWidth_->SetMillimetres(widthMm);
    spnHeight_->SetMillimetres(heightMm);
    showing_ = wasShowing;
}

void TPageLayoutBox::ShowOrientation(bool landscape)
{
    const bool wasShowing = std::exchange(showing_, true);
    (landscape ? landscape_ : portrait_)->setChecked(true);
    showing_ = wasShowing;
}

void TPageLayoutBox::ShowMargins(double left, double top, double right, double bottom)
{
    const bool wasShowing = std::exchange(showing_, true);
    spnTopMargin_->SetMillimetres(top);
    spnBottomMargin_->SetMillimetres(bottom);
    spnLeftMargin_->SetMillimetres(left);
    spnRightMargin_->SetMillimetres(right);
    showing_ = wasShowing;
}

void TPageLayoutBox::FieldChanged()
{
    // Only a person's edits reach here with showing_ false.
    if (!showing_)
        emit Changed();
}

}  // namespace orvane::publisher
