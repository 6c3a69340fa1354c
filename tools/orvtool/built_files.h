#pragma once

// Files the build makes beside orvtool, for commands that use them by default.

#include <filesystem>

namespace orvtool {

// The gazetteer scripts/build-placedb.sh builds: <build>/app/PlaceDB.dat, found from orvtool's
// own place; "app/PlaceDB.dat" when that cannot be read.
inline std::filesystem::path BuiltPlaceDB()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("app/PlaceDB.dat")
                 : executable.parent_path().parent_path().parent_path() / "app" / "PlaceDB.dat";
}

}  // namespace orvtool
