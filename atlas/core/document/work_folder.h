#pragma once

// The atlas document's private work folder, in the temporary folder and open to its owner only.
// Its name carries the number of the process that made it ("~orvane-1234-Ab3xYz"), so that a
// folder left behind by a process that was killed is known as abandoned: the next work folder
// made removes those whose process has ended, and never one of a process still running.

#include <filesystem>

namespace orvane::atlas {

class TWorkFolder {
public:
    // Removes the abandoned work folders, then makes a new one (throws std::system_error when it
    // cannot).
    TWorkFolder();
    // Deletes the folder with everything in it.
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Removes the work folders in `folder` that belong to this user and whose process has ended;
    // gives how many went.
    static int RemoveAbandoned(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
};

}  // namespace orvane::atlas
