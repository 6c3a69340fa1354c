/*
 * Provides the grid cell editors. Line edits check and normalise date, latitude and longitude
 * text. A combo and a painter show line thicknesses, and a radio group sets map visibility.
 * TCellEditorDelegate picks one of these by its TCellEditorKind and moves values between it and
 * the model's EditRole. Each text check is a TCellCheck giving Valid, a normalised Value and an
 * Error, and a passing text is replaced by its normalised form. The delegate's event filter keeps
 * an editor open on Enter or Tab while its text fails, and setModelData writes only text that
 * passes.
 */
#include "atlas/qt/globals/cell_editors.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/util/resolved_color.h"
#include "engine/qt/qt_color.h"

namespace orvane::atlas {
namespace {

// Draws the items of the line thickness list the way the cells show them.
class LineThicknessItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is the thickness, because MakeLineThicknessCombo adds item i for thickness i.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        PaintLineThickness(*painter, option.rect, index.row(),
                           palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                           palette.color(selected ? QPalette::Highlight : QPalette::Base));
    }
};

// Maps each text kind to its check; every other kind gives null.
TCellCheck CheckOf(TCellEditorKind kind)
{
    switch (kind) {
    case TCellEditorKind::Date: return ValidateDateCell;
    case TCellEditorKind::Latitude: return ValidateLatitudeCell;
    case TCellEditorKind::Longitude: return ValidateLongitudeCell;
    default: return nullptr;
    }
}

}  // namespace

// --- validated texts ---------------------------------------------------------------------------

TValidatedLineEdit::TValidatedLineEdit(TCellCheck check, QWidget* parent) : QLineEdit(parent), check_(check) {}

bool TValidatedLineEdit::IsValid()
{
    // On success the edit's text becomes the check's normalised value, so that form is what the
    // model receives. On failure the typed text is left as it is.
    const TCellValidation result = check_(text().toStdString());
    if (result.Valid)
        setText(QString::fromStdString(result.Value));
    return result.Valid;
}

QString TValidatedLineEdit::ValidatedText()
{
    // Uses the same check as IsValid, but a failure throws ECellValidationError carrying the
    // check's error text.
    const TCellValidation result = check_(text().toStdString());
    if (!result.Valid)
        throw ECellValidationError(result.Error);
    setText(QString::fromStdString(result.Value));
    return text();
}

bool TValidatedLineEdit::Validate()
{
    // Turns the thrown error into a message box. False tells callers not to commit.
    try {
        ValidatedText();
        return true;
    } catch (const ECellValidationError& error) {
        ShowErrorMessage(error.what());
        return false;
    }
}

// A blank text is never checked on leaving. A failing text shows the error and takes the focus
// back, so the user stays in the edit.
void TValidatedLineEdit::ValidateWhenLeft()
{
    // The error box takes the focus, which finishes the edit a second time.
    if (validating_ || text().trimmed().isEmpty())
        return;
    validating_ = true;
    if (!Validate())
        setFocus();
    validating_ = false;
}

TValidatedLineEdit* MakeDateEdit(QWidget* parent) { return new TValidatedLineEdit(ValidateDateCell, parent); }

TValidatedLineEdit* MakeLatitudeEdit(QWidget* parent)
{
    auto* edit = new TValidatedLineEdit(ValidateLatitudeCell, parent);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return edit;
}

TValidatedLineEdit* MakeLongitudeEdit(QWidget* parent)
{
    auto* edit = new TValidatedLineEdit(ValidateLongitudeCell, parent);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return edit;
}

// --- line thickness ----------------------------------------------------------------------------

void PaintLineThickness(QPainter& painter, const QRect& cell, int thickness, const QColor& color,
                        const QColor& background)
{
    painter.save();
    painter.fillRect(cell, background);
    const QRect inner = cell.adjusted(2, 2, -2, -2);
    // A thickness of zero or less draws kNoLineText centred instead of a line.
    if (thickness <= 0) {
        painter.setPen(color);
        painter.drawText(inner, Qt::AlignCenter, QString::fromLatin1(kNoLineText.data(), static_cast<int>(kNoLineText.size())));
    } else {
        // The thickness is capped at kMaxLineThickness pixels and centred vertically. For example,
        // thickness 3 with an inner centre at y = 10 gives top = 10 - 1 = 9 and fills rows 9 to
        // 11.
        const int width = std::min(thickness, kMaxLineThickness);
        const int top = inner.center().y() - width / 2;
        painter.fillRect(QRect(inner.left(), top, inner.width(), width), color);
    }
    painter.restore();
}

QComboBox* MakeLineThicknessCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // Item i holds thickness i, so the combo's current index is the thickness that setEditorData
    // sets and setModelData stores.
    for (int i = 0; i <= kMaxLineThickness; ++i)
        combo->addItem(QString::number(i));
    combo->setItemDelegate(new LineThicknessItemDelegate(combo));
    return combo;
}

// --- map visibility ----------------------------------------------------------------------------

TMapVisibilityGroup::TMapVisibilityGroup(QWidget* parent) : QWidget(parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Automatic, always, never: the options' values 2, 1, 0.
    const int values[] = {lvAutomatic, lvOn, lvOff};
    for (std::size_t i = 0; i < kMapVisibilityCaptions.size(); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kMapVisibilityCaptions[i].data(),
                                                          static_cast<int>(kMapVisibilityCaptions[i].size())), this);
        buttons_->addButton(button, values[i]);
        layout->addWidget(button);
    }
    // Automatic is checked from the start, so Value gives one of the three options before any
    // SetValue.
    buttons_->button(lvAutomatic)->setChecked(true);
    connect(buttons_, &QButtonGroup::idClicked, this, [this] { emit ValueChanged(); });
}

TLayerVisibility TMapVisibilityGroup::Value() const { return static_cast<TLayerVisibility>(buttons_->checkedId()); }

void TMapVisibilityGroup::SetValue(TLayerVisibility value)
{
    // A value with no button leaves the current choice unchanged.
    if (QAbstractButton* button = buttons_->button(value))
        button->setChecked(true);
}

// --- the delegate ------------------------------------------------------------------------------

TCellEditorDelegate::TCellEditorDelegate(TCellEditorKind kind, QObject* parent) : QStyledItemDelegate(parent), kind_(kind) {}

QWidget* TCellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // setEditorData and setModelData tell the editors apart by qobject_cast, in the order colour,
    // combo, visibility group, line edit.
    switch (kind_) {
    case TCellEditorKind::Color: return new TvkColorEdit(parent);
    case TCellEditorKind::LineThickness: return MakeLineThicknessCombo(parent);
    case TCellEditorKind::MapVisibility: {
        auto* group = new TMapVisibilityGroup(parent);
        // The group fills its background, so the cell's own painting does not show between the
        // radio buttons.
        group->setAutoFillBackground(true);
        return group;
    }
    default: {
        auto* edit = new TValidatedLineEdit(CheckOf(kind_), parent);
        // Only the date editor keeps the line edit's default alignment.
        if (kind_ != TCellEditorKind::Date)
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return edit;
    }
    }
}

void TCellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* color = qobject_cast<TvkColorEdit*>(editor))
        color->SetColor(static_cast<engine::TColor>(value.toUInt()));
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(std::clamp(value.toInt(), 0, kMaxLineThickness));
    else if (auto* group = qobject_cast<TMapVisibilityGroup*>(editor))
        group->SetValue(static_cast<TLayerVisibility>(std::clamp(value.toInt(), 0, 2)));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(value.toString());
}

void TCellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* color = qobject_cast<TvkColorEdit*>(editor))
        model->setData(index, static_cast<uint>(color->Color()), Qt::EditRole);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentIndex(), Qt::EditRole);
    else if (auto* group = qobject_cast<TMapVisibilityGroup*>(editor))
        model->setData(index, static_cast<int>(group->Value()), Qt::EditRole);
    else if (auto* edit = qobject_cast<TValidatedLineEdit*>(editor)) {
        // Only a value that passes its check reaches the model.
        if (edit->IsValid())
            model->setData(index, edit->text(), Qt::EditRole);
    }
}

void TCellEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Line thickness and colour cells are painted here. Every other kind uses the default painting
    // of the EditRole/DisplayRole text.
    if (kind_ == TCellEditorKind::LineThickness) {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        PaintLineThickness(*painter, option.rect, index.data(Qt::EditRole).toInt(),
                           option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                           option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        return;
    }
    if (kind_ == TCellEditorKind::Color) {
        painter->save();
        painter->fillRect(option.rect, option.palette.color(QPalette::Base));
        // The stored colour is passed through ResolveColor before it fills a rectangle inset a few
        // pixels and framed in the text colour.
        const engine::TColor color = ResolveColor(static_cast<engine::TColor>(index.data(Qt::EditRole).toUInt()));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setBrush(engine::ToQColor(color));
        painter->drawRect(option.rect.adjusted(3, 3, -4, -4));
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

bool TCellEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* edit = qobject_cast<TValidatedLineEdit*>(object);
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter, Tab and Backtab are the keys that would commit the edit. A failing text
        // has its key eaten after Validate has shown the error.
        const bool commits = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (commits && !edit->Validate())
            return true;  // the editor stays open on the text that failed
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace orvane::atlas
