// orvtool mapitems-roundtrip: reads a MapItems.xml file into marker sets and writes them again,
// optionally over the genealogy their people and event types refer to.
#include <memory>
#include <string>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/ui/message_service.h"
#include "command.h"
#include "genealogy/gen_database.h"
#include "genealogy_files.h"

namespace {

// The first two arguments not starting with "--" become IN and OUT, in that order. --genealogy
// takes the next argument. A third positional argument or any other "--" option exits 2.
int MapItemsRoundTrip(const orvtool::Invocation& call)
{
    std::string in, out, genealogy;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& argument = call.args[i];
        if (argument == "--genealogy" && i + 1 < call.args.size())
            genealogy = call.args[++i];
        else if (in.empty() && !argument.starts_with("--"))
            in = argument;
        else if (out.empty() && !argument.starts_with("--"))
            out = argument;
        else {
            call.err << "orvtool mapitems-roundtrip: unexpected argument " << argument << "\n";
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        call.err << "orvtool mapitems-roundtrip: IN.xml and OUT.xml are required\n";
        return 2;
    }
    std::unique_ptr<orvane::genealogy::TGenDatabase> database;
    // Without --genealogy the database stays null, and the list is built over nullptr. When an
    // import fails, ImportGenealogyFile's message stands and the command exits 1.
    if (!genealogy.empty() && !(database = orvtool::ImportGenealogyFile(genealogy, "mapitems-roundtrip", call.err)))
        return 1;
    // Errors are shown by the message service, which without windows writes them to stderr.
    orvane::atlas::TOVMapItemList list(database.get(), nullptr);
    // A load failure is shown through the message service and stops the command before anything is
    // written.
    if (const orvane::atlas::TFileResult read = list.LoadFromFile(in); !read) {
        orvane::atlas::ShowErrorMessage(read.Error);
        return 1;
    }
    // One line per marker set: its item type, or "item" when the type is empty, then a tab and its
    // title.
    for (int index = 0; index < list.Count(); ++index) {
        const orvane::atlas::TOVMapItem& item = list.Items(index);
        const std::string_view itemType = item.ItemClass().ItemType;
        call.out << (itemType.empty() ? "item" : itemType) << "\t" << item.Title() << "\n";
    }
    // Saving happens only after the listing, so the listing is printed even when the write fails.
    // Such a failure is shown and gives exit 1.
    const orvane::atlas::TFileResult written = list.SaveToFile(out);
    if (!written)
        orvane::atlas::ShowErrorMessage(written.Error);
    return written ? 0 : 1;
}

const orvtool::CommandRegistration mapItemsRoundTrip{
    {"mapitems-roundtrip", "IN.xml OUT.xml [--genealogy FILE]",
     "reads the marker sets of a MapItems.xml file and writes them again; people and event types are looked up "
     "in the genealogy file (without one they are dropped); prints each set's kind and title",
     MapItemsRoundTrip}};

}  // namespace
