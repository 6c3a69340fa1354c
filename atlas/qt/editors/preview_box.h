#pragma once

// A sunken box whose picture a marker dialog paints through the program's renderer: the symbol
// and label previews of the marker editors.

#include <QFrame>

#include <functional>

namespace orvane::engine {
class TGRenderer;
struct TRect;
}  // namespace orvane::engine

namespace orvane::atlas {

class TPreviewBox : public QFrame {
    Q_OBJECT

public:
    using Painter = std::function<void(engine::TGRenderer& renderer, const engine::TRect& rect)>;

    TPreviewBox(Painter painter, QWidget* parent = nullptr);
    // Space left free on every side of the painted rectangle.
    void SetMargin(int margin) { margin_ = margin; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
    int margin_ = 0;
};

}  // namespace orvane::atlas
