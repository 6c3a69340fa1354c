/*
 * A tool button that paints the current TColor as a swatch and, when clicked, opens a popup frame
 * with an optional default entry, forty palette swatches and an "Other Colors..." entry. Each
 * palette or default choice goes through Choose, which closes the popup, stores the colour,
 * repaints and emits ColorChosen; the colour dialog ends in Choose too, with the converted QColor.
 * palette_ refers to the open popup, so that opening a new one first closes the old one. clNone is
 * drawn white with a red diagonal, or with a question mark when SetNoneMeansMixed is on.
 */
#include "atlas/qt/controls/color_edit.h"

#include "atlas/qt/util/resolved_color.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

using engine::MakeColor;
using engine::TColor;

QColor ToQColor(TColor color)
{
    // ResolveColor runs first, so the channels are read from the colour it returns.
    const TColor plain = ResolveColor(color);
    return {engine::RedOf(plain), engine::GreenOf(plain), engine::BlueOf(plain)};
}

// The alpha channel is dropped; each channel lies in 0 to 255 and fits std::uint8_t.
TColor FromQColor(const QColor& color)
{
    return MakeColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                     static_cast<std::uint8_t>(color.blue()));
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // Shrinking by one pixel keeps the outline's right and bottom edges inside the 16 by 16
    // pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

const std::vector<TColor>& TvkColorEdit::PaletteColors()
{
    // Five rows of eight, from the dark colours to the light ones.
    static const std::vector<TColor> colors{
        MakeColor(0, 0, 0),       MakeColor(153, 51, 0),    MakeColor(51, 51, 0),     MakeColor(0, 51, 0),
        MakeColor(0, 51, 102),    MakeColor(0, 0, 128),     MakeColor(51, 51, 153),   MakeColor(51, 51, 51),
        MakeColor(128, 0, 0),     MakeColor(255, 102, 0),   MakeColor(128, 128, 0),   MakeColor(0, 128, 0),
        MakeColor(0, 128, 128),   MakeColor(0, 0, 255),     MakeColor(102, 102, 153), MakeColor(128, 128, 128),
        MakeColor(255, 0, 0),     MakeColor(255, 153, 0),   MakeColor(153, 204, 0),   MakeColor(51, 153, 102),
        MakeColor(51, 204, 204),  MakeColor(51, 102, 255),  MakeColor(128, 0, 128),   MakeColor(153, 153, 153),
        MakeColor(255, 0, 255),   MakeColor(255, 204, 0),   MakeColor(255, 255, 0),   MakeColor(0, 255, 0),
        MakeColor(0, 255, 255),   MakeColor(0, 204, 255),   MakeColor(153, 51, 102),  MakeColor(192, 192, 192),
        MakeColor(255, 153, 204), MakeColor(255, 204, 153), MakeColor(255, 255, 153), MakeColor(204, 255, 204),
        MakeColor(204, 255, 255), MakeColor(153, 204, 255), MakeColor(204, 153, 255), MakeColor(255, 255, 255),
    };
    return colors;
}

TvkColorEdit::TvkColorEdit(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMinimumSize(48, 22);
    // A click opens the palette; SetColor alone never emits ColorChosen, only Choose does.
    connect(this, &QToolButton::clicked, this, &TvkColorEdit::ShowPalette);
}

void TvkColorEdit::SetColor(TColor color)
{
    color_ = color;
    update();
}

// Stored only: the next BuildPalette adds the entry when the caption is not empty, so an empty
// caption hides it.
void TvkColorEdit::SetDefaultEntry(const QString& caption, TColor value)
{
    defaultCaption_ = caption;
    defaultValue_ = value;
}

void TvkColorEdit::SetNoneMeansMixed(bool mixed)
{
    noneMeansMixed_ = mixed;
    update();
}

QFrame* TvkColorEdit::BuildPalette()
{
    // Qt::Popup makes the frame a top-level popup that closes when the user clicks outside it;
    // WA_DeleteOnClose frees it on every close, whether from Choose or from Qt.
    auto* frame = new QFrame(this, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    if (!defaultCaption_.isEmpty()) {
        auto* entry = new QToolButton(frame);
        entry->setObjectName(QStringLiteral("defaultEntry"));
        entry->setText(defaultCaption_);
        entry->setToolButtonStyle(Qt::ToolButtonTextOnly);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // defaultValue_ is read when the entry is clicked, not when the palette is built.
        connect(entry, &QToolButton::clicked, this, [this] { Choose(defaultValue_); });
        layout->addWidget(entry);
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& colors = PaletteColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        auto* swatch = new QToolButton(frame);
        // Object names "color0" to "color39" identify each swatch by its palette index.
        swatch->setObjectName(QStringLiteral("color%1").arg(i));
        swatch->setIcon(Swatch(colors[i]));
        swatch->setAutoRaise(true);
        swatch->setCheckable(true);
        // Marks the current colour's swatch, if the palette holds it.
        swatch->setChecked(colors[i] == color_);
        connect(swatch, &QToolButton::clicked, this, [this, color = colors[i]] { Choose(color); });
        // Row i / 8 and column i % 8: index 13 goes to row 1, column 5.
        grid->addWidget(swatch, static_cast<int>(i / 8), static_cast<int>(i % 8));
    }
    layout->addLayout(grid);
    auto* other = new QToolButton(frame);
    other->setObjectName(QStringLiteral("otherColors"));
    other->setText(QStringLiteral("Other Colors..."));
    other->setToolButtonStyle(Qt::ToolButtonTextOnly);
    other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(other, &QToolButton::clicked, this, &TvkColorEdit::ChooseOther);
    layout->addWidget(other);
    return frame;
}

void TvkColorEdit::ClosePalette()
{
    // The frame deletes itself once closed; it is no longer this button's palette at once.
    if (QFrame* palette = palette_.data()) {
        // The member is cleared before close(), so the button no longer refers to the frame while
        // its deletion is pending.
        palette_ = nullptr;
        palette->close();
    }
}

void TvkColorEdit::ShowPalette()
{
    ClosePalette();
    palette_ = BuildPalette();
    // The popup opens just below the button's bottom-left corner, in screen coordinates.
    palette_->move(mapToGlobal(QPoint(0, height())));
    palette_->show();
}

void TvkColorEdit::Choose(TColor color)
{
    ClosePalette();
    SetColor(color);
    emit ColorChosen(color);
}

void TvkColorEdit::ChooseOther()
{
    ClosePalette();
    // clNone has no RGB value of its own, so the dialog starts at white.
    const QColor start = color_ == engine::clNone ? QColor(Qt::white) : ToQColor(color_);
    const QColor chosen = QColorDialog::getColor(start, window(), QStringLiteral("Other Colors"),
                                                 QColorDialog::DontUseNativeDialog);
    // A cancelled dialog gives an invalid colour, and then nothing changes and nothing is emitted.
    if (chosen.isValid())
        Choose(FromQColor(chosen));
}

void TvkColorEdit::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // With the icon and text cleared, the style draws only the button itself, and the swatch is
    // painted over it.
    option.icon = QIcon();
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The swatch is inset 5 pixels from every edge of the button.
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    if (color_ == engine::clNone) {
        painter.fillRect(swatch, Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        if (noneMeansMixed_) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(swatch, Qt::AlignCenter, QStringLiteral("?"));
        } else {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(swatch.bottomLeft(), swatch.topRight());
        }
        return;
    }
    painter.fillRect(swatch, ToQColor(color_));
    painter.setPen(Qt::gray);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

}  // namespace orvane::atlas
