/*
 * Draws two 16 x 16 header pictures in code on transparent pixmaps, each with an antialiased black
 * pen: an outlined eye with a filled pupil, and a line that joins two filled dots.
 */
#include "atlas/qt/util/header_pictures.h"

#include <QPainter>

namespace orvane::atlas {

namespace {

QPixmap BlankPicture()
{
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

QPixmap VisibilityHeaderPicture()
{
    QPixmap picture = BlankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    // The .5 offsets put the thin outline on pixel centres; the 13 x 7 oval runs from x 1.5 to
    // 14.5.
    painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(6, 6, 4, 4));
    return picture;
}

QPixmap LineHeaderPicture()
{
    QPixmap picture = BlankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // The line runs between the two dots' centres: (1,10,5,5) is centred at (3.5,12.5) and
    // (10,1,5,5) at (12.5,3.5).
    painter.drawLine(QPointF(3.5, 12.5), QPointF(12.5, 3.5));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(1, 10, 5, 5));
    painter.drawEllipse(QRectF(10, 1, 5, 5));
    return picture;
}

}  // namespace orvane::atlas
