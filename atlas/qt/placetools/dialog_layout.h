#pragma once

// Pieces the place tools' dialogs are laid out from.

#include <QString>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace orvane::atlas {

// A group box titled `title` holding `content` alone.
QGroupBox* GroupAround(const QString& title, QWidget* content, QWidget* parent);

// The row at the foot of a dialog: `main` (made the default button; the caller wires it) and a
// new button captioned `closeText` ("&Cancel", "&Close") that rejects the dialog, at the right.
QHBoxLayout* DialogButtonRow(QDialog& dialog, QPushButton& main, const QString& closeText);

}  // namespace orvane::atlas
