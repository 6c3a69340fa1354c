// Feeds arbitrary bytes to the GEDCOM parser and to the reader that fills a genealogy database
// from it: every character set, line break and tree shape must end in a result or a clean
// error, never a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "genealogy/gedcom/gedcom_parser.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"

namespace {

using orvane::genealogy::GedcomTagNames;
using orvane::genealogy::TGedcomFile;
using orvane::genealogy::TGedcomTagSet;

TGedcomTagSet EveryTag()
{
    TGedcomTagSet tags;
    for (const auto name : GedcomTagNames)
        tags.add(name);
    return tags;
}

std::size_t CountLines(const orvane::genealogy::TGedcomItem& item)
{
    std::size_t count = 1;
    for (const auto* sub : item.Subs())
        count += CountLines(*sub);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TGedcomTagSet tags = EveryTag();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream input(bytes);
    TGedcomFile file;
    file.LoadFromStream(input, tags);
    std::size_t lines = 0;
    for (const auto* record : file.Individuals())
        lines += CountLines(*record);
    if (lines > size)
        __builtin_trap();  // every kept line needs at least one byte of input

    std::istringstream again(bytes);
    orvane::genealogy::TGenDatabase database;
    orvane::genealogy::TGedcomReader reader(database);
    if (reader.ReadStream(again))
        database.CleanUp();
    return 0;
}
