#pragma once

// Widths that show texts whole: boxes are sized from their font's metrics for the longest text
// they are to hold, so that nothing is cut however the desktop's fonts are set.

#include <QStringList>

class QFontMetrics;
class QLabel;
class QLineEdit;

namespace orvane::atlas {

// The width of a line edit whose text area holds each of `texts` whole (frame, margins and the
// edit's own padding included).
int LineEditWidthFor(const QLineEdit& edit, const QStringList& texts);
// Makes the edit at least that wide.
void FitLineEditToTexts(QLineEdit& edit, const QStringList& texts);

// The width of a label that shows each of `texts` on one line whole.
int LabelWidthFor(const QLabel& label, const QStringList& texts);

// The widest of the texts in the font metrics' font, in pixels.
int WidestText(const QFontMetrics& metrics, const QStringList& texts);

}  // namespace orvane::atlas
