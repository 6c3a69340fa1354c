// Feeds arbitrary bytes to the place import's text readers: the first byte chooses tab-delimited
// or comma-separated text, the rest is the file. Every file must give rows and end, never crash
// or hang; every field must be valid UTF-8 without NULs, and the warnings stay within their limit.
// The same bytes as one comma-separated line must lose no text: the fields hold no more bytes
// than the line, and a line without quotes is its fields joined by commas.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/util/csv_line.h"
#include "text/utf8.h"

namespace {

void CheckLineSplit(std::string_view line)
{
    const std::vector<std::string> fields = orvane::atlas::SplitCSVLine(line);
    std::size_t bytes = 0;
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        bytes += fields[i].size();
        joined += (i == 0 ? "" : ",") + fields[i];
    }
    if (bytes > line.size())
        __builtin_trap();
    if (line.find('"') == std::string_view::npos && joined != line)
        __builtin_trap();
}

}  // namespace

using namespace orvane::atlas;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckLineSplit(bytes);
    std::unique_ptr<TTextDataReader> reader;
    if (data[0] & 1)
        reader = std::make_unique<TTabTextReader>("fuzz.txt", std::move(bytes));
    else
        reader = std::make_unique<TCommaTextReader>("fuzz.csv", std::move(bytes));
    std::vector<std::string> fields;
    std::size_t rows = 0;
    while (reader->ReadLine(fields)) {
        // Every row takes at least one line of the file.
        if (++rows > size)
            __builtin_trap();
        for (const std::string& field : fields)
            if (!orvane::text::IsValidUtf8(field) || field.find('\0') != std::string::npos)
                __builtin_trap();
    }
    // The end is known once reached, and the warnings stay within their limit.
    if (!reader->AtEnd() || reader->Warnings().size() > TTextDataReader::kMaxWarnings + 1)
        __builtin_trap();
    return 0;
}
