/*
 * Tests the file-system helpers. It checks temporary file and folder names and their permissions,
 * and where TemporaryFolder points depending on TMPDIR. It runs DeleteFolderTree on read-only
 * entries, links and dot folders, and it checks the day numbers from EncodeDateTime and
 * GetFileDateTime, where the time of day is the fraction. Each test builds its own files inside a
 * ScratchFolder, and the test that changes TMPDIR restores it afterwards.
 */
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/util/date_time.h"
#include "atlas/core/util/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchFolder;

// Replaces any existing content; the stream closes before the function returns.
void WriteFile(const fs::path& name, const std::string& text)
{
    std::ofstream(name) << text;
}

TEST(TempFiles, FileIsNewEmptyAndOwnerOnly)
{
    // Two calls in a row must give different names, and each call must create the file, not only
    // name it.
    const fs::path first = CreateTempFileName();
    const fs::path second = CreateTempFileName();
    EXPECT_NE(first, second);
    for (const fs::path& name : {first, second}) {
        EXPECT_EQ(name.parent_path(), TemporaryFolder());
        EXPECT_EQ(name.filename().string().front(), '~');
        ASSERT_TRUE(fs::is_regular_file(name));
        EXPECT_EQ(fs::file_size(name), 0u);
        // Masking with perms::all drops the set-id and sticky bits, leaving exactly 0600: read and
        // write for the owner.
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(name);
    }
}

TEST(TempFiles, FolderIsOwnerOnly)
{
    const ScratchFolder folder;
    EXPECT_EQ(folder.path().filename().string().front(), '~');
    EXPECT_TRUE(fs::is_directory(folder.path()));
    // 0700: the owner may read, write and enter; group and others get nothing.
    EXPECT_EQ(fs::status(folder.path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(TempFiles, TemporaryFolderFollowsTMPDIR)
{
    const ScratchFolder folder;
    // Copied before setenv, which may invalidate the pointer.
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", folder.path().c_str(), 1);
    const fs::path name = CreateTempFileName();
    EXPECT_EQ(name.parent_path(), folder.path());
    ::setenv("TMPDIR", (folder.path() / "missing").c_str(), 1);
    EXPECT_EQ(TemporaryFolder(), "/tmp");
    if (saved != nullptr)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(DeleteFolderTree, RemovesReadOnlyAndHiddenFilesAtEveryDepth)
{
    const ScratchFolder scratch;
    const fs::path tree = scratch.path() / "tree";
    fs::create_directories(tree / "sub" / "deeper");
    WriteFile(tree / "plain.txt", "x");
    WriteFile(tree / ".hidden", "x");
    WriteFile(tree / "sub" / "readonly.txt", "x");
    fs::permissions(tree / "sub" / "readonly.txt", fs::perms::owner_read, fs::perm_options::replace);
    WriteFile(tree / "sub" / "deeper" / "f", "x");
    // A folder its owner may not write: its entries could not be deleted as it stands.
    fs::permissions(tree / "sub" / "deeper", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    // The trailing separator must not keep the tree itself from being removed, while the scratch
    // parent stays.
    DeleteFolderTree(tree.string() + "/");
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(scratch.path()));
}

TEST(DeleteFolderTree, RemovesLinksAndNeverWhatTheyPointTo)
{
    const ScratchFolder scratch;
    const fs::path outside = scratch.path() / "outside";
    fs::create_directory(outside);
    WriteFile(outside / "keep.txt", "precious");
    const fs::path tree = scratch.path() / "tree";
    fs::create_directory(tree);
    fs::create_directory_symlink(outside, tree / "folder-link");
    fs::create_symlink(outside / "keep.txt", tree / "file-link");
    fs::create_symlink(scratch.path() / "nowhere", tree / "dangling");

    // Links are removed as entries and the folder link is not descended into, so keep.txt
    // survives.
    DeleteFolderTree(tree);
    // symlink_status, so that a dangling link left behind at the same path would still count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));

    // A link given as the folder itself, also with a trailing separator, is removed as a link.
    const fs::path link = scratch.path() / "link";
    fs::create_directory_symlink(outside, link);
    DeleteFolderTree(link.string() + "/");
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST(DeleteFolderTree, LeavesDotFoldersAndTheirParents)
{
    const ScratchFolder scratch;
    const fs::path tree = scratch.path() / "tree";
    fs::create_directories(tree / ".dot");
    WriteFile(tree / ".dot" / "f", "x");
    WriteFile(tree / "f", "x");
    // A folder whose name starts with a dot is kept with its content, so its parent stays too,
    // while the plain file beside it is deleted.
    DeleteFolderTree(tree);
    EXPECT_TRUE(fs::exists(tree / ".dot" / "f"));
    EXPECT_FALSE(fs::exists(tree / "f"));

    DeleteFolderTree(scratch.path() / "missing");  // nothing to do, no error
}

TEST(DateTime, EncodesDaysSinceTheEndOf1899)
{
    struct Case {
        int year, month, day, hour, minute, second;
        double expected;
    };
    // Day 0 is 30 December 1899 and the time of day is the fraction: 31 December at 12:00 is 1 +
    // 0.5. Before day 0 the fraction pushes further below zero, so 29 December at 06:00 is -(1 +
    // 0.25). 1 March 1900 is 61: 2 days to 1 January, then 31 + 28, with no 29 February in 1900.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1899, 12, 31, 12, 0, 0, 1.5},
        {1899, 12, 29, 6, 0, 0, -1.25},
        {1900, 3, 1, 0, 0, 0, 61.0},
        {2000, 1, 1, 18, 0, 0, 36526.75},
        {1970, 1, 1, 0, 0, 0, 25569.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateTime, FileDateIsItsLocalWriteTime)
{
    const ScratchFolder scratch;
    const fs::path file = scratch.path() / "dated.txt";
    WriteFile(file, "x");
    std::tm local{};
    local.tm_year = 2004 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 30;
    local.tm_sec = 15;
    local.tm_isdst = -1;
    // mktime reads the fields as local time; tm_isdst -1 lets it decide on daylight saving, and
    // tm_mon 6 is July because months count from 0.
    const std::time_t moment = std::mktime(&local);
    const timespec times[2] = {{moment, 0}, {moment, 0}};
    // Both access and modification time are set to that moment with zero nanoseconds, so the
    // encoded value has no sub-second part.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_DOUBLE_EQ(GetFileDateTime(file), EncodeDateTime(2004, 7, 14, 9, 30, 15));
    // A missing file throws rather than giving a value.
    EXPECT_THROW(GetFileDateTime(scratch.path() / "missing"), fs::filesystem_error);
}

}  // namespace
}  // namespace orvane::atlas
