// Opens arbitrary bytes as a PAF 5 database and imports them: every damage must end in an
// import or an EPaf5Error, never in a read outside the bytes, a loop without end or an
// allocation beyond what the bytes can hold, whatever counts the header claims.
#include <cstddef>
#include <cstdint>
#include <span>

#include "genealogy/gen_database.h"
#include "genealogy/paf/paf5_database.h"
#include "genealogy/paf/paf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::genealogy;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    try {
        const TPaf5Database file(bytes);
        for (const auto& layout : {paf::kIndividual, paf::kFamily, paf::kChildLink, paf::kEvent, paf::kEventType})
            for (const TPafRecordRange range : file.LocatableRecords(layout))
                if (range.Last < range.First || file.RecordAddress(range.Last, layout) == 0)
                    __builtin_trap();  // a range that cannot be located
    } catch (const EPaf5Error&) {
    }
    TGenDatabase database;
    TPAFReader reader(database);
    try {
        if (reader.ReadBytes(bytes))
            database.CleanUp();
    } catch (const EPaf5Error&) {
    }
    return 0;
}
