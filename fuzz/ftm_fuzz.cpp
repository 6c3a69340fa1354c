// Imports arbitrary streams as a Family Tree Maker database. The input is split in two: its
// first four bytes give the length of the individuals' stream "IND.DB" (cut to what follows),
// the rest after it is the auxiliary stream "AUX.DB". Chains that loop, lengths of 2^31 and
// numbers of blocks that are not there must end in an import, never in a loop without end or
// a read outside the streams.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "genealogy/ftm/ftm_database.h"
#include "genealogy/ftm/ftm_reader.h"
#include "genealogy/gen_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::genealogy;
    if (size < 4)
        return 0;
    const std::size_t declared = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    const std::size_t split = std::min(declared, size - 4);
    const auto* bytes = reinterpret_cast<const std::byte*>(data + 4);
    TFtmDatabase streams(std::vector<std::byte>(bytes, bytes + split), std::vector<std::byte>(bytes + split, bytes + (size - 4)));
    TGenDatabase database;
    TFTMReader reader(database);
    if (reader.ReadStreams(streams))
        database.CleanUp();
    return 0;
}
