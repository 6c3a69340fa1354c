#pragma once

// Reading a genealogy file with the registered reader for its name, for the commands that draw
// or check genealogy.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include "genealogy/gen_database.h"

namespace orvtool {

// The genealogy of a file read with the reader its name calls for; null, with the reason on
// `err` under `command`'s name, when no reader reads it or the reading fails.
std::unique_ptr<orvane::genealogy::TGenDatabase> ImportGenealogyFile(const std::filesystem::path& file,
                                                                     std::string_view command, std::ostream& err);
// The same into a given (empty) database; false with the reason on `err`.
bool ImportGenealogyInto(orvane::genealogy::TGenDatabase& database, const std::filesystem::path& file,
                         std::string_view command, std::ostream& err);

}  // namespace orvtool
