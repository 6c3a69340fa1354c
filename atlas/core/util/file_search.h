#pragma once

// The file search's walk: the folders below a list of roots, depth first, and the files in them
// whose names match any of a list of masks. The search window (atlas/qt/windows) runs it on a
// worker thread; `orvtool find-files` runs it directly.
//
// Order of the reports:
// - a folder is reported before its files;
// - its files come mask by mask, each mask in the folder's order, so a file that matches two
//   masks is reported twice;
// - its subfolders follow in the folder's order, each searched completely before the next.
//
// Safety on Linux:
// - symbolic links to folders are never followed (a link loop cannot trap the walk, and nothing
//   outside the roots is searched through a link); a link to a file is reported as a file;
// - /proc, /sys and /dev are never entered, nor a root that lies inside a root searched before;
// - folders that cannot be read are skipped; nothing is reported for them but the folder itself.
//
// Masks are globs ("*" any run of characters, "?" one character, "[...]" a set) compared without
// regard to case; an empty mask matches nothing; "*.*" matches every name, as the program's
// users expect of it.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// The masks of a mask text: split at every "|", in order; every piece counts, empty ones
// included, and the text after the last "|" is always the last piece ("*.ged|" gives "*.ged"
// and "").
std::vector<std::string> SplitSearchMasks(std::string_view masks);

// Whether the file name matches the mask (see above).
bool MatchesSearchMask(std::string_view name, std::string_view mask);

// Where a search "everywhere" looks: the user's home folder, /media, /run/media/<user> and /mnt,
// those that exist, each once.
std::vector<std::filesystem::path> DefaultSearchRoots();

struct TFoundFile {
    std::string Folder;  // ends in "/"
    std::string Name;
    std::uint64_t Size = 0;    // bytes
    std::time_t Modified = 0;  // last write
};

class TFileSearchWalker {
public:
    explicit TFileSearchWalker(std::string_view masks) : masks_(SplitSearchMasks(masks)) {}

    const std::vector<std::string>& Masks() const { return masks_; }

    // Told each folder (ending in "/") before its files.
    std::function<void(const std::string& folder)> OnFolder;
    // Told each file that matches a mask, once per matching mask.
    std::function<void(const TFoundFile& file)> OnFile;
    // Asked before each folder, each mask and each entry; true ends the walk there. A paused
    // search waits inside it.
    std::function<bool()> StopRequested;

    // Searches the roots in order. Returns false when a stop ended the walk.
    bool Search(const std::vector<std::filesystem::path>& roots);

private:
    bool Stopped() const { return StopRequested && StopRequested(); }
    bool SearchFolder(const std::filesystem::path& folder);

    std::vector<std::string> masks_;
    std::vector<std::filesystem::path> searchedRoots_;
};

}  // namespace orvane::atlas
