/*
 * Walks folder trees depth first for files whose names match glob masks, reporting through the
 * walker's callbacks. Search normalises each root, skips system folders and roots inside a root
 * already searched, and hands each remaining root to SearchFolder, which recurses into subfolders.
 * SearchFolder first collects a folder's entries, then reports its matching files mask by mask,
 * then descends. StopRequested is polled throughout, and a false return passes up through every
 * level and ends the whole walk.
 */
#include "atlas/core/util/file_search.h"

#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// Kernel and device trees: endless, or harmful to read.
constexpr std::array<std::string_view, 3> kSystemFolders = {"/proc", "/sys", "/dev"};

// A prefix counts only up to a "/" boundary: "/dev/shm" matches, "/devices" does not.
bool IsSystemFolder(const fs::path& folder)
{
    const std::string text = folder.string();
    return std::ranges::any_of(kSystemFolders, [&text](std::string_view system) {
        return text == system || (text.starts_with(system) && text[system.size()] == '/');
    });
}

// Compares path components, not characters, so "/home/a" lies inside "/home" and "/home2" does
// not; a folder equal to the root counts as inside.
bool IsInside(const fs::path& folder, const fs::path& root)
{
    const auto [rootEnd, folderAt] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    (void)folderAt;
    return rootEnd == root.end();
}

struct FolderEntry {
    std::string Name;
    bool Folder = false;
};

// The trailing "/" lets a name be appended directly; "/" stays "/".
std::string FolderText(const fs::path& folder)
{
    std::string text = folder.string();
    if (!text.ends_with('/'))
        text += '/';
    return text;
}

// Size and Modified stay 0 when neither stat nor lstat succeeds.
TFoundFile FoundFile(const std::string& folder, const std::string& name)
{
    TFoundFile file{folder, name, 0, 0};
    const std::string full = folder + name;
    struct stat info {};
    // A link to a file reports the file; a link to nothing reports the link itself.
    if (::stat(full.c_str(), &info) == 0 || ::lstat(full.c_str(), &info) == 0) {
        file.Size = static_cast<std::uint64_t>(info.st_size);
        file.Modified = info.st_mtime;
    }
    return file;
}

}  // namespace

// substr(0, npos) takes the rest of the text, so "" gives one empty piece, which matches nothing.
std::vector<std::string> SplitSearchMasks(std::string_view masks)
{
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t bar = masks.find('|');
        pieces.emplace_back(masks.substr(0, bar));
        if (bar == std::string_view::npos)
            return pieces;
        masks.remove_prefix(bar + 1);
    }
}

bool MatchesSearchMask(std::string_view name, std::string_view mask)
{
    if (mask.empty())
        return false;
    // fnmatch would need a dot in the name for "*.*", so the mask is answered here.
    if (mask == "*.*")
        return true;
    // Windows masks have no escapes: a backslash is an ordinary character.
    return ::fnmatch(std::string(mask).c_str(), std::string(name).c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

std::vector<fs::path> DefaultSearchRoots()
{
    const passwd* user = ::getpwuid(::getuid());
    const char* home = std::getenv("HOME");
    // A set, non-empty HOME wins over the password entry.
    std::string homeFolder = home != nullptr && *home != '\0' ? home : (user != nullptr ? user->pw_dir : "");
    const char* userName = std::getenv("USER");
    std::string name = userName != nullptr && *userName != '\0' ? userName : (user != nullptr ? user->pw_name : "");

    std::vector<fs::path> candidates;
    if (!homeFolder.empty())
        candidates.emplace_back(homeFolder);
    candidates.emplace_back("/media");
    if (!name.empty())
        candidates.emplace_back(fs::path("/run/media") / name);
    candidates.emplace_back("/mnt");

    std::vector<fs::path> roots;
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::is_directory(candidate, error))
            continue;
        // canonical resolves links, so two candidates naming the same real folder yield one root.
        const fs::path real = fs::canonical(candidate, error);
        if (!error && std::ranges::find(roots, real) == roots.end())
            roots.push_back(real);
    }
    return roots;
}

bool TFileSearchWalker::Search(const std::vector<fs::path>& roots)
{
    // Reset on each call, so only roots within one call are compared.
    searchedRoots_.clear();
    for (const fs::path& root : roots) {
        if (Stopped())
            return false;
        std::error_code error;
        fs::path folder = fs::weakly_canonical(root, error);
        if (error)
            folder = root.lexically_normal();
        if (!fs::is_directory(folder, error) || IsSystemFolder(folder))
            continue;
        // Only a root inside one searched earlier in the list is skipped, so the roots' order
        // decides which of two nested roots is walked on its own.
        if (std::ranges::any_of(searchedRoots_, [&folder](const fs::path& done) { return IsInside(folder, done); }))
            continue;
        searchedRoots_.push_back(folder);
        if (!SearchFolder(folder))
            return false;
    }
    return true;
}

bool TFileSearchWalker::SearchFolder(const fs::path& folder)
{
    if (Stopped())
        return false;
    const std::string folderText = FolderText(folder);
    if (OnFolder)
        OnFolder(folderText);

    std::vector<FolderEntry> entries;
    std::error_code error;
    // An unreadable folder gives no entries, so only the folder itself is reported; an error
    // partway keeps the entries read so far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (Stopped())
            return false;
        std::error_code entryError;
        // symlink_status describes the link itself, so a link to a file is stored as a file.
        const fs::file_status own = it->symlink_status(entryError);
        if (entryError)
            continue;
        // Links to folders are never followed; links to files (or to nothing) are files.
        if (fs::is_symlink(own) && fs::is_directory(it->status(entryError)))
            continue;
        entries.push_back({it->path().filename().string(), fs::is_directory(own)});
    }

    // Masks form the outer loop, giving the mask-by-mask order and one report per matching mask.
    for (const std::string& mask : masks_) {
        if (Stopped())
            return false;
        for (const FolderEntry& entry : entries) {
            if (Stopped())
                return false;
            if (!entry.Folder && MatchesSearchMask(entry.Name, mask) && OnFile)
                OnFile(FoundFile(folderText, entry.Name));
        }
    }

    for (const FolderEntry& entry : entries) {
        if (!entry.Folder)
            continue;
        const fs::path sub = folder / entry.Name;
        // Needed for a root such as "/", whose children include /proc.
        if (IsSystemFolder(sub))
            continue;
        if (!SearchFolder(sub))
            return false;
    }
    return true;
}

}  // namespace orvane::atlas
