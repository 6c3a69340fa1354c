/*
 * Edits a symbol artist through a working copy. SetSymbolArtist copies the artist into that copy
 * and fills the controls from it. Each control change writes all the controls back into the copy
 * and repaints the preview from it. OK copies the working values into the artist given, and Cancel
 * leaves that artist untouched. Until SetSymbolArtist is called, the controls show their defaults
 * and OK writes nowhere.
 */
#include "atlas/qt/editors/symbol_editor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/editors/preview_box.h"
#include "atlas/qt/globals/cell_editors.h"

namespace orvane::atlas {

TfrmEditSymbol::TfrmEditSymbol(QWidget* parent)
    : QDialog(parent), cbxShape_(new QComboBox(this)), colorFill_(new TvkColorEdit(this)),
      spnSymbolSize_(new QSpinBox(this)),
      preview_(new TPreviewBox([this](engine::TGRenderer& renderer, const engine::TRect& rect) {
          // The preview draws the working copy, so it shows the unsaved state; the box has no
          // parent until it is added to the preview group's layout.
          working_.Draw(renderer, rect);
      })),
      colorBorder_(new TvkColorEdit(this)), cbxBorderThickness_(MakeLineThicknessCombo(this)),
      colorConnector_(new TvkColorEdit(this)), cbxConnectorThickness_(MakeLineThicknessCombo(this))
{
    setWindowTitle(QStringLiteral("Edit Symbol"));
    cbxShape_->setObjectName(QStringLiteral("cbxShape"));
    // The item order is the shape value: the combo index is stored in working_.Shape, so this list
    // must follow the order of the shape values.
    cbxShape_->addItems({QStringLiteral("Circle"), QStringLiteral("Square"), QStringLiteral("Triangle"),
                         QStringLiteral("Diamond")});
    colorFill_->setObjectName(QStringLiteral("colorFill"));
    spnSymbolSize_->setObjectName(QStringLiteral("spnSymbolSize"));
    // QSpinBox::setValue clamps, so an artist size outside 0 to kMaxSymbolSize is shown, and
    // written back on the next change, at the nearest bound.
    spnSymbolSize_->setRange(0, kMaxSymbolSize);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setMinimumSize(90, 90);
    colorBorder_->setObjectName(QStringLiteral("colorBorder"));
    cbxBorderThickness_->setObjectName(QStringLiteral("cbxBorderThickness"));
    colorConnector_->setObjectName(QStringLiteral("colorConnector"));
    cbxConnectorThickness_->setObjectName(QStringLiteral("cbxConnectorThickness"));

    auto* symbol = new QGroupBox(QStringLiteral(" Symbol  "), this);
    auto* symbolForm = new QFormLayout(symbol);
    symbolForm->addRow(QStringLiteral("Shape :"), cbxShape_);
    symbolForm->addRow(QStringLiteral("Color :"), colorFill_);
    symbolForm->addRow(QStringLiteral("Size :"), spnSymbolSize_);
    auto* previewBox = new QGroupBox(QStringLiteral(" Preview "), this);
    (new QVBoxLayout(previewBox))->addWidget(preview_);
    auto* border = new QGroupBox(QStringLiteral(" Symbol Border "), this);
    auto* borderForm = new QFormLayout(border);
    borderForm->addRow(QStringLiteral("Color :"), colorBorder_);
    borderForm->addRow(QStringLiteral("Thickness :"), cbxBorderThickness_);
    auto* connector = new QGroupBox(QStringLiteral(" Connecting Line Between a Person's Events  "), this);
    auto* connectorForm = new QFormLayout(connector);
    connectorForm->addRow(QStringLiteral("Color :"), colorConnector_);
    connectorForm->addRow(QStringLiteral("Thickness :"), cbxConnectorThickness_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(symbol, 0, 0);
    grid->addWidget(previewBox, 0, 1);
    grid->addWidget(border, 1, 0, 1, 2);
    grid->addWidget(connector, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    // The dialog is held at its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Every control is wired to Changed, which rereads all of them, so a single handler serves all
    // seven controls.
    connect(cbxShape_, &QComboBox::currentIndexChanged, this, &TfrmEditSymbol::Changed);
    connect(spnSymbolSize_, &QSpinBox::valueChanged, this, &TfrmEditSymbol::Changed);
    connect(cbxBorderThickness_, &QComboBox::currentIndexChanged, this, &TfrmEditSymbol::Changed);
    connect(cbxConnectorThickness_, &QComboBox::currentIndexChanged, this, &TfrmEditSymbol::Changed);
    for (TvkColorEdit* color : {colorFill_, colorBorder_, colorConnector_})
        connect(color, &TvkColorEdit::ColorChosen, this, &TfrmEditSymbol::Changed);
}

void TfrmEditSymbol::SetSymbolArtist(TOVSymbolArtist* artist)
{
    source_ = artist;
    // With a null artist, source_ is cleared and the controls keep whatever they show; OK then
    // writes nothing.
    if (!artist)
        return;
    working_.Assign(*artist);
    // Without the flag, each setter's change signal would run Changed midway, read controls not
    // yet filled, and overwrite the copy's later fields with their old values.
    loading_ = true;
    cbxShape_->setCurrentIndex(working_.Shape);
    colorFill_->SetColor(working_.FillColor);
    spnSymbolSize_->setValue(working_.Size);
    colorBorder_->SetColor(working_.BorderColor);
    // The thickness combos are indexed by the stored size: BorderSize 2 selects the third item.
    cbxBorderThickness_->setCurrentIndex(working_.BorderSize);
    colorConnector_->SetColor(working_.ConnectorColor);
    cbxConnectorThickness_->setCurrentIndex(working_.ConnectorSize);
    loading_ = false;
    preview_->update();
}

void TfrmEditSymbol::Changed()
{
    if (loading_)
        return;
    // currentIndex gives -1 when nothing is selected, for example after setCurrentIndex with an
    // index past the list; std::max stores 0 instead.
    working_.Shape = static_cast<std::uint8_t>(std::max(cbxShape_->currentIndex(), 0));
    working_.FillColor = colorFill_->Color();
    working_.Size = spnSymbolSize_->value();
    working_.BorderColor = colorBorder_->Color();
    working_.BorderSize = std::max(cbxBorderThickness_->currentIndex(), 0);
    working_.ConnectorColor = colorConnector_->Color();
    working_.ConnectorSize = std::max(cbxConnectorThickness_->currentIndex(), 0);
    preview_->update();
}

void TfrmEditSymbol::accept()
{
    // Without an artist, OK only closes the dialog.
    if (source_)
        source_->Assign(working_);
    QDialog::accept();
}

}  // namespace orvane::atlas
