#pragma once

// The Family Explorer frame as the main window hosts it: the frame reads the open atlas's
// genealogy at every page, and tells the window when its history changes.

#include "atlas/qt/main/main_window_ports.h"

namespace orvane::atlas {

class TfrmExplorer;

class TExplorerView : public IExplorerView {
public:
    // The frame is made as a child of `parent` and reads `document`'s genealogy.
    TExplorerView(QWidget& parent, IAtlasDocument& document);

    TfrmExplorer& Frame() { return *frame_; }
    QWidget* Widget() override;
    void Reset() override;
    void GoHome() override;
    void GoBack() override;
    void GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void ShowPlace(const TMarkerPlace& place) override;
    void SetHistoryChanged(std::function<void()> changed) override;

private:
    TfrmExplorer* frame_;
};

}  // namespace orvane::atlas
