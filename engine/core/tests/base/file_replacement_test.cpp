#include "engine/core/base/file_replacement.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

// A save through a symbolic link replaces the file the link names, in that file's own folder,
// and the link stays a link: through one link, a link relative to its own folder, and a chain.
TEST_F(FileReplacement, ALinkStaysALinkAndTheFileItNamesIsReplaced)
{
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path real = elsewhere / "real.orvl";
    Write(real, "old");
    ::chmod(real.c_str(), 0640);
    struct Case {
        std::string name;
        std::function<void()> link;
    };
    const std::vector<Case> cases = {
        {"absolute", [&] { fs::create_symlink(real, target_); }},
        {"relative", [&] { fs::create_symlink(fs::path("elsewhere") / "real.orvl", target_); }},
        {"chain",
         [&] {
             fs::create_symlink(real, folder_ / "middle.orvl");
             fs::create_symlink("middle.orvl", target_);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.link();
        ReplaceFileWithBytes(target_, "new by " + c.name);
        EXPECT_TRUE(fs::is_symlink(target_));
        EXPECT_EQ(Read(real), "new by " + c.name);
        EXPECT_EQ(Mode(real), 0640u);
        ReplaceFileThroughPath(target_, [&c](const fs::path& file) { Write(file, "by path " + c.name); });
        EXPECT_TRUE(fs::is_symlink(target_));
        EXPECT_EQ(Read(real), "by path " + c.name);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(elsewhere))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, std::set<std::string>{"real.orvl"}) << "nothing is left beside the file";
        fs::remove(target_);
        fs::remove(folder_ / "middle.orvl");
    }
    // A link to itself names no file: refused, and the link stays.
    fs::create_symlink("family.orvl", target_);
    EXPECT_THROW(ReplaceFileWithBytes(target_, "new"), std::system_error);
    EXPECT_TRUE(fs::is_symlink(target_));
}

// A file whose mode bits give no write permission is not replaced, also for root (whom the
// system lets write anything): directly, through a link and by path.
TEST_F(FileReplacement, AReadOnlyFileIsRefusedWithTheCause)
{
    Write(target_, "old");
    ::chmod(target_.c_str(), 0444);
    fs::create_symlink(target_, folder_ / "link.orvl");
    const std::string expected = "Cannot write " + target_.string() + ": " + std::generic_category().message(EACCES);
    try {
        ReplaceFileWithBytes(target_, "new");
        FAIL() << "a read-only file was replaced";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
    EXPECT_THROW(ReplaceFileWithBytes(folder_ / "link.orvl", "new"), std::system_error);
    EXPECT_THROW(ReplaceFileThroughPath(target_, [](const fs::path& file) { Write(file, "new"); }), std::system_error);
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "link.orvl", "victim.txt"}));
    // Writable again, it is replaced as any other.
    ::chmod(target_.c_str(), 0644);
    ReplaceFileWithBytes(target_, "new");
    EXPECT_EQ(Read(target_), "new");
}

// What a killed save left: the next save (or RemoveStaleReplacements, as an open calls it)
// removes a regular file of the exact name form, owned by the user, whose lock no one holds, and
// nothing else.
TEST_F(FileReplacement, PartialFilesOfKilledSavesGoAndNothingElse)
{
    const auto plant = [this](const std::string& name) {
        Write(folder_ / name, "partial");
        return folder_ / name;
    };
    struct Planted {
        std::string name;
        bool removed;
    };
    std::vector<Planted> planted = {
        {".family.orvl.Ab3xZ9", true},
        {".family.orvl.000000", true},
        {".family.orvl.Ab3xZ", false},    // five characters
        {".family.orvl.Ab3xZ99", false},  // seven
        {".family.orvl.Ab-xZ9", false},   // not a letter or digit
        {"family.orvl.Ab3xZ9", false},    // no leading dot
        {".other.orvl.Ab3xZ9", false},    // another target's
    };
    for (const Planted& p : planted)
        plant(p.name);
    // One a save under way is writing: it holds the lock.
    const fs::path busy = plant(".family.orvl.Busy01");
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    planted.push_back({".family.orvl.Busy01", false});
    // A link and a folder of the form are no partial files.
    fs::create_symlink(victim_, folder_ / ".family.orvl.Link01");
    planted.push_back({".family.orvl.Link01", false});
    fs::create_directory(folder_ / ".family.orvl.Fold01");
    planted.push_back({".family.orvl.Fold01", false});
    // One of another user's (when the tests may give files away).
    const fs::path foreign = plant(".family.orvl.Other1");
    const bool gaveAway = ::chown(foreign.c_str(), 12345, 12345) == 0;
    planted.push_back({".family.orvl.Other1", !gaveAway});

    RemoveStaleReplacements(target_);
    for (const Planted& p : planted)
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder_ / p.name)), p.removed) << p.name;
    EXPECT_EQ(Read(victim_), "the victim");

    // A save does the same.
    plant(".family.orvl.Ab3xZ9");
    ReplaceFileWithBytes(target_, "new");
    EXPECT_FALSE(fs::exists(folder_ / ".family.orvl.Ab3xZ9"));
    EXPECT_TRUE(fs::exists(busy));
    ::close(held);
    // Through a link, the partial files beside the file it names go.
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    Write(elsewhere / "real.orvl", "old");
    Write(elsewhere / ".real.orvl.Ab3xZ9", "partial");
    fs::create_symlink(elsewhere / "real.orvl", folder_ / "link.orvl");
    RemoveStaleReplacements(folder_ / "link.orvl");
    EXPECT_FALSE(fs::exists(elsewhere / ".real.orvl.Ab3xZ9"));
}

// The fresh file holds its lock while it is written, so that a save or open meanwhile leaves it.
TEST_F(FileReplacement, TheFreshFileIsLockedWhileItIsWritten)
{
    TGFileReplacement replacement(target_);
    replacement.Write(std::string_view("half"));
    const int other = ::open(replacement.TemporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    RemoveStaleReplacements(target_);
    EXPECT_TRUE(fs::exists(replacement.TemporaryPath()));
    replacement.Write(std::string_view(" and the rest"));
    replacement.Commit();
    EXPECT_EQ(Read(target_), "half and the rest");
}

}  // namespace
}  // namespace orvane::engine
