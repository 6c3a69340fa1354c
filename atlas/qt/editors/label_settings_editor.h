#pragma once

// TfrmEditLabelSettings ("Edit Marker Labels"): the font, outline and template of a marker set's
// labels, with a live preview. It edits a working copy and copies it back into the settings it
// was given only when it closes with OK. The template drop-down suggests templates by the kind of
// marker set its owner edits, and keeps whatever is typed.
//
// The font list keeps a stored font name the system lacks: choosing the substitute the system
// would draw with instead would rewrite the set's file on the next save.

#include <QDialog>
#include <QStringList>

#include "atlas/core/markers/label_settings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orvane::atlas {

class TPreviewBox;
class TvkColorEdit;

class TfrmEditLabelSettings : public QDialog {
    Q_OBJECT

public:
    // The template suggestions come from the class of `parent`.
    explicit TfrmEditLabelSettings(QWidget* parent = nullptr);

    // The suggestions for an editor of that class (by its Qt class name); none for other owners.
    static QStringList TemplateSuggestions(const QWidget* owner);

    // The settings OK writes into (not owned); the controls show a copy of them.
    void SetLabelSettings(TOVLabelSettings* settings);
    const TOVLabelSettings& Working() const { return working_; }

    QComboBox& FontName() const { return *cbxFontName_; }
    TvkColorEdit& FontColor() const { return *colorFont_; }
    QSpinBox& FontSize() const { return *spnFontSize_; }
    TvkColorEdit& OutlineColor() const { return *colorOutline_; }
    QCheckBox& Bold() const { return *chkBold_; }
    QCheckBox& Italic() const { return *chkItalic_; }
    QCheckBox& Underline() const { return *chkUnderline_; }
    QCheckBox& Outline() const { return *chkOutline_; }
    QComboBox& Template() const { return *cbxTemplate_; }
    QCheckBox& ShowLabels() const { return *chkVisible_; }

    void accept() override;

private:
    void Changed();
    void ShowFontName(const QString& name);

    TOVLabelSettings working_;
    TOVLabelSettings* source_ = nullptr;
    bool loading_ = false;
    QComboBox* cbxFontName_;
    TvkColorEdit* colorFont_;
    QSpinBox* spnFontSize_;
    TvkColorEdit* colorOutline_;
    QCheckBox* chkBold_;
    QCheckBox* chkItalic_;
    QCheckBox* chkUnderline_;
    QCheckBox* chkOutline_;
    TPreviewBox* preview_;
    QComboBox* cbxTemplate_;
    QCheckBox* chkVisible_;
};

}  // namespace orvane::atlas
