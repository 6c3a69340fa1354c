#pragma once

// TvkHeaderPanel: a panel with its caption in a drawn header band (the main window's side-bar
// panels). Its controls lie below the header: the contents rectangle starts 30 pixels below the
// panel's top and 4 pixels inside its other edges, so a layout set on the panel places them
// there.

#include <QWidget>

namespace orvane::atlas {

enum class TvkHeaderPanelStyle : unsigned char {
    psNormal,       // the button-face colours of the desktop
    psColorScheme,  // the blue colour scheme
};

class TvkHeaderPanel : public QWidget {
    Q_OBJECT

public:
    explicit TvkHeaderPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TvkHeaderPanelStyle Style() const { return style_; }
    void SetStyle(TvkHeaderPanelStyle style);

    // The header band: the first 30 pixels of the panel, 4 pixels inside its edges.
    QRect HeaderRect() const;

    QSize sizeHint() const override { return {185, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    TvkHeaderPanelStyle style_ = TvkHeaderPanelStyle::psNormal;
};

}  // namespace orvane::atlas
