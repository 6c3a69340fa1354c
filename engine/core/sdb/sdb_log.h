#pragma once

#include <string>

namespace orvane::engine::sdb {

// Reports a storage error that does not stop the caller (a journal left untouched, a flush that
// failed in a destructor) on the engine's error log.
void LogStorageError(const std::string& text);

}  // namespace orvane::engine::sdb
