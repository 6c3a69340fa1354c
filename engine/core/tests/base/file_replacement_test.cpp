#include "engine/core/base/file_replacement.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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

public:
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

protected:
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
    EXPECT_EQ(Names(), (std::set<std::string>{"victim.txt"}));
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

// --- partial files ----------------------------------------------------------------------------

// The name a partial file of `target` takes with the six letters and digits `unique`.
std::string PartialName(const std::string& target, const std::string& unique)
{
    return "." + target + ".orvane-partial-" + unique;
}

// Sets a file's times back by `seconds` (ahead of the clock for a negative number).
void Age(const fs::path& file, long seconds)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

constexpr long kHour = 3600;

// What lies beside a target, and whether a save of the target removes it. The user's own files
// (among them the names the earlier writer took for its own) stay whatever their form; of the
// names with the program's mark only those a killed save left go: a regular file or folder of the
// user's, left unchanged for a while, whose lock no one holds.
struct Beside {
    std::string name;
    // Makes it in the folder; gives a descriptor whose lock it holds, or -1.
    std::function<int(const fs::path& folder, const fs::path& path)> make;
    bool removed;
};

int PlantFile(const fs::path& path, long age)
{
    std::ofstream(path, std::ios::binary) << "bytes";
    Age(path, age);
    return -1;
}

int PlantFolder(const fs::path& path, long folderAge, long fileAge)
{
    fs::create_directory(path);
    std::ofstream(path / "family.orvl", std::ios::binary) << "bytes";
    Age(path / "family.orvl", fileAge);
    Age(path, folderAge);
    return -1;
}

int Locked(const fs::path& path)
{
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::flock(held, LOCK_EX);
    return held;
}

const std::vector<Beside>& BesideCases()
{
    static const std::vector<Beside> cases = {
        // The user's own names, the earlier writer's form among them.
        {".family.orvl.backup", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {".family.orvl.old123", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {".family.orvl.COPY01", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {".family.orvl.v2copy", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {".family.orvl.orvane-partial", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {"family.orvl.orvane-partial-Ab3xZ9", [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {PartialName("family.orvl", "Ab3xZ"), [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {PartialName("family.orvl", "Ab3xZ99"), [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {PartialName("family.orvl", "Ab-xZ9"), [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        {PartialName("other.orvl", "Ab3xZ9"), [](auto&, auto& p) { return PlantFile(p, kHour); }, false},
        // What killed saves left: a file and a folder.
        {PartialName("family.orvl", "Stale1"), [](auto&, auto& p) { return PlantFile(p, kHour); }, true},
        {PartialName("family.orvl", "Stale2"), [](auto&, auto& p) { return PlantFolder(p, kHour, kHour); }, true},
        // Partial files of saves that may be under way: locked, changed just now (also only
        // inside the folder), or changed at a time ahead of the clock.
        {PartialName("family.orvl", "Busy01"),
         [](auto&, auto& p) {
             PlantFile(p, kHour);
             return Locked(p);
         },
         false},
        {PartialName("family.orvl", "Busy02"),
         [](auto&, auto& p) {
             PlantFolder(p, kHour, kHour);
             return Locked(p);
         },
         false},
        {PartialName("family.orvl", "Young1"), [](auto&, auto& p) { return PlantFile(p, 0); }, false},
        {PartialName("family.orvl", "Young2"), [](auto&, auto& p) { return PlantFolder(p, kHour, 0); }, false},
        {PartialName("family.orvl", "Ahead1"), [](auto&, auto& p) { return PlantFile(p, -kHour); }, false},
        // The mark on what no save of the program makes: a link (to a file of the user's), a pipe.
        {PartialName("family.orvl", "Link01"),
         [](auto& folder, auto& p) {
             PlantFile(folder / "victim.txt", kHour);
             fs::create_symlink(folder / "victim.txt", p);
             Age(p, kHour);
             return -1;
         },
         false},
        {PartialName("family.orvl", "Pipe01"),
         [](auto&, auto& p) {
             ::mkfifo(p.c_str(), 0600);
             Age(p, kHour);
             return -1;
         },
         false},
    };
    return cases;
}

// Each writer's save of the target.
struct Saver {
    std::string name;
    std::function<void(const fs::path& target)> save;
};
const std::vector<Saver>& Savers()
{
    static const std::vector<Saver> savers = {
        {"bytes", [](const fs::path& target) { ReplaceFileWithBytes(target, "new"); }},
        {"stream", [](const fs::path& target) { ReplaceFileWithStream(target, [](std::ostream& out) { out << "new"; }); }},
        {"path", [](const fs::path& target) {
             ReplaceFileThroughPath(target, [](const fs::path& file) { std::ofstream(file) << "new"; });
         }},
    };
    return savers;
}

TEST_F(FileReplacement, ASaveRemovesOnlyWhatKilledSavesLeft)
{
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        const fs::path folder = folder_ / saver.name;
        fs::create_directory(folder);
        std::vector<int> held;
        for (const Beside& b : BesideCases())
            if (const int lock = b.make(folder, folder / b.name); lock >= 0)
                held.push_back(lock);
        saver.save(folder / "family.orvl");
        EXPECT_EQ(Read(folder / "family.orvl"), "new");
        for (const Beside& b : BesideCases())
            EXPECT_EQ(!fs::exists(fs::symlink_status(folder / b.name)), b.removed) << b.name;
        EXPECT_EQ(Read(folder / "victim.txt"), "bytes");
        for (const int lock : held)
            ::close(lock);
    }
}

// A partial file of another user's is not this user's to remove (when the tests may give files
// away, as root).
TEST_F(FileReplacement, APartialFileOfAnotherUsersStays)
{
    const fs::path foreign = folder_ / PartialName("family.orvl", "Other1");
    PlantFile(foreign, kHour);
    if (::chown(foreign.c_str(), 12345, 12345) != 0)
        GTEST_SKIP() << "files cannot be given away here";
    Age(foreign, kHour);
    ReplaceFileWithBytes(target_, "new");
    EXPECT_TRUE(fs::exists(foreign));
}

// Saves killed while they wrote, through each writer: what they left carries the mark, stays while
// it is young, and goes with the first save after it has been left a while.
TEST_F(FileReplacement, WhatAKilledSaveLeftGoesWithALaterSave)
{
    const std::vector<std::pair<std::string, std::function<void()>>> killed = {
        {"file",
         [this] {
             TGFileReplacement replacement(target_);
             replacement.Write(std::string(1 << 16, 'x'));
             ::raise(SIGKILL);
         }},
        {"folder",
         [this] {
             ReplaceFileThroughPath(target_, [](const fs::path& file) {
                 std::ofstream(file) << std::string(1 << 16, 'x') << std::flush;
                 ::raise(SIGKILL);
             });
         }},
    };
    for (const auto& [kind, save] : killed) {
        SCOPED_TRACE(kind);
        Write(target_, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            save();
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(".family.orvl.orvane-partial-"))
                left.push_back(entry.path());
        ASSERT_EQ(left.size(), 1u) << "the killed save left no partial file";
        EXPECT_EQ(fs::is_directory(left[0]), kind == "folder");

        ReplaceFileWithBytes(target_, "new");
        EXPECT_TRUE(fs::exists(left[0])) << "a partial file left a moment ago may be a save under way";
        Age(left[0], kHour);
        if (fs::is_directory(left[0]))
            for (const auto& entry : fs::directory_iterator(left[0]))
                Age(entry.path(), kHour);
        ReplaceFileWithBytes(target_, "newer");
        EXPECT_FALSE(fs::exists(left[0]));
        EXPECT_EQ(Read(target_), "newer");
        EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
    }
}

// The fresh file and the private folder carry the mark and hold their lock while they are
// written, so that a save meanwhile leaves them, however old they look.
TEST_F(FileReplacement, TheFreshFileIsMarkedAndLockedWhileItIsWritten)
{
    const auto lockedByOther = [](const fs::path& path) {
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0;
        ::close(other);
        return locked;
    };
    const fs::path elsewhere = folder_ / "elsewhere.orvl";
    {
        TGFileReplacement replacement(target_);
        EXPECT_TRUE(replacement.TemporaryPath().filename().string().starts_with(".family.orvl.orvane-partial-"))
            << replacement.TemporaryPath();
        replacement.Write(std::string_view("half"));
        EXPECT_TRUE(lockedByOther(replacement.TemporaryPath()));
        Age(replacement.TemporaryPath(), kHour);
        ReplaceFileWithBytes(target_, "another save");
        EXPECT_TRUE(fs::exists(replacement.TemporaryPath()));
        replacement.Write(std::string_view(" and the rest"));
        replacement.Commit();
    }
    EXPECT_EQ(Read(target_), "half and the rest");
    ReplaceFileThroughPath(target_, [&](const fs::path& file) {
        EXPECT_TRUE(file.parent_path().filename().string().starts_with(".family.orvl.orvane-partial-"));
        EXPECT_TRUE(lockedByOther(file.parent_path()));
        Write(file, "by path");
        Age(file, kHour);
        Age(file.parent_path(), kHour);
        ReplaceFileWithBytes(target_, "another save");
        EXPECT_TRUE(fs::exists(file));
    });
    EXPECT_EQ(Read(target_), "by path");
    EXPECT_EQ(Names(), (std::set<std::string>{"family.orvl", "victim.txt"}));
}

// A target whose name is the longest a folder takes still gets a partial file beside it.
TEST_F(FileReplacement, ALongNameStillGetsAPartialFile)
{
    const fs::path longest = folder_ / (std::string(NAME_MAX - 5, 'n') + ".orvl");
    ReplaceFileWithBytes(longest, "one");
    ReplaceFileThroughPath(longest, [](const fs::path& file) { Write(file, "two"); });
    EXPECT_EQ(Read(longest), "two");
}

// --- targets that are no regular files ----------------------------------------------------------

struct Output {
    std::string name;
    // Makes the target at `path`; false when it cannot be made here.
    std::function<bool(const fs::path& folder, const fs::path& path)> make;
    // The cause a refusal names; empty when the save writes through to a regular file.
    std::string refusal;
};
void PrintTo(const Output& o, std::ostream* out) { *out << o.name; }

bool MakeSocket(const fs::path& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.string().size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

const std::vector<Output>& Outputs()
{
    static const std::vector<Output> outputs = {
        {"NamedPipe", [](auto&, auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         "Not a regular file: a named pipe"},
        // As /dev/null is made; only a process that may make devices (root) makes one.
        {"Device", [](auto&, auto& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "Not a regular file: a device"},
        {"Folder", [](auto&, auto& p) { return fs::create_directory(p); }, "Not a regular file: a folder"},
        {"Socket", [](auto&, auto& p) { return MakeSocket(p); }, "Not a regular file: a socket"},
        {"LinkToAPipe",
         [](auto& folder, auto& p) {
             fs::create_symlink(folder / "pipe", p);
             return ::mkfifo((folder / "pipe").c_str(), 0644) == 0;
         },
         "Not a regular file: a named pipe"},
        {"LinkToAFolder",
         [](auto& folder, auto& p) {
             fs::create_symlink("inner", p);
             return fs::create_directory(folder / "inner");
         },
         "Not a regular file: a folder"},
        {"LinkToARegularFile",
         [](auto& folder, auto& p) {
             std::ofstream(folder / "real.png") << "old";
             fs::create_symlink(folder / "real.png", p);
             return true;
         },
         ""},
        {"LinkToNothingYet", [](auto& folder, auto& p) {
             fs::create_symlink(folder / "made.png", p);
             return true;
         },
         ""},
    };
    return outputs;
}

class NotRegularOutputs : public ::testing::TestWithParam<Output> {};

// Every writer refuses a target that is no regular file with its cause and leaves it as it was,
// without opening it (a pipe nobody reads would hold the save for good: one end is held open here
// without reading, so that a write would go into it rather than wait); a link to a regular file
// is written through.
TEST_P(NotRegularOutputs, AreRefusedWithTheCauseOrWrittenThrough)
{
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        std::string pattern = (fs::temp_directory_path() / "orvane-out-XXXXXX").string();
        const fs::path folder = ::mkdtemp(pattern.data());
        const fs::path target = folder / "out.png";
        if (!GetParam().make(folder, target)) {
            fs::remove_all(folder);
            GTEST_SKIP() << GetParam().name << " cannot be made here";
        }
        struct stat before {};
        ::stat(target.c_str(), &before);
        const int reader = S_ISFIFO(before.st_mode) ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        std::string error;
        try {
            saver.save(target);
        } catch (const std::system_error& failure) {
            error = failure.what();
        }
        struct stat after {};
        ::stat(target.c_str(), &after);
        if (GetParam().refusal.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(fs::is_symlink(target));
            EXPECT_EQ(FileReplacement::Read(target), "new");
        } else {
            EXPECT_EQ(error, "Cannot write " + target.string() + ": " + GetParam().refusal);
            EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "written into the pipe";
            ::close(reader);
        }
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        for (const std::string& name : names)
            EXPECT_FALSE(name.find("orvane-partial") != std::string::npos) << name;
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, NotRegularOutputs, ::testing::ValuesIn(Outputs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::engine
