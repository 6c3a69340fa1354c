#pragma once

// TImageList: pictures of one size kept by index, as toolbars, menus and the time slider use them.
// The time slider's lists are drawn here: the play button (normal, hot, pressed, then the same
// three while playing, which show the pause sign) and the options button (normal, hot, pressed).

#include <QPixmap>
#include <QSize>
#include <vector>

namespace orvane::atlas {

class TImageList {
public:
    explicit TImageList(QSize size) : size_(size) {}

    QSize Size() const { return size_; }
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    int Count() const { return static_cast<int>(images_.size()); }
    // Appends a picture, scaled to the list's size; gives its index.
    int Add(const QPixmap& image);
    // The picture at the index; an empty picture of the list's size outside the list.
    QPixmap Image(int index) const;

private:
    QSize size_;
    std::vector<QPixmap> images_;
};

// The six 32 x 32 pictures of the play button.
TImageList MakeTimelineImages();
// The three 12 x 12 pictures of the options button.
TImageList MakeTimelineOptionsImages();

}  // namespace orvane::atlas
