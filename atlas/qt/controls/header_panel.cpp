/*
 * Paints a caption panel: the whole widget is filled with a background, and a header band in its
 * top 30 pixels gets a vertical gradient, a rounded one-pixel frame and the caption in black, cut
 * short with an ellipsis when it does not fit. The psColorScheme style takes fixed blue colours;
 * psNormal derives its gradient from the palette's button colour and its frame from the Dark role.
 * The setters repaint only when the value changes.
 */
#include "atlas/qt/controls/header_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane::atlas {

namespace {

// The colour scheme's entries the panel uses.
const QColor kSchemeFrame(101, 145, 205);
const QColor kSchemeBackground(191, 219, 255);
const QColor kSchemeHeaderFrom(224, 237, 255);
const QColor kSchemeHeaderTo(175, 210, 255);

// A colour `percent` of the way to white.
QColor Lighter(const QColor& color, int percent)
{
    // Integer arithmetic: channel 200 at 70 percent gives 200 + 55 * 70 / 100 = 238; 0 percent
    // keeps the colour and 100 gives white.
    const auto toWhite = [percent](int channel) { return channel + (255 - channel) * percent / 100; };
    return {toWhite(color.red()), toWhite(color.green()), toWhite(color.blue())};
}

}  // namespace

TvkHeaderPanel::TvkHeaderPanel(QWidget* parent) : QWidget(parent)
{
    resize(185, 24);
    // The top margin of 30 keeps laid-out children off the header band.
    setContentsMargins(4, 30, 4, 4);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the whole panel is painted: nothing to erase first
}

void TvkHeaderPanel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TvkHeaderPanel::SetStyle(TvkHeaderPanelStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    update();
}

QRect TvkHeaderPanel::HeaderRect() const
{
    // At the default 185 x 24 this is the rectangle at (4, 4) of 177 x 16; a panel under 30 pixels
    // high shrinks the band with it.
    return QRect(0, 0, width(), std::min(height(), 30)).adjusted(4, 4, -4, -4);
}

void TvkHeaderPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool scheme = style_ == TvkHeaderPanelStyle::psColorScheme;
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), scheme ? kSchemeBackground : face);

    const QRect header = HeaderRect();
    // A panel too small for the inner rectangle gets only its background.
    if (header.isEmpty())
        return;
    // The band without its four 2 x 2 corners.
    QRegion band(header);
    for (const QPoint corner : {header.topLeft(), QPoint(header.right() - 1, header.top()),
                                QPoint(header.left(), header.bottom() - 1), QPoint(header.right() - 1, header.bottom() - 1)})
        band -= QRegion(QRect(corner, QSize(2, 2)));
    painter.setClipRegion(band);
    QLinearGradient gradient(header.topLeft(), header.bottomLeft());
    gradient.setColorAt(0, scheme ? kSchemeHeaderFrom : Lighter(face, 70));
    gradient.setColorAt(1, scheme ? kSchemeHeaderTo : Lighter(face, 30));
    painter.fillRect(header, gradient);
    painter.setClipping(false);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(scheme ? kSchemeFrame : palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the antialiased one-pixel pen on pixel centres, so the frame lines
    // stay sharp.
    painter.drawRoundedRect(QRectF(header).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);

    painter.setPen(Qt::black);
    const QRect text = header.adjusted(4, 4, -4, -4);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
}

}  // namespace orvane::atlas
