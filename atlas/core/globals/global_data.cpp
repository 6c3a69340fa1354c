/*
 * Builds the process-wide objects in a fixed order and announces each step through onStep.
 * Failures in the first three steps go to onError and leave that object in place. Any failure with
 * the gazetteer throws EProgramStop. The destructor closes the base map and frees the owned
 * objects.
 */
#include "atlas/core/globals/global_data.h"

#include <system_error>

#include "atlas/core/util/user_folders.h"
#include "engine/core/sdb/spatial_database.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/place_db_format.h"
#include "places/place_db_location.h"

namespace orvane::atlas {

TGlobalDataFolders DefaultGlobalDataFolders()
{
    TGlobalDataFolders folders;
    folders.ProgramFolder = GetProgramFolder();
    folders.PersonalPlacesFolder = places::GetPersonalPlacesFolder();
    folders.UserSettingsFolder = GetUserSettingsFolder();
    return folders;
}

TGlobalData::TGlobalData(const TGlobalDataFolders& folders, const std::function<void(TGlobalDataStep)>& onStep,
                         const std::function<void(const std::string&)>& onError)
{
    // These wrappers let the callbacks be empty, so an unset std::function is never called.
    auto step = [&onStep](TGlobalDataStep which) {
        if (onStep)
            onStep(which);
    };
    auto report = [&onError](const std::string& text) {
        if (onError)
            onError(text);
    };

    step(TGlobalDataStep::PersonalPlaces);
    // The list is created before loading, so it exists even when loading fails.
    personalPlaces_ = std::make_unique<places::TPersonalPlaceList>();
    try {
        personalPlaces_->LoadFromFile(folders.PersonalPlacesFolder / "PersonalPlaces.xml");
        if (!personalPlaces_->LoadWarning().empty())
            report(personalPlaces_->LoadWarning());
    } catch (const std::exception& error) {
        report(error.what());
    }

    step(TGlobalDataStep::SpatialDatabase);
    spatialDB_ = std::make_unique<engine::TGSpatialDatabase>();
    spatialDB_->SetBlobCacheSize(kSpatialBlobCacheSize);
    spatialDB_->SetPageCacheSize(kSpatialPageCacheSize);
    // The program never writes into its own folder: the base map is only read, and a missing
    // one leaves the map without it.
    spatialDB_->SetReadOnly(true);
    const std::filesystem::path mapData = folders.ProgramFolder / kMapDataFileName;
    // The source name is set even when the file is missing, and the database then stays closed.
    spatialDB_->SetDataSourceName(mapData.string());
    std::error_code missing;
    // A failing check is treated as a missing file rather than throwing.
    if (std::filesystem::is_regular_file(mapData, missing)) {
        try {
            spatialDB_->SetActive(true);
        } catch (const std::exception& error) {
            report(error.what());
        }
    }

    step(TGlobalDataStep::DefaultAtlasOptions);
    defaultAtlasOptionsFileName_ = folders.UserSettingsFolder / kDefaultAtlasOptionsFileName;
    // A failed load reports its Error; a successful load may still carry a Warning.
    if (const TFileResult options = defaultAtlasOptions_.LoadFromFile(defaultAtlasOptionsFileName_); !options)
        report(options.Error);
    else if (!options.Warning.empty())
        report(options.Warning);

    step(TGlobalDataStep::PlaceDatabase);
    const std::optional<std::filesystem::path> found = places::FindPlaceDBFile(folders.ProgramFolder);
    if (!found)
        throw EProgramStop(std::string(kMissingPlaceDBMessage));
    placeDBFileName_ = *found;
    try {
        placeDB_ = std::make_unique<places::TPlaceDB>(placeDBFileName_);
    } catch (const std::exception& error) {
        // The text of the constructor's failure becomes the stop message.
        throw EProgramStop(error.what());
    }
    // A version above the newest known format also stops the program.
    if (placeDB_->Version() > places::placedb::kNewestVersion)
        throw EProgramStop(std::string(kNewerPlaceDBMessage));
}

TGlobalData::~TGlobalData()
{
    // Errors while closing are swallowed because a destructor must not throw.
    try {
        if (spatialDB_)
            spatialDB_->SetActive(false);
    } catch (...) {
        // Closing a database that is only read has nothing to lose.
    }
    // These resets free the spatial database, the personal places and the gazetteer in this order.
    // The options are destroyed afterwards with the other members.
    spatialDB_.reset();
    personalPlaces_.reset();
    placeDB_.reset();
}

// Writes to the path fixed in the constructor, even when loading from that path failed.
TFileResult TGlobalData::SaveDefaultAtlasOptions() const { return defaultAtlasOptions_.SaveToFile(defaultAtlasOptionsFileName_); }

}  // namespace orvane::atlas
