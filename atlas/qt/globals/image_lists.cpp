/*
 * Keeps pictures of one fixed size by index and draws the time slider's button pictures. Add
 * scales every picture to the list's size, so every stored picture has the list's size. The
 * timeline lists depend on the order pictures are added: play for normal, hot and pressed at
 * indexes 0 to 2, then pause for the same three at 3 to 5. For example, the hot pause picture is
 * index 4.
 */
#include "atlas/qt/globals/image_lists.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::atlas {
namespace {

enum class ButtonState { Normal, Hot, Pressed };

// A round button face: lighter when hot, darker and shifted when pressed.
void DrawFace(QPainter& painter, const QRectF& rect, ButtonState state)
{
    const QColor base = state == ButtonState::Pressed ? QColor(70, 110, 160)
                        : state == ButtonState::Hot   ? QColor(120, 170, 230)
                                                      : QColor(95, 140, 200);
    painter.setPen(QPen(QColor(40, 60, 90), 1));
    painter.setBrush(base);
    painter.drawEllipse(rect.adjusted(1, 1, -1, -1));
}

QPixmap PlayImage(ButtonState state, bool playing)
{
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFace(painter, QRectF(0, 0, 32, 32), state);
    // A pressed button moves its sign one pixel down and to the right, so it looks pushed in.
    const qreal shift = state == ButtonState::Pressed ? 1 : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (playing) {
        // Two bars 4 pixels wide with a 3-pixel gap run from x 11 to 22, about the middle of the
        // 32-pixel face.
        painter.drawRect(QRectF(11 + shift, 10 + shift, 4, 12));
        painter.drawRect(QRectF(18 + shift, 10 + shift, 4, 12));
    } else {
        QPainterPath triangle;
        // The triangle's tip at (23, 16) lies on the middle row between its corners at rows 9 and
        // 23.
        triangle.moveTo(12 + shift, 9 + shift);
        triangle.lineTo(23 + shift, 16 + shift);
        triangle.lineTo(12 + shift, 23 + shift);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    return image;
}

QPixmap OptionsImage(ButtonState state)
{
    QPixmap image(12, 12);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFace(painter, QRectF(0, 0, 12, 12), state);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(2.5 + i * 2.5, 5, 1.8, 1.8));
    return image;
}

}  // namespace

int TImageList::Add(const QPixmap& image)
{
    // A picture of the right size is kept as it is. Any other is stretched without keeping its
    // aspect, for example a 16 x 16 picture into a 24 x 24 list. The index returned is the new
    // last position.
    images_.push_back(image.size() == size_ ? image : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap TImageList::Image(int index) const
{
    // An index out of range, including a negative one, gives a transparent picture, so the caller
    // draws nothing instead of reading outside the vector.
    if (index < 0 || index >= Count()) {
        QPixmap empty(size_);
        empty.fill(Qt::transparent);
        return empty;
    }
    return images_[static_cast<std::size_t>(index)];
}

TImageList MakeTimelineImages()
{
    TImageList list(QSize(32, 32));
    for (bool playing : {false, true})
        for (ButtonState state : {ButtonState::Normal, ButtonState::Hot, ButtonState::Pressed})
            list.Add(PlayImage(state, playing));
    return list;
}

TImageList MakeTimelineOptionsImages()
{
    TImageList list(QSize(12, 12));
    for (ButtonState state : {ButtonState::Normal, ButtonState::Hot, ButtonState::Pressed})
        list.Add(OptionsImage(state));
    return list;
}

}  // namespace orvane::atlas
