/*
 * TvkCustomButton tracks hover, left-button press and focus itself, repainting on each change, and
 * paints in a fixed order: the background (palette colour or the parent's drawing), the PaintImage
 * hook, the caption, then a focus frame. A click is a left release inside the button after a press
 * on it, or Return, Enter or Space. TvkImageListButton fills the hook: PlanImageListButton turns
 * the index set and the current state into one plan, and the button draws that plan's pictures
 * from a list it does not own.
 */
#include "atlas/qt/controls/image_buttons.h"

#include "atlas/qt/util/parent_background.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace orvane::atlas {

TvkCustomButton::TvkCustomButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Both state colours start as the normal text colour, so the caption changes colour only once
    // one of them is set.
    colorOver_ = palette().color(QPalette::WindowText);
    colorDown_ = colorOver_;
}

namespace {

// Assigns and repaints only when the value differs, so setting the same value again costs no
// repaint.
template <typename T>
void Store(QWidget& widget, T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    widget.update();
}

}  // namespace

void TvkCustomButton::SetCaption(const QString& caption) { Store(*this, caption_, caption); }
void TvkCustomButton::SetDown(bool down) { Store(*this, down_, down); }
void TvkCustomButton::SetTransparent(bool transparent) { Store(*this, transparent_, transparent); }
void TvkCustomButton::SetColorOver(const QColor& color) { Store(*this, colorOver_, color); }
void TvkCustomButton::SetColorDown(const QColor& color) { Store(*this, colorDown_, color); }
void TvkCustomButton::SetDownOffset(int offset) { Store(*this, downOffset_, offset); }
void TvkCustomButton::SetTextMargin(int margin) { Store(*this, textMargin_, margin); }
void TvkCustomButton::SetAlignment(Qt::Alignment alignment) { Store(*this, alignment_, alignment); }

void TvkCustomButton::PaintImage(QPainter&) {}

void TvkCustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (transparent_)
        DrawParentBackground(*this, painter);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    PaintImage(painter);
    if (!caption_.isEmpty()) {
        // Down keeps the pressed look without the mouse, so a button can stay lowered.
        const bool lowered = pressed_ || down_;
        painter.setPen(lowered ? colorDown_ : mouseOver_ ? colorOver_ : palette().color(QPalette::WindowText));
        QRect text = rect().adjusted(textMargin_, textMargin_, -textMargin_, -textMargin_);
        if (lowered)
            text.translate(downOffset_, downOffset_);
        // Only the horizontal part of the alignment is used; the caption is always centred
        // vertically on one line.
        painter.drawText(text, static_cast<int>((alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine),
                         caption_);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TvkCustomButton::enterEvent(QEnterEvent* event)
{
    mouseOver_ = true;
    update();
    QWidget::enterEvent(event);
}

void TvkCustomButton::leaveEvent(QEvent* event)
{
    mouseOver_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TvkCustomButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TvkCustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    // pressed_ ignores a release whose press did not start on this button.
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        update();
        // Releasing outside the button gives no click, but the pressed look is still cleared.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void TvkCustomButton::keyPressEvent(QKeyEvent* event)
{
    // Keys click at once, with no pressed look.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TvkCustomButton::changeEvent(QEvent* event)
{
    // Repaint so a subclass's picture can follow the enabled state.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TvkCustomButton::focusInEvent(QFocusEvent* event)
{
    // Repaint to draw or erase the focus frame.
    update();
    QWidget::focusInEvent(event);
}

void TvkCustomButton::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

ImageListButtonPlan PlanImageListButton(const ImageListButtonIndexes& indexes, bool enabled, bool pressedOrDown,
                                        bool mouseOver, int downOffset)
{
    // A disabled button ignores hover and press: normal background and picture offset 0.
    if (!enabled) {
        if (indexes.PicDisabled >= 0)
            return {indexes.BackgroundNormal, indexes.PicDisabled, 0, true};
        return {indexes.BackgroundNormal, indexes.PicNormal, 0, false};
    }
    const ImageListButtonPlan normal{indexes.BackgroundNormal, indexes.PicNormal, 0, true};
    const ImageListButtonPlan over{indexes.BackgroundOver >= 0 ? indexes.BackgroundOver : indexes.BackgroundNormal,
                                   indexes.PicOver >= 0 ? indexes.PicOver : indexes.PicNormal, 0, true};
    const ImageListButtonPlan& unpressed = mouseOver ? over : normal;
    // Example: BackgroundNormal 0, PicNormal 1, PicDown 2, the rest -1, pressed under the mouse
    // with offset 2: over falls back to {0, 1}, the down background falls back to 0, so the plan
    // is {0, 2, 2, true}.
    if (pressedOrDown) {
        // Down images that are not given are those of the state without the press.
        return {indexes.BackgroundDown >= 0 ? indexes.BackgroundDown : unpressed.Background,
                indexes.PicDown >= 0 ? indexes.PicDown : unpressed.Picture, downOffset, true};
    }
    return unpressed;
}

TvkImageListButton::TvkImageListButton(QWidget* parent) : TvkCustomButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TvkImageListButton::SetImageList(const QList<QPixmap>* images)
{
    images_ = images;
    update();
}

void TvkImageListButton::SetIndexes(const ImageListButtonIndexes& indexes)
{
    indexes_ = indexes;
    update();
}

void TvkImageListButton::PaintImage(QPainter& painter)
{
    // Without a list only the background colour and the caption show.
    if (images_ == nullptr)
        return;
    const ImageListButtonPlan plan =
        PlanImageListButton(indexes_, isEnabled(), Pressed() || Down(), MouseOver(), DownOffset());
    const auto image = [this](int index) -> const QPixmap* {
        // Indexes outside the list, -1 included, draw nothing.
        return index >= 0 && index < images_->size() ? &(*images_)[index] : nullptr;
    };
    if (const QPixmap* background = image(plan.Background))
        painter.drawPixmap(0, 0, *background);
    if (const QPixmap* picture = image(plan.Picture)) {
        const QPoint at(plan.PictureOffset, plan.PictureOffset);
        if (plan.PictureEnabled)
            painter.drawPixmap(at, *picture);
        else
            painter.drawPixmap(at, QIcon(*picture).pixmap(picture->size(), QIcon::Disabled));
    }
}

}  // namespace orvane::atlas
