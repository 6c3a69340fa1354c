/*
 * Tests where the program looks for its folders: the folder of the running test binary, the user
 * and common data folders from XDG_DATA_HOME or HOME, and the common files folder from
 * XDG_DATA_DIRS. ScopedEnvironment sets variables for one case and restores them when it goes out
 * of scope.
 */
#include "atlas/core/util/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace orvane::atlas {
namespace {

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        // Restores in reverse order, so a variable set twice ends with the value it had before the
        // first Set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv or unsetenv can invalidate the pointer; nullopt
        // records that the variable was unset.
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SpecialFolders, ProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The test binary's own name must exist in the folder returned.
    EXPECT_TRUE(std::filesystem::exists(folder + "orvane_atlas_core_tests"));
}

TEST(SpecialFolders, UserDataFollowsXdgDataHomeElseHome)
{
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used, with trailing separators removed; otherwise the
    // result is HOME plus .local/share, without doubling a trailing separator of HOME.
    const Case cases[] = {
        {"/data/home", "/home/ann", "/data/home"},
        {"/data/home//", "/home/ann", "/data/home"},
        {"relative/ignored", "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann/", "/home/ann/.local/share"},
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {nullptr, "/", "/.local/share"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case starts from the environment as it was before the
        // test.
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(GetUserAppDataFolder(), c.expected) << (c.dataHome ? c.dataHome : "(unset)") << " " << c.home;
        // The common data folder follows the same rules as the user folder.
        EXPECT_EQ(GetCommonAppDataFolder(), c.expected);
    }
}

TEST(SpecialFolders, CommonFilesIsTheFirstAbsoluteDataDir)
{
    struct Case {
        const char* dataDirs;
        const char* expected;
    };
    // Empty and relative entries are skipped, and the first absolute one is used without its
    // trailing separator; with none, the answer is /usr/local/share.
    const Case cases[] = {
        {"/opt/share:/usr/share", "/opt/share"},
        {"relative:/usr/share/", "/usr/share"},
        {"::/x", "/x"},
        {"", "/usr/local/share"},
        {nullptr, "/usr/local/share"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(GetCommonFilesFolder(), c.expected) << (c.dataDirs ? c.dataDirs : "(unset)");
    }
}

}  // namespace
}  // namespace orvane::atlas
