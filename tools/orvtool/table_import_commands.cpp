// Commands for the table files behind some genealogy formats: a dBASE/FoxPro table listed field
// by field and record by record.
#include "command.h"

#include "genealogy/velquist/foxpro_database.h"

#include <ostream>
#include <string>

namespace orvtool {
namespace {

using orvane::genealogy::TFoxProDatabase;

int dumpDbf(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool dbf-dump FILE\n";
        return 2;
    }
    TFoxProDatabase table(call.args[0]);
    // An inactive table is reported as a missing file and exits with 1.
    if (!table.GetActive()) {
        call.err << "dbf-dump: " << call.args[0] << " does not exist\n";
        return 1;
    }
    // Prints both the counted records and the count stored in the header, so a mismatch between
    // them shows.
    call.out << "records " << table.RecordCount() << " (header says " << table.DeclaredRecordCount() << ")\n"
             << "header size " << table.HeaderSize() << "\nrecord size " << table.RecordSize() << "\n";
    // A type byte below a space prints as "?" to keep the line readable.
    for (const auto& field : table.Fields())
        call.out << "field " << field.Name << " " << (field.Type >= ' ' ? std::string(1, field.Type) : "?")
                 << " offset " << field.Offset << " length " << field.Length << "\n";
    // Walks the records until Eof and still lists deleted ones, flagged after the record number.
    for (; !table.Eof(); table.Next()) {
        call.out << table.RecNo() << (table.IsDeleted() ? " deleted" : "") << ":";
        // The field values are joined with " | ", and the first is preceded by a single space.
        for (std::size_t i = 0; i < table.Fields().size(); ++i)
            call.out << (i == 0 ? " " : " | ") << table.GetFieldString(static_cast<int>(i));
        call.out << "\n";
    }
    return 0;
}

const CommandRegistration dbfDump{{"dbf-dump", "FILE",
                                   "lists a dBASE/FoxPro table: its fields, then one line per record (deleted ones "
                                   "marked)",
                                   dumpDbf}};

}  // namespace
}  // namespace orvtool
