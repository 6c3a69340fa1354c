#include "atlas/core/import/genealogy_import.h"

#include "atlas/core/util/locale_formats.h"

#include "genealogy/gen_database.h"
#include "genealogy/reader_registry.h"

#include <sys/stat.h>

namespace orvane::atlas {

namespace {

std::time_t FileModificationTime(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0 ? info.st_mtime : 0;
}

}  // namespace

bool GenealogyFileNeedsLoading(const genealogy::TGenDatabase& database, const std::string& fileName)
{
    return fileName != database.FileName;
}

bool LoadGenealogyFile(const TGenealogyImportHost& host, const std::string& fileName,
                       const genealogy::TGenReaderInfo& reader)
{
    genealogy::TGenDatabase& database = *host.Database;
    database.Clear();
    // All-numeric dates ("5/1/1900") are read in the user's order, as the user writes them.
    database.ImportDateOrder = ProgramDateOrder();
    const bool ok = database.Open(fileName, reader.ReaderClass);
    if (ok) {
        if (host.RecordImport)
            host.RecordImport({fileName, FileModificationTime(fileName)});
    } else {
        // The wizard skips loading a file whose name the database holds: a failed file must not
        // look loaded, or a retry after mending it would never read it.
        database.FileName.clear();
    }
    if (host.MarkModified)
        host.MarkModified();
    if (host.DataChanged)
        host.DataChanged();
    if (host.GoHome)
        host.GoHome();
    return ok;
}

}  // namespace orvane::atlas
