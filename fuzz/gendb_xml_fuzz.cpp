// GenDB.xml comes out of atlas files that may be damaged or made elsewhere: any bytes must read
// or fail with a message, and whatever was read must write out again.
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace orvane::genealogy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TGenDatabase database;
    TGenXMLReader reader(database);
    (void)reader.ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    database.CleanUp();
    for (const TGenEvent* event : database.Events)
        (void)event->GetSentence();
    const TGenXMLWriter writer(database);
    (void)writer.WriteToString();
    return 0;
}
