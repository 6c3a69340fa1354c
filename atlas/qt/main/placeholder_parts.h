#pragma once

// What the main window shows where a part it hosts is not in this build: an atlas document that
// stays empty (atlas files cannot be read or written without the document) and a side-bar panel
// in place of the Family Explorer.

#include <QLabel>

#include <memory>

#include "atlas/qt/main/main_window_ports.h"

namespace orvane::genealogy {
class TGenDatabase;
}

namespace orvane::atlas {

class TfrmMap;

class TEmptyAtlasDocument : public IAtlasDocument {
public:
    explicit TEmptyAtlasDocument(TfrmMap& map);
    ~TEmptyAtlasDocument() override;

    std::string FileName() const override { return {}; }
    bool Modified() const override { return false; }
    bool HasImportedGenealogy() const override { return false; }
    void Clear() override;
    // Both report "Unable to open " and the name, and give false.
    bool LoadFromFile(const std::filesystem::path& fileName) override;
    bool SaveToFile(const std::filesystem::path& fileName) override;
    TOVMapItemList& MapItems() override { return *mapItems_; }

private:
    std::unique_ptr<genealogy::TGenDatabase> database_;
    std::unique_ptr<TOVMapItemList> mapItems_;
};

class TExplorerPlaceholder : public IExplorerView {
public:
    explicit TExplorerPlaceholder(QWidget& parent);

    QWidget* Widget() override { return label_; }
    void Reset() override {}
    void GoHome() override {}
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    void ShowPlace(const TMarkerPlace&) override {}
    void SetHistoryChanged(std::function<void()>) override {}

private:
    QLabel* label_;
};

}  // namespace orvane::atlas
