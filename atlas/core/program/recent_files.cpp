#include "atlas/core/program/recent_files.h"

#include <algorithm>
#include <system_error>

namespace orvane::atlas {

namespace fs = std::filesystem;

std::string RecentFileKey(const fs::path& fileName)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fileName, error);
    if (error)
        absolute = fileName;
    return absolute.lexically_normal().string();
}

void TRecentFiles::Add(const fs::path& fileName)
{
    std::string key = RecentFileKey(fileName);
    std::erase_if(files_, [&key](const std::string& entry) { return RecentFileKey(entry) == key; });
    files_.insert(files_.begin(), std::move(key));
}

void TRecentFiles::RemoveMissing()
{
    // Removing an entry does not advance the index, so two missing entries in a row both go.
    std::size_t index = 0;
    while (index < files_.size()) {
        std::error_code error;
        if (!fs::exists(files_[index], error))
            files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
}

}  // namespace orvane::atlas
