#include "engine/core/base/file_replacement.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::engine {
namespace {

namespace fs = std::filesystem;

class FileReplacement : public ::testing::Test {
protected:
    FileReplacement()
    {
        std::string pattern = (fs::temp_directory_path() / "orvane-replace-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        target_ = folder_ / "family.orvl";
        victim_ = folder_ / "victim.txt";
        Write(victim_, "the victim");
    }
    ~FileReplacement() override
    {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }

    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }
    static unsigned Mode(const fs::path& file)
    {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return status.st_mode & 07777;
    }

    fs::path folder_;
    fs::path target_;
    fs::path victim_;
};

TEST_F(FileReplacement, PutsTheNewContentInPlaceAndLeavesNothingElse)
{
    Write(target_, "old");
    ::chmod(target_.c_str(), 0640);
    ReplaceFileWithBytes(target_, "new bytes");
    EXPECT_EQ(Read(target_), "new bytes");
    EXPECT_EQ(Mode(target_), 0640u) << "the replaced file keeps its permissions";
    ReplaceFileWithStream(target_, [](std::ostream& out) { out << std::string(200'000, 'x') << "end"; });
    EXPECT_EQ(Read(target_), std::string(200'000, 'x') + "end");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

TEST_F(FileReplacement, ANewFileGetsThePermissionsTheUmaskAllows)
{
    const mode_t previous = ::umask(027);
    ReplaceFileWithBytes(target_, "new");
    ::umask(previous);
    EXPECT_EQ(Mode(target_), 0640u);
}

TEST_F(FileReplacement, AWriterThatFailsLeavesTheTargetAndNoTemporary)
{
    Write(target_, "old");
    EXPECT_THROW(ReplaceFileWithStream(target_,
                                       [](std::ostream& out) {
                                           out << "half";
                                           throw std::runtime_error("the writer gave up");
                                       }),
                 std::runtime_error);
    EXPECT_THROW(ReplaceFileThroughPath(target_,
                                        [](const fs::path& file) {
                                            Write(file, "half");
                                            throw std::runtime_error("the writer gave up");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

TEST_F(FileReplacement, ANameSwappedForALinkIsNeitherWrittenThroughNorRenamedIntoPlace)
{
    Write(target_, "old");
    {
        TGFileReplacement replacement(target_);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(replacement.TemporaryPath())));
        // Someone swaps the fresh file for a link to another file before the content comes.
        fs::remove(replacement.TemporaryPath());
        fs::create_symlink(victim_, replacement.TemporaryPath());
        replacement.Write(std::string_view("hostile content"));
        EXPECT_THROW(replacement.Commit(), std::system_error);
    }
    EXPECT_EQ(Read(victim_), "the victim");
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

TEST_F(FileReplacement, AWriterThatLeavesALinkInsteadOfAFileIsRefused)
{
    Write(target_, "old");
    EXPECT_THROW(ReplaceFileThroughPath(target_, [this](const fs::path& file) { fs::create_symlink(victim_, file); }),
                 std::system_error);
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

TEST_F(FileReplacement, AWriterByNameMayLeaveFilesOfItsOwnBesideItsFile)
{
    ReplaceFileThroughPath(target_, [](const fs::path& file) {
        Write(file, "database");
        Write(file.string() + "-journal", "scratch");
    });
    EXPECT_EQ(Read(target_), "database");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

TEST_F(FileReplacement, FailuresNameTheFileAndTheCause)
{
    const fs::path missing = folder_ / "no such folder" / "family.orvl";
    try {
        ReplaceFileWithBytes(missing, "new");
        FAIL() << "a file in a missing folder was written";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write " + missing.string() + ": " +
                                                 std::generic_category().message(ENOENT));
    }
    // A folder already holding the target's name as a folder: the rename is what fails.
    fs::create_directory(target_);
    try {
        ReplaceFileWithBytes(target_, "new");
        FAIL() << "a folder was replaced by a file";
    } catch (const std::system_error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Cannot rename the new file over " + target_.string() + ": "))
            << error.what();
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

// A full disk, as the file size limit of a child process makes it: the write fails with the
// system's cause and the target stays.
TEST_F(FileReplacement, AWriteCutShortLeavesTheTargetAndSaysWhy)
{
    Write(target_, "old");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "written";
        try {
            ReplaceFileWithBytes(target_, std::string(100'000, 'x'));
        } catch (const std::system_error& error) {
            message = error.what();
        }
        [[maybe_unused]] const ssize_t sent = ::write(pipe[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(message, "Cannot write " + target_.string() + ": " + std::generic_category().message(EFBIG));
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

}  // namespace
}  // namespace orvane::engine
