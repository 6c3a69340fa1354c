#pragma once

// A private temporary folder for one test, removed with everything in it afterwards, and the
// text of a file.

#include "atlas/core/util/file_system.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvane::atlas::testing_support {

class ScratchFolder {
public:
    ScratchFolder() : path_(CreateTempFolder()) {}
    ~ScratchFolder()
    {
        // Tests may leave folders their owner cannot write.
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The name of `name` inside the folder.
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The whole content of a file ("" when it cannot be read).
inline std::string TextOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace orvane::atlas::testing_support
