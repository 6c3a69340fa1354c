/*
 * Tests where the place database file is looked for. A scoped guard points XDG_DATA_DIRS at
 * folders made under the temporary directory and restores the variable afterwards. The test then
 * checks the order of the searched folders and which folder wins once a PlaceDB.dat file exists in
 * more than one of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "places/place_db_location.h"

namespace orvane::places {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // The old value is saved before it is overwritten, so the destructor can restore it. An unset
    // variable is remembered as an empty optional.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Restores the saved value, or removes the variable if it was unset before the guard was made.
    ~ScopedEnvironment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the guard. The string
    // literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlaceDBLocation, LooksInTheSharedDataFoldersThenTheProgramFolder)
{
    // The process id in the folder name keeps concurrent test runs apart. The removal just below
    // clears anything left from an earlier run with the same id.
    const fs::path root = fs::temp_directory_path() / ("orvane-placedb-location-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path program = root / "program";
    const fs::path shared = root / "share";
    fs::create_directories(program);
    fs::create_directories(shared / "Velquist Shared" / "PlaceDB");
    // The list mixes an empty entry and a relative entry with one real shared folder. The test
    // expects three folders in all, with that shared folder second and the program folder last.
    const ScopedEnvironment dirs("XDG_DATA_DIRS", (root / "empty").string() + "::relative:" + shared.string());

    const auto folders = PlaceDBFolders(program);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[1], shared / "Velquist Shared" / "PlaceDB");
    EXPECT_EQ(folders[2], program);

    // With no file anywhere, nothing is found, yet the program folder is still given as the place
    // for one.
    EXPECT_EQ(FindPlaceDBFile(program), std::nullopt);
    EXPECT_EQ(GetPlaceDBFolder(program), program);
    std::ofstream(program / "PlaceDB.dat") << "x";
    EXPECT_EQ(FindPlaceDBFile(program), program / "PlaceDB.dat");
    // Once both folders hold a file, the shared folder wins over the program folder, because it
    // comes earlier in the list.
    std::ofstream(shared / "Velquist Shared" / "PlaceDB" / "PlaceDB.dat") << "x";
    EXPECT_EQ(FindPlaceDBFile(program), shared / "Velquist Shared" / "PlaceDB" / "PlaceDB.dat");
    EXPECT_EQ(GetPlaceDBFolder(program), shared / "Velquist Shared" / "PlaceDB");
    fs::remove_all(root);
}

}  // namespace
}  // namespace orvane::places
