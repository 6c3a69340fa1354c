#pragma once

// TmodGlobals: the program's global data module, created by the main block after the
// preferences and before the main window, and destroyed after the main window. It owns the
// process-wide objects (TGlobalData: personal places, the base map, the default atlas options,
// the gazetteer), the shared cell editors, the image lists and the error hook's settings. There
// is one for the process: modGlobals().
//
// Creation may stop the program: the constructor throws EProgramStop with the message to show
// (see global_data.h); the main block shows it in an error box and ends without a window.

#include <QObject>
#include <memory>

#include "atlas/core/globals/global_data.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/globals/image_lists.h"

namespace orvane::atlas {

class TmodGlobals : public QObject {
    Q_OBJECT

public:
    explicit TmodGlobals(const TGlobalDataFolders& folders = DefaultGlobalDataFolders(), QObject* parent = nullptr);
    ~TmodGlobals() override;

    TGlobalData& Data() { return *data_; }
    engine::TGSpatialDatabase& SpatialDB() { return data_->SpatialDB(); }
    places::TPersonalPlaceList& PersonalPlaceList() { return data_->PersonalPlaceList(); }
    const places::TPlaceDB& PlaceDB() const { return data_->PlaceDB(); }
    TAtlasOptions& DefaultAtlasOptions() { return data_->DefaultAtlasOptions(); }
    // Writes the default options; false after an error box when it cannot.
    bool SaveDefaultAtlasOptions() const;

    // The shared cell editors of the grids (owned by the module).
    TCellEditorDelegate* EditRepositoryColorComboBox() const { return color_; }
    TCellEditorDelegate* EditRepositoryLineThickness() const { return lineThickness_; }
    TCellEditorDelegate* EditRepositoryDateEdit() const { return date_; }
    TCellEditorDelegate* EditRepositoryLatitude() const { return latitude_; }
    TCellEditorDelegate* EditRepositoryLongitude() const { return longitude_; }
    TCellEditorDelegate* EditRepositoryMapVisibility() const { return mapVisibility_; }

    // Menu and toolbar pictures (24 x 24, filled by the main window), and the time slider's.
    TImageList& MenuImages() { return menuImages_; }
    TImageList& ToolbarImages() { return toolbarImages_; }
    const TImageList& TimelineImages() const { return timelineImages_; }
    const TImageList& TimelineOptionsImages() const { return timelineOptionsImages_; }

private:
    std::unique_ptr<TGlobalData> data_;
    TCellEditorDelegate* color_;
    TCellEditorDelegate* lineThickness_;
    TCellEditorDelegate* date_;
    TCellEditorDelegate* latitude_;
    TCellEditorDelegate* longitude_;
    TCellEditorDelegate* mapVisibility_;
    TImageList menuImages_{QSize(24, 24)};
    TImageList toolbarImages_{QSize(24, 24)};
    TImageList timelineImages_;
    TImageList timelineOptionsImages_;
};

// The process's module. Throws std::logic_error when none exists.
TmodGlobals& modGlobals();
bool HasGlobals();

}  // namespace orvane::atlas
