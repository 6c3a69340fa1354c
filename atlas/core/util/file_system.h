#pragma once

// Temporary files, whole folder trees and file dates.

#include <filesystem>

namespace orvane::atlas {

// The temporary folder: $TMPDIR when it names an existing folder, else /tmp.
std::filesystem::path TemporaryFolder();

// Creates a new, empty file named "~" and six system-chosen characters in TemporaryFolder(),
// atomically (no other process can have made or replaced it) and readable and writable by its
// owner only, and returns its full name. The caller owns the file and deletes it.
// Throws std::system_error when the file cannot be created.
std::filesystem::path CreateTempFileName();

// Creates a new, empty folder named like CreateTempFileName's files, atomically and open to its
// owner only, and returns its full name: the safe form of making a temporary file and putting a
// folder in its place. The caller owns the folder (DeleteFolderTree removes it).
// Throws std::system_error when the folder cannot be created.
std::filesystem::path CreateTempFolder();

// Deletes `folder` with everything in it, as far as it can: files are deleted whatever their
// permissions (folders are made writable by their owner first), subfolders are deleted the same
// way, except those whose names begin with "." which are left alone (their parents then stay).
// A symbolic link is removed as a link and never followed, so nothing outside the tree is
// touched, also when `folder` itself is a link (with or without a trailing separator). Failures are ignored: what cannot be deleted
// stays. A folder that does not exist is not an error.
void DeleteFolderTree(const std::filesystem::path& folder);

// The file's last-write time as a local date-time value (date_time.h), to the whole second.
// Throws std::filesystem::filesystem_error when the file cannot be examined (it does not exist).
double GetFileDateTime(const std::filesystem::path& fileName);

}  // namespace orvane::atlas
