// GenDB.xml comes out of atlas files that may be damaged or made elsewhere: any bytes must read
// or fail with a message, and whatever was read must write out again. The one-pass reader must
// read every input as the XML library's whole document tree reads it (the reader the program
// had before): the same genealogy, warnings and message, but for a NUL byte, which it names.
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/tests/gendb_xml_tree_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

using namespace orvane::genealogy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string differs = testing_support::CompareReadings(bytes, testing_support::ReadWithPullReader(bytes),
                                                                 testing_support::ReadWithTreeReader(bytes));
    if (!differs.empty()) {
        std::fprintf(stderr, "the one-pass reader differs from the document tree:\n%s\n", differs.c_str());
        __builtin_trap();
    }

    TGenDatabase database;
    TGenXMLReader reader(database);
    (void)reader.ReadBytes(bytes);
    database.CleanUp();
    for (const TGenEvent* event : database.Events)
        (void)event->GetSentence();
    const TGenXMLWriter writer(database);
    (void)writer.WriteToString();
    return 0;
}
