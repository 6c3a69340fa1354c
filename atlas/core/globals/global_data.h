#pragma once

// TGlobalData: the process-wide objects of the program, without any window. They are created in
// this order, each step able to stop the program:
//   1. PersonalPlaceList, loaded from "PersonalPlaces.xml" in the personal places folder;
//   2. SpatialDB, the base map "MapData.sdb" in the program folder (blob cache 128, page cache
//      1024), opened for reading;
//   3. DefaultAtlasOptions, from "DefaultAtlasOptions.xml" in the user settings folder when it
//      exists;
//   4. PlaceDB, the gazetteer "PlaceDB.dat" (the shared folders first, then the program folder).
// A missing gazetteer, one that cannot be read and one of a newer version stop the program: the
// constructor throws EProgramStop with the text to show, and the program's main block shows it
// and ends (nothing of the user's work exists yet).
//
// Destruction closes the spatial database, then frees the options, the personal places (which
// save themselves first when changed) and the gazetteer, in that order.
//
// The Qt data module (TmodGlobals) owns one of these beside the shared editors and images.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "atlas/core/options/atlas_options.h"
#include "atlas/core/util/file_result.h"

namespace orvane::engine {
class TGSpatialDatabase;
}
namespace orvane::places {
class TPersonalPlaceList;
class TPlaceDB;
}  // namespace orvane::places

namespace orvane::atlas {

// Stops the program with a message for the user.
class EProgramStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kMissingPlaceDBMessage = "Cannot find PlaceDB.dat.  Please try reinstalling Orvane.";
inline constexpr std::string_view kNewerPlaceDBMessage =
    "The Place Database is newer than this version of Orvane can support.  Orvane will now close.";
inline constexpr std::string_view kMapDataFileName = "MapData.sdb";
inline constexpr std::size_t kSpatialBlobCacheSize = 128;
inline constexpr std::size_t kSpatialPageCacheSize = 1024;

// Where the objects come from; DefaultGlobalDataFolders() gives the program's own.
struct TGlobalDataFolders {
    std::filesystem::path ProgramFolder;
    std::filesystem::path PersonalPlacesFolder;
    std::filesystem::path UserSettingsFolder;
};
TGlobalDataFolders DefaultGlobalDataFolders();

enum class TGlobalDataStep { PersonalPlaces, SpatialDatabase, DefaultAtlasOptions, PlaceDatabase };

class TGlobalData {
public:
    // Creates everything in order; `onStep` (may be empty) is told as each step starts.
    // Throws EProgramStop as described above. Problems with the personal places, the base map
    // or the default options leave that object empty (the options at their defaults) and the
    // program goes on: `onError` (may be empty) is given the text of each one's error box as
    // it happens, and of the warning for values of the personal places or the options that could
    // not be read, so that the caller shows it before the next step.
    explicit TGlobalData(const TGlobalDataFolders& folders,
                         const std::function<void(TGlobalDataStep)>& onStep = {},
                         const std::function<void(const std::string&)>& onError = {});
    ~TGlobalData();
    TGlobalData(const TGlobalData&) = delete;
    TGlobalData& operator=(const TGlobalData&) = delete;

    places::TPersonalPlaceList& PersonalPlaceList() { return *personalPlaces_; }
    // Open when the base map could be read; closed (no layers) otherwise.
    engine::TGSpatialDatabase& SpatialDB() { return *spatialDB_; }
    TAtlasOptions& DefaultAtlasOptions() { return defaultAtlasOptions_; }
    const places::TPlaceDB& PlaceDB() const { return *placeDB_; }

    const std::filesystem::path& PlaceDBFileName() const { return placeDBFileName_; }
    const std::filesystem::path& DefaultAtlasOptionsFileName() const { return defaultAtlasOptionsFileName_; }

    // Writes DefaultAtlasOptions to its file; a failure gives the error box's text.
    TFileResult SaveDefaultAtlasOptions() const;

private:
    // The destructor closes and frees these in the documented order.
    std::unique_ptr<places::TPlaceDB> placeDB_;
    std::unique_ptr<places::TPersonalPlaceList> personalPlaces_;
    TAtlasOptions defaultAtlasOptions_;
    std::unique_ptr<engine::TGSpatialDatabase> spatialDB_;
    std::filesystem::path placeDBFileName_;
    std::filesystem::path defaultAtlasOptionsFileName_;
};

}  // namespace orvane::atlas
