#pragma once

// Owner-drawn buttons of the side bar.
//
// TvkCustomButton: a caption drawn in a colour that follows the state (ColorOver under the
// mouse, ColorDown while pressed or Down), moved by DownOffset while pressed or Down, over the
// control's colour or, when Transparent, the parent's drawing. Enter and blank click it.
// TvkImageListButton adds pictures from an image list (PlanImageListButton says which), and
// TvkPngImageButton is the same button for lists of PNG pictures.

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace orvane::atlas {

class TvkCustomButton : public QWidget {
    Q_OBJECT

public:
    explicit TvkCustomButton(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    QColor ColorOver() const { return colorOver_; }
    void SetColorOver(const QColor& color);
    QColor ColorDown() const { return colorDown_; }
    void SetColorDown(const QColor& color);
    int DownOffset() const { return downOffset_; }
    void SetDownOffset(int offset);
    int TextMargin() const { return textMargin_; }
    void SetTextMargin(int margin);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

    bool MouseOver() const { return mouseOver_; }
    bool Pressed() const { return pressed_; }

signals:
    void clicked();

protected:
    // Draws the button's picture; nothing here.
    virtual void PaintImage(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString caption_;
    bool down_ = false;
    bool transparent_ = false;
    QColor colorOver_;
    QColor colorDown_;
    int downOffset_ = 2;
    int textMargin_ = 2;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool mouseOver_ = false;
    bool pressed_ = false;
};

// The image-list indexes of a button; -1 is none.
struct ImageListButtonIndexes {
    int BackgroundNormal = -1;
    int BackgroundOver = -1;
    int BackgroundDown = -1;
    int PicNormal = -1;
    int PicOver = -1;
    int PicDown = -1;
    int PicDisabled = -1;
};

// What a button draws in a state: the background and picture indexes (-1 draws none), how far
// the picture moves right and down, and whether it is drawn in its enabled look.
struct ImageListButtonPlan {
    int Background = -1;
    int Picture = -1;
    int PictureOffset = 0;
    bool PictureEnabled = true;

    friend bool operator==(const ImageListButtonPlan&, const ImageListButtonPlan&) = default;
};

// The picture table of the buttons:
//   enabled, pressed or Down: the down images where given (else those of the rows below), moved
//     by downOffset;
//   enabled, under the mouse: the over images, or the normal ones where over is -1;
//   enabled: the normal images;
//   disabled: the normal background and the disabled picture, or the normal picture in its
//     disabled look where disabled is -1.
ImageListButtonPlan PlanImageListButton(const ImageListButtonIndexes& indexes, bool enabled, bool pressedOrDown,
                                        bool mouseOver, int downOffset);

class TvkImageListButton : public TvkCustomButton {
    Q_OBJECT

public:
    explicit TvkImageListButton(QWidget* parent = nullptr);

    // The pictures; not owned, and must outlive the button (or be cleared first). Null is none.
    void SetImageList(const QList<QPixmap>* images);
    const QList<QPixmap>* ImageList() const { return images_; }
    const ImageListButtonIndexes& Indexes() const { return indexes_; }
    void SetIndexes(const ImageListButtonIndexes& indexes);

protected:
    void PaintImage(QPainter& painter) override;

private:
    const QList<QPixmap>* images_ = nullptr;
    ImageListButtonIndexes indexes_;
};

// The button the main window's side bar uses, with lists of PNG pictures.
class TvkPngImageButton : public TvkImageListButton {
    Q_OBJECT

public:
    using TvkImageListButton::TvkImageListButton;
};

}  // namespace orvane::atlas
