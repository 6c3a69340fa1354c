#pragma once

// TGGlobeWidget: the window of a globe. It forwards resizes, mouse presses and scroll-bar moves
// to the window-free TGGlobe, owns the scroll bars the globe computes and draws a zoom box in
// progress over the image. The map is rendered off the paint event, a short piece at a time from
// the event loop, so that the window answers its user during a long render; the window shows the
// last finished picture meanwhile, and with the globe's PeriodicUpdateTime above 0 the partial
// picture every that many milliseconds. A render runs to its end (see TGGlobe::RenderSlice): a new
// view or size while it is under way is drawn by the render that follows, so that a drag, a run
// of wheel steps or a resize over a heavy map shows a picture every frame time. Changes of what
// the map shows that leave the view alone go through ChangeContent, which keeps them out of the
// render under way. The window draws nothing more once the program begins to quit. On
// high-density screens the globe renders at device pixels and mouse positions are scaled to
// match. With a transparent background the globe is drawn over what its parent window shows
// behind it.

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/globe/globe.h"

namespace orvane::engine {

class TGGlobeWidget : public QAbstractScrollArea {
public:
    explicit TGGlobeWidget(QWidget* parent = nullptr);
    ~TGGlobeWidget() override;

    // How long one piece of a render runs before the window handles its events again.
    static constexpr std::chrono::milliseconds kRenderPieceTime{8};

    TGGlobe& Globe() { return *globe_; }
    // Device pixels per logical pixel of the viewport.
    double PixelRatio() const;
    // Renders the rest of the picture now, when one is due, and shows it: for a grab of the
    // window that must show the current view.
    void FinishRender();
    // The picture the window shows (device pixels): the last finished one, or the partial one of
    // a periodic update; null before the first.
    QImage ShownImage() const;

    // A change of what the map shows that leaves its view alone, made by `change` (a filter that
    // moves on while an animation plays). It is never made in the middle of a render, which would
    // show both states in one picture: it waits until the render under way is finished and
    // shown, and is made before the next one begins. A change that waits is replaced by a newer
    // one, so a burst of them costs one render. Renders for such changes alone keep to the
    // screen's pace, and to half a core: one begins no sooner than the process has been busy for
    // at most half the time since the last one began, so that changes faster than the map can
    // draw bring a new picture as often as the machine can spare; a render that begins anyway
    // (for a new view) takes the change waiting at once. A hidden window makes it at once.
    void ChangeContent(std::function<void()> change);
    bool ContentChangeWaiting() const { return static_cast<bool>(contentChange_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int, int) override {}
    void showEvent(QShowEvent* event) override;

private:
    // Asks for the next piece of the render from the event loop.
    void ScheduleRender();
    void RenderPiece();
    // Makes the change waiting, when it may be made now (see ChangeContent); else makes sure it is
    // looked at again when it may.
    void MakeContentChange();
    // Makes the change waiting now and asks for the render that shows it.
    void ApplyContentChange();
    // How long a render for a change of content must wait yet (none when zero or less).
    std::chrono::steady_clock::duration ContentRenderWait() const;
    // Copies the globe's last finished picture when it is newer than the one shown; true when it
    // copied one. TakeFinishedPicture also asks for a paint.
    bool CopyFinishedPicture();
    void TakeFinishedPicture();
    void SyncSize();
    void ShowScrollBars(const TGScrollBarState& horizontal, const TGScrollBarState& vertical);
    void ScrollBarAction(TGScrollAxis axis, int action);
    TPoint DevicePoint(const QPointF& logical) const;
    // Fills the bitmap (sized in device pixels) with the parent's own drawing behind the
    // viewport; false without a parent.
    bool CaptureParentBackground(TGBitmap& background);
    // Lets the parent show through the viewport while the globe's background is transparent, and
    // shows the scroll bars the globe's ScrollBars setting names.
    void ApplyWindowStyle();

    std::unique_ptr<TGGlobe> globe_;
    bool updatingBars_ = false;
    QTimer pieceTimer_;
    // The last finished picture, a copy: the renderer draws the next one meanwhile.
    QImage finished_;
    // The globe's count of finished pictures when finished_ was copied.
    std::uint64_t finishedPictures_ = 0;
    // A periodic update is shown: the renderer's image as it stands.
    bool showingPartial_ = false;
    // The change of content waiting for the render under way, or for its turn.
    std::function<void()> contentChange_;
    QTimer contentTimer_;
    // When the last render drawn in pieces began, and the process's processor time then.
    std::chrono::steady_clock::time_point renderBegan_{};
    std::clock_t cpuAtRenderBegan_ = 0;
};

// Reads a picture file into a bitmap; files that are not regular files, cannot be read or would
// decode to more than TGGlobe::kMaxImagePixels pixels are refused.
bool DecodeImageFile(TGBitmap& bitmap, const std::filesystem::path& file);
// The same for a picture held in memory (an image stored in a spatial database).
bool DecodeImageBytes(std::span<const std::byte> bytes, TGBitmap& bitmap);

}  // namespace orvane::engine
