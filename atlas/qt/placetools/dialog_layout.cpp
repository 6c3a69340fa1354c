/*
 * Builds two layout pieces that the place tools' dialogs share: a titled group box around one
 * widget, and a right-aligned button row whose close button rejects the dialog.
 */
#include "atlas/qt/placetools/dialog_layout.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::atlas {

QGroupBox* GroupAround(const QString& title, QWidget* content, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

QHBoxLayout* DialogButtonRow(QDialog& dialog, QPushButton& main, const QString& closeText)
{
    auto* close = new QPushButton(closeText, &dialog);
    main.setDefault(true);
    // Only main is the default, so Enter presses it and never the close button, even while the
    // close button has focus.
    close->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(&main);
    row->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}

}  // namespace orvane::atlas
