// Feeds Access (Jet 4) files to libmdb and the Legacy reader on top of it. An input of at least
// one page is a whole file; a shorter one is a list of byte changes (3-byte little-endian
// offset, new byte) applied to a valid file from the fixture writer, which reaches the row and
// table-definition code that random whole files rarely get to. A crash inside libmdb goes to the
// issue's notes with its input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "fixtures/genealogy/legacy_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/gen_database.h"
#include "genealogy/legacy/legacy_mdb_source.h"
#include "genealogy/legacy/legacy_reader.h"

namespace {

const std::vector<std::byte>& validFile()
{
    static const std::vector<std::byte> file = [] {
        orvane::genealogy::TGenDatabase tree;
        orvane::genealogy::fixtures::LoadSyntheticTree(tree, {12, 5});
        return orvane::genealogy::fixtures::WriteJet4Database(orvane::genealogy::fixtures::LegacyTables(tree));
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::byte> file;
    if (size >= 4096) {
        file.assign(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    } else {
        file = validFile();
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            const std::size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % file.size();
            file[offset] = static_cast<std::byte>(data[at + 3]);
        }
    }
    try {
        orvane::genealogy::TLegacyMdbSource source(file);
        orvane::genealogy::TGenDatabase genealogy;
        orvane::genealogy::TLegacyReader reader(genealogy);
        if (reader.ReadSource(source))
            genealogy.CleanUp();
    } catch (const std::exception&) {
        // A damaged file's documented outcome.
    }
    return 0;
}
