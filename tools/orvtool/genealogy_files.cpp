/*
 * Opens a genealogy file with the registered reader chosen by its name. The database is either one
 * the caller owns or a new one handed back. Both functions register the readers first and look the
 * reader up by the bare file name. Both write any failure to `err` as "orvtool COMMAND: reason".
 */
#include "genealogy_files.h"

#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

namespace orvtool {

// The caller owns the database here, so fields can be set on it before the file is opened.
bool ImportGenealogyInto(orvane::genealogy::TGenDatabase& database, const std::filesystem::path& file,
                         std::string_view command, std::ostream& err)
{
    orvane::genealogy::RegisterGenealogyReaders();
    // filename() drops the folders, so only the name and its extension decide which reader is
    // used.
    const orvane::genealogy::TGenReaderInfo* reader = orvane::genealogy::FindGenReaderForFile(file.filename().string());
    if (!reader) {
        err << "orvtool " << command << ": no registered reader reads files like " << file.string() << "\n";
        return false;
    }
    if (!database.Open(file.string(), reader->ReaderClass)) {
        err << "orvtool " << command << ": " << database.LastError() << "\n";
        return false;
    }
    return true;
}

std::unique_ptr<orvane::genealogy::TGenDatabase> ImportGenealogyFile(const std::filesystem::path& file,
                                                                     std::string_view command, std::ostream& err)
{
    // The library is linked statically: naming the readers here keeps them in the program.
    orvane::genealogy::RegisterGenealogyReaders();
    const orvane::genealogy::TGenReaderInfo* reader = orvane::genealogy::FindGenReaderForFile(file.filename().string());
    if (!reader) {
        err << "orvtool " << command << ": no registered reader reads files like " << file.string() << "\n";
        return nullptr;
    }
    auto database = std::make_unique<orvane::genealogy::TGenDatabase>();
    // If Open fails, the new database is discarded and the caller sees only null. The reason is on
    // `err`.
    if (!database->Open(file.string(), reader->ReaderClass)) {
        err << "orvtool " << command << ": " << database->LastError() << "\n";
        return nullptr;
    }
    return database;
}

}  // namespace orvtool
