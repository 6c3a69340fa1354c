#pragma once

// Replacing a file so that it is never half written, never lost in a crash and never written
// through a link someone planted: the new content goes into a fresh file beside the target
// (created exclusively, so no existing name, link or not, is ever opened), reaches the disk, and
// is renamed over the target; the rename itself is then made durable. On any failure the target
// is left as it was and the fresh file is removed.
//
// A target that is a symbolic link stays one: the file it names (through every link in turn) is
// the one replaced, by a fresh file in that file's own folder. A target that exists but is no
// regular file (a named pipe, a device, a folder, a socket; or a link to one) is refused before
// anything is written, and left as it is: opened, a pipe would wait for a reader and a device
// would take the bytes. A file without write permission for this user in its mode bits is
// refused (EACCES) as well, also for a process that may write anything (root), as a plain open
// for writing would refuse it.
//
// The fresh file is named ".NAME.orvane-partial-XXXXXX" after the target's NAME (cut short when
// the whole would pass the system's longest name): a mark no user writes, so that the program
// never takes a file of the user's for one of its own. It holds a lock (flock) while it is
// written. One that a killed process left behind is removed the next time its target is saved,
// never when it is opened: a regular file of exactly that name, owned by this user, whose lock no
// one holds and which has not changed for a minute (a save on another machine sharing the folder
// may hold a lock this one cannot see, but it keeps its file changing). The private folders of
// ReplaceFileThroughPath carry the same mark, the same lock, and go by the same rule.
//
// Every writer of a file the program replaces goes through here.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string_view>
#include <system_error>

namespace orvane::engine {

// A replacement under way: the fresh file beside `target`, open for writing. Commit() puts it in
// the target's place; a replacement destroyed without a commit removes it.
//
// Errors are std::system_error whose text names the step that failed and the file, followed by
// the system's words for the cause ("Cannot write atlas.orvl: No space left on device").
class TGFileReplacement {
public:
    // Creates the fresh file, after removing what killed saves of the target left; throws when
    // the target's folder does not take it, or the target may not be written (see above).
    explicit TGFileReplacement(std::filesystem::path target);
    ~TGFileReplacement();
    TGFileReplacement(const TGFileReplacement&) = delete;
    TGFileReplacement& operator=(const TGFileReplacement&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    // The fresh file's name, for writers that can only write to a name.
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Appends bytes to the fresh file.
    void Write(std::span<const std::byte> bytes);
    void Write(std::string_view bytes);

    // Syncs the fresh file, gives it the target's permissions (those of a new file when there
    // was no target), renames it over the target and syncs the folder.
    void Commit();

private:
    [[noreturn]] void Fail(std::string_view step, int error) const;

    std::filesystem::path target_;
    // The file replaced: the target, or the file a link there names.
    std::filesystem::path replaced_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Throws as a replacement of `target` would before writing anything, when the target may not be
// replaced (see above): for writers that must write several files side by side in place.
void CheckReplaceableTarget(const std::filesystem::path& target);

// Replaces `target` with `bytes`.
void ReplaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes);

// Replaces `target` with what `write` puts on the stream. A stream that fails, or `write`
// throwing, leaves the target as it was (the exception goes on).
void ReplaceFileWithStream(const std::filesystem::path& target, const std::function<void(std::ostream& out)>& write);

// For writers that must be handed a name (libraries that open files themselves, or write files of
// their own beside it): `write` makes the file at the name it is given, inside a private folder
// made beside the target (and locked while `write` runs); that file then replaces the target as
// above and the folder goes.
void ReplaceFileThroughPath(const std::filesystem::path& target,
                            const std::function<void(const std::filesystem::path& file)>& write);

}  // namespace orvane::engine
