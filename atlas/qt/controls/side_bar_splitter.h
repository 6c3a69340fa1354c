#pragma once

// The side-bar splitter: a splitter whose handle carries a tab (the hot zone) near its start
// that folds the side bar away and brings it back when clicked. The handle draws the tab as a
// small raised box with an arrow pointing the way the side bar goes.
//
// TSideBarSplitter is the QSplitter; its handles are TSideBarSplitterStyle. The side bar is the
// splitter's first widget.

#include <QPolygon>
#include <QRect>
#include <QSplitter>
#include <QSplitterHandle>

namespace orvane::atlas {

// The hot zone in the handle's coordinates: (0, 10)-(20, 85) across a vertical handle (the
// splitter moves left and right), (10, 0)-(85, 20) along a horizontal one.
QRect SideBarHotZone(Qt::Orientation orientation);

// The arrow inside `zone`: 18 pixels long across the middle, 5 pixels inside the zone's ends,
// pointing right (down for a vertical splitter) when `forward`, else left (up).
QPolygon SideBarArrow(const QRect& zone, Qt::Orientation orientation, bool forward);

class TSideBarSplitterStyle : public QSplitterHandle {
    Q_OBJECT

public:
    TSideBarSplitterStyle(Qt::Orientation orientation, QSplitter* parent);

    QRect HotZone() const { return SideBarHotZone(orientation()); }
    // Whether the side bar is folded away (then the arrow points to where it comes back).
    bool Collapsed() const;
    // Folds the side bar away, or brings it back at its last width.
    void Toggle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hot_ = false;
    bool clicked_ = false;
    int restoreSize_ = 0;
};

class TSideBarSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit TSideBarSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

}  // namespace orvane::atlas
