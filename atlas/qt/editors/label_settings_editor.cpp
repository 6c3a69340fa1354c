/*
 * Builds the marker-label dialog and keeps its controls in step with a working copy of
 * TOVLabelSettings. SetLabelSettings copies the given settings into working_ and fills the
 * controls with loading_ set, so the change signals they fire are ignored. After that, any control
 * change runs Changed, which rewrites all of working_ from the controls and repaints the preview,
 * whose draw callback renders working_. accept copies working_ back into the settings passed in,
 * if any; Cancel leaves those settings untouched.
 */
#include "atlas/qt/editors/label_settings_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/editors/preview_box.h"
#include "atlas/qt/util/qt_text.h"

namespace orvane::atlas {

using engine::TGFontStyle;

namespace {

constexpr int kPreviewMargin = 10;

// Sets or clears one style bit and keeps the others: with Bold|Italic, clearing Italic leaves
// Bold, and setting Bold again changes nothing.
void SetStyle(engine::TGFont& font, TGFontStyle style, bool on)
{
    const engine::TGFontStyles bit = engine::FontStyleBit(style);
    font.SetStyle(static_cast<engine::TGFontStyles>(on ? (font.Style() | bit) : (font.Style() & ~bit)));
}

}  // namespace

QStringList TfrmEditLabelSettings::TemplateSuggestions(const QWidget* owner)
{
    // inherits compares against the Qt class name, which includes the namespace, so these names
    // must carry "orvane::atlas::". A null owner or any other class gets an empty list.
    if (owner && owner->inherits("orvane::atlas::TfrmEditGenealogyMarkers"))
        return {QStringLiteral("[Name]"),         QStringLiteral("[Date]"),
                QStringLiteral("[Event]"),        QStringLiteral("[Place]"),
                QStringLiteral("[Short Place]"),  QStringLiteral("[Geocoded Place]"),
                QStringLiteral("[Name] [Event]"), QStringLiteral("[Name] [Event] [Date]")};
    if (owner && owner->inherits("orvane::atlas::TfrmEditPlaceMarkers"))
        return {QStringLiteral("[Label]"),       QStringLiteral("[Date]"),         QStringLiteral("[Place]"),
                QStringLiteral("[Short Place]"), QStringLiteral("[Label] [Date]"), QStringLiteral("[Label] [Date] [Place]")};
    return {};
}

TfrmEditLabelSettings::TfrmEditLabelSettings(QWidget* parent)
    : QDialog(parent), cbxFontName_(new QComboBox(this)), colorFont_(new TvkColorEdit(this)),
      spnFontSize_(new QSpinBox(this)), colorOutline_(new TvkColorEdit(this)),
      chkBold_(new QCheckBox(QStringLiteral("Bold"), this)), chkItalic_(new QCheckBox(QStringLiteral("Italic"), this)),
      chkUnderline_(new QCheckBox(QStringLiteral("Underline"), this)),
      chkOutline_(new QCheckBox(QStringLiteral("Outline"), this)),
      preview_(new TPreviewBox(
          [this](engine::TGRenderer& renderer, const engine::TRect& rect) { working_.Draw(renderer, rect); })),
      cbxTemplate_(new QComboBox(this)), chkVisible_(new QCheckBox(QStringLiteral("Show labels next to each marker"), this))
{
    setWindowTitle(QStringLiteral("Edit Marker Labels"));
    // The page F1 opens (the main window's help reads this property).
    setProperty("helpContext", 1290);
    cbxFontName_->setObjectName(QStringLiteral("cbxFontName"));
    // The list holds every family the system font database reports; ShowFontName adds any stored
    // name missing from it.
    cbxFontName_->addItems(QFontDatabase::families());
    colorFont_->setObjectName(QStringLiteral("colorFont"));
    spnFontSize_->setObjectName(QStringLiteral("spnFontSize"));
    // The spin box keeps its value within kMinLabelFontSize..kMaxLabelFontSize.
    spnFontSize_->setRange(kMinLabelFontSize, kMaxLabelFontSize);
    colorOutline_->setObjectName(QStringLiteral("colorOutline"));
    chkBold_->setObjectName(QStringLiteral("chkBold"));
    chkBold_->setProperty("tag", 1);
    chkItalic_->setObjectName(QStringLiteral("chkItalic"));
    chkItalic_->setProperty("tag", 2);
    chkUnderline_->setObjectName(QStringLiteral("chkUnderline"));
    chkUnderline_->setProperty("tag", 3);
    chkOutline_->setObjectName(QStringLiteral("chkOutline"));
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->SetMargin(kPreviewMargin);
    preview_->setMinimumSize(260, 60);
    cbxTemplate_->setObjectName(QStringLiteral("cbxTemplate"));
    cbxTemplate_->setEditable(true);
    // Editable with NoInsert: typed text stays as the edit text, which Changed reads, but is never
    // added to the suggestions.
    cbxTemplate_->setInsertPolicy(QComboBox::NoInsert);
    // The suggestions come from the parent passed here, so a dialog made with no parent, or with
    // another kind of parent, offers none.
    cbxTemplate_->addItems(TemplateSuggestions(parent));
    chkVisible_->setObjectName(QStringLiteral("chkVisible"));

    auto* font = new QGroupBox(QStringLiteral(" Font "), this);
    auto* fontForm = new QFormLayout;
    fontForm->addRow(QStringLiteral("Font :"), cbxFontName_);
    fontForm->addRow(QStringLiteral("Color :"), colorFont_);
    fontForm->addRow(QStringLiteral("Size :"), spnFontSize_);
    fontForm->addRow(QStringLiteral("Outline :"), colorOutline_);
    auto* styles = new QVBoxLayout;
    for (QCheckBox* box : {chkBold_, chkItalic_, chkUnderline_, chkOutline_})
        styles->addWidget(box);
    auto* fontRow = new QHBoxLayout(font);
    fontRow->addLayout(fontForm, 1);
    fontRow->addLayout(styles);
    auto* previewBox = new QGroupBox(QStringLiteral(" Preview "), this);
    (new QVBoxLayout(previewBox))->addWidget(preview_);
    auto* text = new QGroupBox(QStringLiteral(" Label Text "), this);
    auto* textForm = new QFormLayout(text);
    textForm->addRow(QStringLiteral("Template :"), cbxTemplate_);
    textForm->addRow(chkVisible_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(font);
    layout->addWidget(previewBox);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Signals are connected last, so filling the font and template lists above does not run
    // Changed before any settings are loaded.
    connect(cbxFontName_, &QComboBox::currentTextChanged, this, &TfrmEditLabelSettings::Changed);
    connect(spnFontSize_, &QSpinBox::valueChanged, this, &TfrmEditLabelSettings::Changed);
    connect(cbxTemplate_, &QComboBox::currentTextChanged, this, &TfrmEditLabelSettings::Changed);
    for (TvkColorEdit* color : {colorFont_, colorOutline_})
        connect(color, &TvkColorEdit::ColorChosen, this, &TfrmEditLabelSettings::Changed);
    for (QCheckBox* box : {chkBold_, chkItalic_, chkUnderline_, chkOutline_, chkVisible_})
        connect(box, &QCheckBox::toggled, this, &TfrmEditLabelSettings::Changed);
}

void TfrmEditLabelSettings::ShowFontName(const QString& name)
{
    // Matching is exact and case-sensitive, so "arial" does not match "Arial". A missing name is
    // inserted at index 0, where the second search then finds it.
    if (cbxFontName_->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        cbxFontName_->insertItem(0, name);
    cbxFontName_->setCurrentIndex(cbxFontName_->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TfrmEditLabelSettings::SetLabelSettings(TOVLabelSettings* settings)
{
    // source_ is stored even when null, so a null call stops a later OK from writing into earlier
    // settings; working_ keeps what it held.
    source_ = settings;
    if (!settings)
        return;
    working_.Assign(*settings);
    // Each setter below fires a change signal. Without loading_, the first one would make Changed
    // copy half-loaded controls into working_, such as the size spin box's old value over the
    // loaded size.
    loading_ = true;
    chkVisible_->setChecked(working_.Visible);
    cbxTemplate_->setEditText(ToQString(working_.Template));
    ShowFontName(ToQString(working_.Font.Name()));
    colorFont_->SetColor(working_.Font.Color());
    colorOutline_->SetColor(working_.OutlineColor);
    spnFontSize_->setValue(working_.Font.Size());
    chkBold_->setChecked(engine::HasFontStyle(working_.Font.Style(), engine::gfsBold));
    chkItalic_->setChecked(engine::HasFontStyle(working_.Font.Style(), engine::gfsItalic));
    chkUnderline_->setChecked(engine::HasFontStyle(working_.Font.Style(), engine::gfsUnderline));
    chkOutline_->setChecked(working_.Outline);
    loading_ = false;
    // One repaint once all controls are filled.
    preview_->update();
}

void TfrmEditLabelSettings::Changed()
{
    if (loading_)
        return;
    // Every field is read from its control, not only the one that changed, so working_ matches all
    // the controls together.
    working_.Font.SetName(cbxFontName_->currentText().toStdString());
    working_.Font.SetColor(colorFont_->Color());
    working_.Font.SetSize(spnFontSize_->value());
    working_.OutlineColor = colorOutline_->Color();
    // Only the three styles with a check box are touched; any other style bit keeps its value.
    SetStyle(working_.Font, engine::gfsBold, chkBold_->isChecked());
    SetStyle(working_.Font, engine::gfsItalic, chkItalic_->isChecked());
    SetStyle(working_.Font, engine::gfsUnderline, chkUnderline_->isChecked());
    working_.Outline = chkOutline_->isChecked();
    working_.Template = cbxTemplate_->currentText().toStdString();
    working_.Visible = chkVisible_->isChecked();
    preview_->update();
}

void TfrmEditLabelSettings::accept()
{
    // With no settings given, OK closes the dialog without writing anything.
    if (source_)
        source_->Assign(working_);
    QDialog::accept();
}

}  // namespace orvane::atlas
