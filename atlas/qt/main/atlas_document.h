#pragma once

// The atlas document the main window holds: the atlas file's document (TData) shown on the
// window's map frame, with the grid sources of its lists. Opening and saving go through the
// progress window and show their errors in error boxes.

#include <memory>

#include "atlas/core/document/data_file.h"
#include "atlas/qt/document/atlas_file_commands.h"
#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/main/main_window_ports.h"

namespace orvane::atlas {

class TfrmMap;

class TAtlasDocument final : public IAtlasDocument {
public:
    // The document's marker sets draw on the map frame's globe; the frame must outlive it.
    explicit TAtlasDocument(TfrmMap& map);
    ~TAtlasDocument() override;

    TData& Data() { return data_; }
    TDataSources& Sources() { return *sources_; }

    std::string FileName() const override { return data_.FileName.string(); }
    bool Modified() const override { return data_.Modified; }
    bool HasImportedGenealogy() const override;
    void Clear() override { data_.Clear(); }
    bool LoadFromFile(const std::filesystem::path& fileName) override;
    bool SaveToFile(const std::filesystem::path& fileName) override;
    TOVMapItemList& MapItems() override { return data_.MapItems(); }
    genealogy::TGenDatabase* Database() override { return &data_.Database(); }
    void RefreshDataSources() override { data_.RefreshDataSources(); }
    void RecordImport(const TGenealogyImportRecord& record) override;
    void MarkModified() override { data_.Modified = true; }

private:
    TfrmMap& map_;
    TMapFrameAtlasView view_;
    TData data_;
    std::unique_ptr<TDataSources> sources_;
};

}  // namespace orvane::atlas
