/*
 * Writes the text to standard error after "Error ", ending with a newline.
 */
#include "engine/core/sdb/sdb_log.h"

#include <iostream>

namespace orvane::engine::sdb {

void LogStorageError(const std::string& text)
{
    std::cerr << "Error " << text << '\n';
}

}  // namespace orvane::engine::sdb
