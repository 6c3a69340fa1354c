/*
 * Computes minimum widths for line edits and labels from the font metrics of the widest given
 * text, adding each widget's margins and frames. LineEditWidthFor fills a frame style option the
 * way a line edit describes itself, so the style adds its own padding and border.
 * FitLineEditToTexts applies that width as the edit's minimum.
 */
#include "atlas/qt/util/text_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace orvane::atlas {

namespace {

// The space QLineEdit keeps between its contents rectangle and its text, on each side.
constexpr int kLineEditTextMargin = 2;

}  // namespace

// Returns 0 for an empty list; widths are horizontal advances, so spaces count.
int WidestText(const QFontMetrics& metrics, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

int LineEditWidthFor(const QLineEdit& edit, const QStringList& texts)
{
    const QMargins text = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    // One pixel more than the text: the cursor stands after its last character.
    const int inner = WidestText(edit.fontMetrics(), texts) + 1 + 2 * kLineEditTextMargin + text.left() +
                      text.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    // A frameless edit gets a line width of 0, so the style is told there is no frame to add.
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize size = edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit.fontMetrics().height()),
                                                      &edit);
    return size.width();
}

void FitLineEditToTexts(QLineEdit& edit, const QStringList& texts)
{
    edit.setMinimumWidth(LineEditWidthFor(edit, texts));
}

int LabelWidthFor(const QLabel& label, const QStringList& texts)
{
    const QMargins contents = label.contentsMargins();
    // A negative indent is counted as zero here.
    const int indent = label.indent() > 0 ? label.indent() : 0;
    // For a 100-pixel text, margin 2, no contents margins, indent 0 and a 1-pixel frame: 100 + 4 +
    // 0 + 0 + 2 = 106.
    return WidestText(label.fontMetrics(), texts) + 2 * label.margin() + contents.left() + contents.right() + indent +
           2 * label.frameWidth();
}

}  // namespace orvane::atlas
