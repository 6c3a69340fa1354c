#pragma once

// The text form of a spatial database file for people and tools: the file's statistics and its
// catalogue as engine XML.

#include <cstddef>
#include <string>

namespace orvane::engine::sdb {

// Opens the file read-only (it creates, changes and replays nothing) and answers the one-line
// engine XML of its page statistics and catalogue. Raises EGException for a file it cannot read.
std::string DumpFile(const std::string& path, std::size_t cacheFrames = 1024);

}  // namespace orvane::engine::sdb
