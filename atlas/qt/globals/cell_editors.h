#pragma once

// The shared cell editors of the grids, each also usable on its own in a dialog:
// - TValidatedLineEdit with a check: dates, latitudes and longitudes. Validate() rewrites a valid
//   text in the program's form, or shows the check's message and keeps the text.
// - The line thickness list "0" to "5", item 0 drawn as "No line", the others as a line of that
//   width; TMapVisibilityGroup, the three choices "Show &Automatically", "Always &Show" and
//   "&Never Show"; the colour picker TvkColorEdit.
// - TCellEditorDelegate puts any of them into a grid's cells. A text cell is committed only
//   when its check passes; Enter or Tab on a text that fails shows the message and leaves the
//   editor open.

#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "atlas/core/globals/cell_validators.h"
#include "atlas/core/options/atlas_options.h"

class QButtonGroup;

namespace orvane::atlas {

// A cell value that failed its check. The crash hook lets it pass: the editor has shown its own
// message.
class ECellValidationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TCellCheck = TCellValidation (*)(std::string_view text);

class TValidatedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    TValidatedLineEdit(TCellCheck check, QWidget* parent = nullptr);
    // Whether the text passes the check; when it does the text is rewritten.
    bool IsValid();
    // IsValid, else the check's message in an error box; whether it passed.
    bool Validate();
    // The rewritten value, or ECellValidationError with the check's message.
    QString ValidatedText();
    // For a dialog's edit that was left: a text that fails shows the message and takes the focus
    // back; an empty text is left alone.
    void ValidateWhenLeft();

private:
    TCellCheck check_;
    bool validating_ = false;
};

TValidatedLineEdit* MakeDateEdit(QWidget* parent = nullptr);
TValidatedLineEdit* MakeLatitudeEdit(QWidget* parent = nullptr);
TValidatedLineEdit* MakeLongitudeEdit(QWidget* parent = nullptr);

// The list of line thicknesses: the current index is the thickness.
QComboBox* MakeLineThicknessCombo(QWidget* parent = nullptr);
// Draws a line thickness item into a cell: filled, shrunk by 2 pixels, "No line" centred for 0,
// else a horizontal line of that width in `color` across the middle.
void PaintLineThickness(QPainter& painter, const QRect& cell, int thickness, const QColor& color,
                        const QColor& background);

// The three map visibility choices in a row; Value() is the atlas options' visibility.
class TMapVisibilityGroup : public QWidget {
    Q_OBJECT

public:
    explicit TMapVisibilityGroup(QWidget* parent = nullptr);
    TLayerVisibility Value() const;
    void SetValue(TLayerVisibility value);

signals:
    void ValueChanged();

private:
    QButtonGroup* buttons_;
};

enum class TCellEditorKind { Color, LineThickness, Date, Latitude, Longitude, MapVisibility };

// A grid delegate for one kind of cell. The model's EditRole holds the value: a colour as an
// unsigned 0x00BBGGRR number, a thickness or a visibility as a number, texts as texts.
class TCellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TCellEditorDelegate(TCellEditorKind kind, QObject* parent = nullptr);
    TCellEditorKind Kind() const { return kind_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TCellEditorKind kind_;
};

}  // namespace orvane::atlas
