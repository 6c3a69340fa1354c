/*
 * Paints the program's banner into a new pixmap of the requested size: a vertical sky gradient, a
 * shaded globe near the right edge with three meridians and three parallels kept inside its
 * outline, and the name in bold white on the left. Every position and size is derived from the
 * height, so the picture scales with it.
 */
#include "atlas/qt/windows/program_banner.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace orvane::atlas {

QPixmap ProgramBanner(QSize size)
{
    QPixmap banner(size);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(16, 42, 84));
    sky.setColorAt(1, QColor(48, 104, 168));
    painter.fillRect(banner.rect(), sky);

    // A globe with a few meridians and parallels on the right.
    const int diameter = size.height() * 4 / 5;
    // For 420 x 220: diameter 176, left 420 - 176 - 22 = 222, top 22, so the globe spans x 222 to
    // 398 and y 22 to 198, with a tenth of the height as margin on the right and at the top.
    const QRectF globe(size.width() - diameter - size.height() / 10, size.height() / 10.0, diameter, diameter);
    // The light centre sits a fifth of the diameter up and left of the middle, and the colours
    // spread over 0.7 of the diameter.
    QRadialGradient sea(globe.center() - QPointF(diameter / 5.0, diameter / 5.0), diameter * 0.7);
    sea.setColorAt(0, QColor(120, 190, 240));
    sea.setColorAt(1, QColor(20, 80, 150));
    painter.setPen(QPen(QColor(200, 230, 255, 160), 1));
    painter.setBrush(sea);
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    QPainterPath outline;
    outline.addEllipse(globe);
    // The meridian ellipses and the parallels are drawn across the whole bounding square, so the
    // clip to the circle keeps them inside the globe.
    painter.setClipPath(outline);
    for (int i = 1; i < 4; ++i) {
        // For i = 1 to 3 the inset per side is 1/8, 2/8 and 3/8 of the width, giving meridians
        // 3/4, 1/2 and 1/4 as wide; the parallels sit at 1/4, 1/2 and 3/4 of the height.
        const double inset = globe.width() * i / 8.0;
        painter.drawEllipse(globe.adjusted(inset, 0, -inset, 0));
        painter.drawLine(QPointF(globe.left(), globe.top() + globe.height() * i / 4.0),
                         QPointF(globe.right(), globe.top() + globe.height() * i / 4.0));
    }

    // Without this the title would be clipped to the globe.
    painter.setClipping(false);

    QFont title = painter.font();
    // A third of the height, but at least 12 pixels (73 for a height of 220).
    title.setPixelSize(std::max(12, size.height() / 3));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(size.height() / 5, 0, size.width(), size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Orvane"));
    return banner;
}

}  // namespace orvane::atlas
