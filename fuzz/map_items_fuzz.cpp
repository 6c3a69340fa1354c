// MapItems.xml comes out of atlas files that may be damaged or made elsewhere: any bytes must load
// as marker sets or fail with a message, the sets must rebuild over a genealogy, and what was
// loaded must write out in a form that reads back as sets of the same kinds. (Dates are written as
// text, and a date the parser only half understood may read back as another; text that is not
// UTF-8 is written with replacement characters; so the values may differ.)
// The shared form's value readers get the raw bytes too: the readers that never throw agree with
// those that do. Values that could not be read are read as their defaults, so what was written
// reads back without any.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/util/app_xml.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

using namespace orvane;

namespace {

// A small genealogy whose ids 1 .. 6 the files may name.
genealogy::TGenDatabase& Genealogy()
{
    static genealogy::TGenDatabase* database = [] {
        auto* made = new genealogy::TGenDatabase;
        genealogy::TGenReader builder(*made);
        genealogy::TGenIndiv* ann = builder.AddIndividual(1, "Ann", "Lee", genealogy::TGenSex::Female);
        genealogy::TGenIndiv* bob = builder.AddIndividual(2, "Bob", "Lee", genealogy::TGenSex::Male);
        genealogy::TGenPlace* leeds = builder.AddPlaceWithCoords(3, "Leeds, England", 53.8, -1.55, false, false);
        genealogy::TGenEventType* birth = builder.AddEventType(4, "Birth", "");
        genealogy::TGenEventType* lds = builder.AddEventType(5, "LDS Baptism", "");
        genealogy::TFlexDate date;
        date.Date1 = {1850, 3, 5, genealogy::TDateQualifier::None};
        builder.AddIndivEvent(birth, ann, date, leeds, "", "", true, false, false, false);
        builder.AddIndivEvent(lds, bob, {}, leeds, "", "", false, false, false, false);
        builder.AddFamilyEvent(birth, builder.AddFamily(6, bob, ann), date, leeds, "", "", true);
        return made;
    }();
    return *database;
}

void ReadValues(std::string_view text)
{
    try {
        const double value = atlas::AppXMLStrToFloat(text, -1.5);
        if (const std::optional<double> parsed = atlas::AppXMLParseFloat(text); parsed && *parsed != value)
            __builtin_trap();
    } catch (const atlas::EAppXMLError&) {
        if (atlas::AppXMLParseFloat(text))
            __builtin_trap();
    }
    try {
        const std::int32_t value = atlas::AppXMLStrToInt(text, -15);
        if (const std::optional<std::int32_t> parsed = atlas::AppXMLParseInt(text); parsed && *parsed != value)
            __builtin_trap();
    } catch (const atlas::EAppXMLError&) {
        if (atlas::AppXMLParseInt(text))
            __builtin_trap();
    }
    try {
        if (atlas::AppXMLStrToBool(text) != atlas::AppXMLParseBool(text))
            __builtin_trap();
    } catch (const atlas::EAppXMLError&) {
        if (atlas::AppXMLParseBool(text))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadValues(bytes.substr(0, 64));

    atlas::TOVMapItemList list(&Genealogy(), nullptr);
    try {
        list.LoadFromBytes(bytes);
    } catch (const atlas::EAppXMLError&) {
        return 0;
    }
    for (int index = 0; index < list.Count(); ++index)
        list.Items(index).Rebuild();
    const std::string written = list.SaveToBytes();

    atlas::TOVMapItemList again(&Genealogy(), nullptr);
    if (!again.LoadFromBytes(written).empty())
        __builtin_trap();
    if (again.Count() != list.Count())
        __builtin_trap();
    for (int index = 0; index < list.Count(); ++index)
        if (&again.Items(index).ItemClass() != &list.Items(index).ItemClass())
            __builtin_trap();
    (void)again.SaveToBytes();
    return 0;
}
