#pragma once

// For tests on the data files the program ships (the gazetteer, the base map): the file that
// scripts/build-data.sh made in the test program's own build folder, else in another build
// folder of the same tree. A build's own data comes first, so that a test never reads the
// older file of another build.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>

namespace orvane::built_data {

// NAME in the program folder (app/) of the build this test program belongs to, which holds it
// one folder down (BUILD/places/orvane_places_tests), or of the tree's build folders.
inline std::optional<std::filesystem::path> BuiltDataFile(std::string_view name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path own = program.parent_path().parent_path() / "app" / name;
        if (fs::is_regular_file(own, error))
            return own;
    }
    for (const char* build : {"ci", "asan", "release", "debug"}) {
        const fs::path candidate = fs::path(ORVANE_SOURCE_DIR) / "build" / build / "app" / name;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace orvane::built_data
