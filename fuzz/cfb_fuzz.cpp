// Opens arbitrary bytes as a compound file, lists its streams and reads each of them: every
// damage must end in an ECompoundFileError or a shorter stream, never in a read outside the
// bytes, a loop without end or a stream longer than the bytes could hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "genealogy/cfb/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::genealogy;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    try {
        const CompoundFile file(bytes);
        for (const CompoundFileStream& stream : file.streams()) {
            try {
                const auto read = file.readStream(stream.path);
                if (read && read->size() > size)
                    __builtin_trap();  // more bytes than the file holds
            } catch (const ECompoundFileError&) {
            }
        }
    } catch (const ECompoundFileError&) {
    }
    return 0;
}
