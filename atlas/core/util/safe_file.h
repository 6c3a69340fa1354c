#pragma once

// Writing a user's file without ever leaving it half written: the content goes into a new file
// beside the target, which replaces the target only when everything was written.

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace orvane::atlas {

// Calls `write` with the name of a new, empty file in the target's folder (owner-only until
// renamed), then renames it over `target`, whose permissions it takes when the target existed
// (else the usual ones for a new file). When `write` throws, or the rename fails, the new file
// is removed, the target is left as it was and the exception goes on (std::system_error for a
// failed creation or rename).
void ReplaceFileAtomically(const std::filesystem::path& target,
                           const std::function<void(const std::filesystem::path& temporary)>& write);

// The same for text written to a stream; a stream that fails while writing throws
// std::system_error and leaves the target as it was.
void WriteFileAtomically(const std::filesystem::path& target, const std::function<void(std::ostream& out)>& write);

}  // namespace orvane::atlas
