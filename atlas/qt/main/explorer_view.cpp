/*
 * Adapts the Family Explorer frame to the main window's explorer port. Each method passes straight
 * through to the frame, which this object creates but does not delete.
 */
#include "atlas/qt/main/explorer_view.h"

#include "atlas/qt/explorer/explorer_frame.h"

namespace orvane::atlas {

// The frame is created as a Qt child of `parent`. The lambda holds `document` by reference, so the
// document must outlive the frame.
TExplorerView::TExplorerView(QWidget& parent, IAtlasDocument& document) : frame_(new TfrmExplorer(&parent))
{
    frame_->setObjectName(QStringLiteral("Explorer"));
    frame_->SetDatabaseSource([&document] { return document.Database(); });
}

QWidget* TExplorerView::Widget()
{
    return frame_;
}

void TExplorerView::Reset()
{
    frame_->Reset();
}

void TExplorerView::GoHome()
{
    frame_->GoHome();
}

void TExplorerView::GoBack()
{
    frame_->GoBack();
}

void TExplorerView::GoForward()
{
    frame_->GoForward();
}

bool TExplorerView::CanGoBack() const
{
    return frame_->CanGoBack();
}

bool TExplorerView::CanGoForward() const
{
    return frame_->CanGoForward();
}

void TExplorerView::ShowPlace(const TMarkerPlace& place)
{
    frame_->ShowMarkerPlace(place);
}

void TExplorerView::SetHistoryChanged(std::function<void()> changed)
{
    // Every earlier connection to HistoryChanged is removed first, so a second call replaces the
    // callback instead of adding to it. An empty function is connected but never called.
    QObject::disconnect(frame_, &TfrmExplorer::HistoryChanged, nullptr, nullptr);
    QObject::connect(frame_, &TfrmExplorer::HistoryChanged, frame_, [changed = std::move(changed)] {
        if (changed)
            changed();
    });
}

}  // namespace orvane::atlas
