#pragma once

// The atlas document the main window holds while the program has no document that reads and
// writes atlas files: it stays empty, and opening or saving a file reports that it cannot.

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
    genealogy::TGenDatabase* Database() override { return database_.get(); }

private:
    std::unique_ptr<genealogy::TGenDatabase> database_;
    std::unique_ptr<TOVMapItemList> mapItems_;
};

}  // namespace orvane::atlas
