#pragma once

// The main window's recent-file list ("Open Recent"): full file names, most recent first, kept in
// the preferences as the list "MRU".
//
// Names are compared as absolute paths, exactly: on Linux "Family.orvl" and "family.orvl" are two
// files. Only two things shorten the list: adding a name that is already in it (the old entry
// goes), and RemoveMissing at start-up; the list is never trimmed to a length.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::atlas {

class TRecentFiles {
public:
    const std::vector<std::string>& Files() const { return files_; }
    int Count() const { return static_cast<int>(files_.size()); }
    void Assign(std::vector<std::string> files) { files_ = std::move(files); }

    // Moves `fileName` to the top, or inserts it there. The name is stored in its absolute form.
    void Add(const std::filesystem::path& fileName);
    // Removes every entry whose file no longer exists, walking from the top.
    void RemoveMissing();

private:
    std::vector<std::string> files_;
};

// `fileName` made absolute (against the current folder) and lexically normal, as the list stores it.
std::string RecentFileKey(const std::filesystem::path& fileName);

}  // namespace orvane::atlas
