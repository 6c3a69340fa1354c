// A spreadsheet the place import reads, through FreeXL: any file must give rows and end, or be
// refused with ETextDataError, and never cost more than a few times its size.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_text_reader.h"

namespace {

const std::filesystem::path& FilePath()
{
    static const std::filesystem::path path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("orvane-xls-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder / "input.xls";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::atlas;
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        TXlsTextReader reader(FilePath(), '.');
        std::vector<std::string> fields;
        while (reader.ReadLine(fields)) {
        }
    } catch (const ETextDataError&) {
    }
    return 0;
}
