#pragma once

// The atlas document on screen: the main window's map frame as the document's view, and saving
// and opening with the hourglass, the progress window and error boxes.
//
// Typical use by the main window:
//   TMapFrameAtlasView view(*frmMap);          // lives as long as the document
//   TData data(view);                          // the one document
//   TDataSources sources(data);                // the four lists' models
//   OpenAtlasFile(data, path, this);           // File > Open
//   SaveAtlasFile(data, data.FileName, this);  // File > Save (an empty FileName needs Save As)

#include <filesystem>
#include <string>
#include <string_view>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"

class QWidget;

namespace orvane::atlas {

class TfrmMap;

class TMapFrameAtlasView final : public TAtlasView {
public:
    // The frame is not owned and must outlive the view.
    explicit TMapFrameAtlasView(TfrmMap& frame) : frame_(frame) {}

    engine::TGGlobe* Globe() override;
    std::string SaveGlobeSettings() override;
    std::vector<std::string> LoadGlobeSettings(std::string_view bytes) override;
    void ResetView() override;

private:
    TfrmMap& frame_;
};

// Shows each error of the result in an error box, in order, then its warnings in one warning box.
void ShowDataErrors(const TDataResult& result);

// Saves under `fileName` (empty: under the document's FileName) with a progress window over
// `parent` and the hourglass; errors are shown. True when the atlas was saved.
bool SaveAtlasFile(TData& data, const std::filesystem::path& fileName, QWidget* parent);
// Opens the atlas file the same way. True when the document holds the atlas (perhaps without a
// member that could not be read; it then has no name).
bool OpenAtlasFile(TData& data, const std::filesystem::path& fileName, QWidget* parent);

}  // namespace orvane::atlas
