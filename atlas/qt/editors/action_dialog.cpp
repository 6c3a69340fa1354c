/*
 * Draws the two built-in pictures, paints the items of the choice list and builds the choice
 * dialog. Each AddAction call appends its picture to bigImages_ and its text to the list together,
 * so the delegate, which reads the same vector by reference, finds row n's picture at index n. OK
 * starts disabled until a row becomes current; TfrmAddMapItem enables it at once. OK, or a double
 * click while OK is enabled, stores the chosen row in tag_ and accepts. Each item's title and
 * description travel in one string, split at the first '|'.
 */
#include "atlas/qt/editors/action_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

// Each row is kItemMargin + kImageSize + kItemMargin = 10 + 48 + 10 = 68 pixels high, which is
// TActionItemDelegate::kItemHeight; text starts kTextIndent = 58 pixels from the picture's left
// edge, so 10 pixels clear of it.
constexpr int kImageSize = 48;
constexpr int kItemMargin = 10;
constexpr int kTextIndent = 58;

// The pictures of the two kinds of marker set: a family of three, and a map pin.
QPixmap FamilyPicture()
{
    QPixmap picture(kImageSize, kImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 110), 2));
    // One person: a head circle of radius 5*scale centred on `head`, and a rounded body 14*scale
    // wide and 16*scale tall whose top sits 7*scale below the head's centre.
    const auto person = [&](QPointF head, double scale, const QColor& fill) {
        painter.setBrush(fill);
        painter.drawEllipse(head, 5 * scale, 5 * scale);
        painter.drawRoundedRect(QRectF(head.x() - 7 * scale, head.y() + 7 * scale, 14 * scale, 16 * scale), 4, 4);
    };
    person({14, 12}, 1.0, QColor(110, 150, 220));
    person({34, 12}, 1.0, QColor(220, 120, 140));
    // The child, at 0.7 scale, stands lower and between the two adults.
    person({24, 26}, 0.7, QColor(140, 200, 120));
    return picture;
}

QPixmap PinPicture()
{
    QPixmap picture(kImageSize, kImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline runs from the tip at (24,46) up the left side to (8,18), then over the top of
    // the 32x32 square at (8,2). The arc starts at 180 degrees and sweeps -180, through the top to
    // (40,18), before the path curves back down to the tip.
    QPainterPath pin;
    pin.moveTo(24, 46);
    pin.cubicTo(10, 28, 8, 22, 8, 18);
    pin.arcTo(QRectF(8, 2, 32, 32), 180, -180);
    pin.cubicTo(40, 22, 38, 28, 24, 46);
    painter.setPen(QPen(QColor(120, 20, 20), 2));
    painter.setBrush(QColor(220, 50, 50));
    painter.drawPath(pin);
    // The white hole sits at the half circle's centre, (8+16, 2+16) = (24,18).
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(24, 18), 6, 6);
    return picture;
}

}  // namespace

void TActionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool enabled = (index.flags() & Qt::ItemIsEnabled) != 0;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    // Picture and text are inset by kItemMargin on every side of the row.
    QRect r = option.rect.adjusted(kItemMargin, kItemMargin, -kItemMargin, -kItemMargin);
    // A row with no stored picture is drawn with text only.
    if (index.row() < static_cast<int>(images_.size()))
        painter->drawPixmap(r.topLeft(), images_[static_cast<std::size_t>(index.row())]);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Only the first '|' splits: "A|b|c" gives title "A" and description "b|c". With no '|', the
    // whole text is the title and the description is empty.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    const QString title = bar < 0 ? text : text.left(bar);
    const QString description = bar < 0 ? QString() : text.mid(bar + 1);
    r.setLeft(r.left() + kTextIndent);
    QColor pen = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    // A disabled item uses the disabled text colour even when selected.
    if (!enabled)
        pen = option.palette.color(QPalette::Disabled, QPalette::Text);
    painter->setPen(pen);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    // The description starts one bold line height plus 5 pixels below the title, and word-wraps
    // within the rest of the inset rectangle.
    r.setTop(r.top() + QFontMetrics(bold).height() + 5);
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description);
    painter->restore();
}

QSize TActionItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Keeps the base width but gives every row kItemHeight, so the height does not follow the
    // text.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

TfrmActionDialog::TfrmActionDialog(QWidget* parent)
    : QDialog(parent), lblInstructions_(new QLabel(this)), lstActions_(new QListWidget(this)),
      btnOK_(new QPushButton(QStringLiteral("OK"), this))
{
    lblInstructions_->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions_->setWordWrap(true);
    lstActions_->setObjectName(QStringLiteral("lstActions"));
    // The delegate holds a reference to bigImages_, so it sees pictures that AddAction adds later.
    lstActions_->setItemDelegate(new TActionItemDelegate(bigImages_, lstActions_));
    lstActions_->setWordWrap(true);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    // The currentRowChanged handler below enables OK once any row becomes current and never
    // disables it again.
    btnOK_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK_, &QPushButton::clicked, this, &TfrmActionDialog::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Going through ActionsDblClick means a double click does nothing while OK is disabled.
    connect(lstActions_, &QListWidget::itemDoubleClicked, this, &TfrmActionDialog::ActionsDblClick);
    connect(lstActions_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            btnOK_->setEnabled(true);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions_);
    layout->addWidget(lstActions_, 1);
    layout->addLayout(buttons);
    resize(440, 280);
}

void TfrmActionDialog::AddAction(const QString& text, const QPixmap& image, bool enabled)
{
    // Pushed in the same call that appends the item, so the picture's index stays equal to the
    // item's row.
    bigImages_.push_back(image);
    auto* item = new QListWidgetItem(text, lstActions_);
    if (!enabled)
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

void TfrmActionDialog::OkClick()
{
    const int row = lstActions_->currentRow();
    // A current row is not enough: the current item must also be selected. Otherwise tag_ keeps
    // its previous value (0 at first), and the dialog still accepts.
    const bool chosen = row >= 0 && lstActions_->currentItem()->isSelected();
    if (chosen)
        tag_ = row;
    accept();
}

void TfrmActionDialog::ActionsDblClick()
{
    if (btnOK_->isEnabled())
        btnOK_->click();
}

TfrmAddMapItem::TfrmAddMapItem(QWidget* parent) : TfrmActionDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Marker Set"));
    Instructions().setText(QStringLiteral("Please choose the type of marker set you would like to add:"));
    // The order of these calls gives the rows 0 and 1 that kGenealogyMarkers and kPlaceMarkers
    // name.
    AddAction(QStringLiteral("Genealogy Marker Set|Add a set of markers linked to people and events in your genealogy "
                             "data."),
              FamilyPicture());
    AddAction(QStringLiteral("Place Marker Set|Add a set of markers based on individual places which you enter or "
                             "import."),
              PinPicture());
    // OK works before any choice, so pressing it at once leaves Tag at 0, which is
    // kGenealogyMarkers.
    OkButton().setEnabled(true);
}

}  // namespace orvane::atlas
