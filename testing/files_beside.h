#pragma once

// What may lie beside a file the program saves, for the tests of the windows and documents that
// open and save it: the user's own files whose names look like a partial file's (the form an
// earlier writer took for its own, with suffixes a user chooses), the partial file and the
// partial folder (of a writer that must be handed a name) of saves that were killed long ago, and
// the partial file of a save under way in another process, which holds its lock. Opening the
// file leaves all of them; saving it removes the killed saves' alone.
//
//   TFilesBeside beside(folder / "royal.orvl");
//   ... open, then save ...
//   EXPECT_EQ(beside.Left(), beside.All());                  after opening
//   EXPECT_EQ(beside.Left(), beside.AllButTheKilledSaves());  after saving

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/file_replacement.h"

namespace orvane::files_beside {

class TFilesBeside {
public:
    // Plants the files beside `target`, which exists.
    explicit TFilesBeside(std::filesystem::path target) : target_(std::move(target))
    {
        for (const std::string& own : UsersOwn()) {
            std::ofstream(Folder() / own, std::ios::binary) << "the user's own";
            SetBack(Folder() / own);
        }
        // Each of these saves leaves what the ones before it left: none of it has been left a
        // while yet. Then all of it is made an hour old.
        busy_ = StartSave(Save::UnderWay);
        killed_ = {StartSave(Save::Killed), StartSave(Save::KilledWritingByName)};
        SetBack(busy_);
        for (const std::filesystem::path& partial : killed_) {
            SetBack(partial);
            if (std::filesystem::is_directory(partial))
                for (const auto& entry : std::filesystem::directory_iterator(partial))
                    SetBack(entry.path());
        }
    }
    ~TFilesBeside()
    {
        if (writer_ > 0) {
            ::close(toWriter_);
            int status = 0;
            ::waitpid(writer_, &status, 0);
        }
    }
    TFilesBeside(const TFilesBeside&) = delete;
    TFilesBeside& operator=(const TFilesBeside&) = delete;

    // The names in the target's folder, the target's own and those of other files of the test
    // left out.
    std::set<std::string> Left() const
    {
        std::set<std::string> names;
        const std::string prefix = "." + target_.filename().string() + ".";
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            if (const std::string name = entry.path().filename().string(); name.starts_with(prefix))
                names.insert(name);
        return names;
    }
    // Everything planted.
    std::set<std::string> All() const
    {
        std::set<std::string> names = AllButTheKilledSaves();
        for (const std::filesystem::path& partial : killed_)
            names.insert(partial.filename().string());
        return names;
    }
    // What a save leaves of it.
    std::set<std::string> AllButTheKilledSaves() const
    {
        std::set<std::string> names = UsersOwn();
        names.insert(busy_.filename().string());
        return names;
    }

private:
    std::filesystem::path Folder() const { return target_.parent_path(); }

    // Names the user chose, among them the form an earlier writer took for its own.
    std::set<std::string> UsersOwn() const
    {
        const std::string name = target_.filename().string();
        std::set<std::string> names;
        for (const char* suffix : {".backup", ".old123", ".COPY01", ".v2copy", ".Ab3xZ9", ".orvane-partial"})
            names.insert("." + name + suffix);
        return names;
    }

    enum class Save { Killed, KilledWritingByName, UnderWay };

    // A save of the target in a child process: killed while it writes, or waiting until this
    // object goes. Gives its partial file or folder.
    std::filesystem::path StartSave(Save save)
    {
        int channel[2];
        int hold[2];
        if (::pipe(channel) != 0 || ::pipe(hold) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            ::close(hold[1]);
            const auto tell = [&](const std::filesystem::path& partial) {
                const std::string line = partial.string() + "\n";
                [[maybe_unused]] const ssize_t sent = ::write(channel[1], line.data(), line.size());
            };
            if (save == Save::KilledWritingByName) {
                engine::ReplaceFileThroughPath(target_, [&](const std::filesystem::path& file) {
                    std::ofstream(file, std::ios::binary) << std::string(1 << 16, 'x') << std::flush;
                    tell(file.parent_path());
                    ::raise(SIGKILL);
                });
            } else {
                engine::TGFileReplacement replacement(target_);
                replacement.Write(std::string(1 << 16, 'x'));
                tell(replacement.TemporaryPath());
                if (save == Save::Killed)
                    ::raise(SIGKILL);
                char byte = 0;
                [[maybe_unused]] const ssize_t got = ::read(hold[0], &byte, 1);
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        ::close(hold[0]);
        std::string partial;
        char byte = 0;
        while (::read(channel[0], &byte, 1) == 1 && byte != '\n')
            partial += byte;
        ::close(channel[0]);
        if (save != Save::UnderWay) {
            ::close(hold[1]);
            int status = 0;
            ::waitpid(child, &status, 0);
        } else {
            writer_ = child;
            toWriter_ = hold[1];
        }
        return partial;
    }

    // Last changed an hour ago.
    static void SetBack(const std::filesystem::path& file)
    {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    std::filesystem::path target_;
    std::filesystem::path busy_;
    std::vector<std::filesystem::path> killed_;
    pid_t writer_ = -1;
    int toWriter_ = -1;
};

}  // namespace orvane::files_beside
