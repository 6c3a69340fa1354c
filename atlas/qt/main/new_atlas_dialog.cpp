/*
 * Offers two optional import tasks after a new atlas is created, each as a check box beside a
 * small drawn picture and an explanation. Each task is a callback handed in by the caller, and a
 * box whose callback is empty is disabled. OK does not accept directly: btnOKClick runs the ticked
 * tasks, genealogy first, and then accepts. Accepting happens even when a task throws.
 */
#include "atlas/qt/main/new_atlas_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

// Word-wrapped and indented by 20 pixels, so the explanation sits under its check box's text.
QLabel* Explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

// The task's picture: a family tree or a table of places, drawn small.
QLabel* TaskPicture(bool genealogy, QWidget* parent)
{
    // Drawn into a transparent 32 by 32 pixmap with a 2-pixel pen. The genealogy picture is three
    // filled circles joined by lines; the other is a rectangle split by two rules and one column
    // line.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 70, 140), 2));
    if (genealogy) {
        painter.drawLine(16, 10, 16, 18);
        painter.drawLine(8, 18, 24, 18);
        painter.drawLine(8, 18, 8, 24);
        painter.drawLine(24, 18, 24, 24);
        painter.setBrush(QColor(120, 160, 230));
        painter.drawEllipse(QPoint(16, 7), 4, 4);
        painter.drawEllipse(QPoint(8, 27), 4, 4);
        painter.drawEllipse(QPoint(24, 27), 4, 4);
    } else {
        painter.setBrush(QColor(230, 240, 255));
        painter.drawRect(4, 6, 24, 20);
        painter.drawLine(4, 12, 28, 12);
        painter.drawLine(4, 19, 28, 19);
        painter.drawLine(14, 6, 14, 26);
    }
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    return label;
}

}  // namespace

TfrmNewAtlas::TfrmNewAtlas(QWidget* parent, std::function<void()> importGenealogy, std::function<void()> importPlaces)
    : QDialog(parent), importGenealogy_(std::move(importGenealogy)), importPlaces_(std::move(importPlaces))
{
    setObjectName(QStringLiteral("frmNewAtlas"));
    setWindowTitle(QStringLiteral("Create New Orvane"));
    auto* layout = new QVBoxLayout(this);
    auto* tasks = new QGroupBox(QStringLiteral(" New Atlas &Tasks"), this);
    auto* grid = new QGridLayout(tasks);
    auto* question = new QLabel(QStringLiteral("Would you like help importing and plotting data in your new atlas?"), tasks);
    question->setWordWrap(true);
    grid->addWidget(question, 0, 0, 1, 2);

    chkGenealogy_ = new QCheckBox(QStringLiteral("Import and Plot My Genealogy"), tasks);
    chkGenealogy_->setObjectName(QStringLiteral("chkGenealogy"));
    // The picture spans two grid rows so that it stands beside both the check box and its
    // explanation.
    grid->addWidget(TaskPicture(true, tasks), 1, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(chkGenealogy_, 1, 1);
    grid->addWidget(Explanation(QStringLiteral("Help me import and plot people, places, and events from Velquist or "
                                               "other genealogy software"),
                                tasks),
                    2, 1);

    chkPlaceMarkers_ = new QCheckBox(QStringLiteral("Import and Plot Other Places and Events"), tasks);
    chkPlaceMarkers_->setObjectName(QStringLiteral("chkPlaceMarkers"));
    grid->addWidget(TaskPicture(false, tasks), 3, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(chkPlaceMarkers_, 3, 1);
    grid->addWidget(Explanation(QStringLiteral("Help me import and plot places and events from a spreadsheet or "
                                               "text file"),
                                tasks),
                    4, 1);
    layout->addWidget(tasks);

    // The callbacks are moved in by the initializer list before this point, so a task with no
    // handler cannot be ticked.
    chkGenealogy_->setEnabled(static_cast<bool>(importGenealogy_));
    chkPlaceMarkers_->setEnabled(static_cast<bool>(importPlaces_));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    // OK goes to btnOKClick instead of the box's accepted signal, so the tasks run before the
    // dialog closes; Cancel rejects at once.
    connect(ok_, &QPushButton::clicked, this, &TfrmNewAtlas::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The height comes from the layout, and the width is at least 420 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void TfrmNewAtlas::btnOKClick()
{
    // The dialog closes however a task ends; a task's error reaches the command's guard.
    struct CloseAfter {
        TfrmNewAtlas& dialog;
        // accept runs when btnOKClick leaves by any path, including an exception from a task,
        // which still propagates after the dialog has closed.
        ~CloseAfter() { dialog.accept(); }
    } closeAfter{*this};
    // The handler is tested again beside the box, so an empty callback is never called even if the
    // box was ticked from code.
    if (chkGenealogy_->isChecked() && importGenealogy_)
        importGenealogy_();
    if (chkPlaceMarkers_->isChecked() && importPlaces_)
        importPlaces_();
}

}  // namespace orvane::atlas
