// Feeds arbitrary bytes to the place import's text readers: the first byte chooses tab-delimited
// or comma-separated text, the rest is the file. Every file must give rows and end, never crash
// or hang, and every field must be valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "atlas/core/import/text_data_reader.h"
#include "text/utf8.h"

using namespace orvane::atlas;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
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
            if (!orvane::text::IsValidUtf8(field))
                __builtin_trap();
    }
    return 0;
}
