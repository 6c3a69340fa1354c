/*
 * Provides an atlas document that owns an empty genealogy database and a marker-set list tied to
 * it and to the map's globe. Loading and saving always fail with an error message.
 */
#include "atlas/qt/main/placeholder_parts.h"

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/map/map_frame.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

TEmptyAtlasDocument::TEmptyAtlasDocument(TfrmMap& map)
    : database_(std::make_unique<genealogy::TGenDatabase>()),
      mapItems_(std::make_unique<TOVMapItemList>(database_.get(), &map.Globe()))
{
}

TEmptyAtlasDocument::~TEmptyAtlasDocument() = default;

void TEmptyAtlasDocument::Clear()
{
    // Clear only empties the marker sets; the database object stays as it is.
    mapItems_->Clear();
}

bool TEmptyAtlasDocument::LoadFromFile(const std::filesystem::path& fileName)
{
    ShowErrorMessage("Unable to open " + fileName.string());
    return false;
}

bool TEmptyAtlasDocument::SaveToFile(const std::filesystem::path& fileName)
{
    ShowErrorMessage("Unable to open " + fileName.string());
    return false;
}

}  // namespace orvane::atlas
