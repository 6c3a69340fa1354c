#pragma once

// Bringing a genealogy file into the open atlas, without any window: what the "Import Genealogy"
// wizard (atlas/qt/import) does when its loading page shows, and the host interface through
// which the wizard reaches the atlas it fills. The atlas document and the main window fill the
// host; the wizard needs nothing else of them.
//
// Loading a file (LoadGenealogyFile):
// 1. the atlas's genealogy database is cleared;
// 2. the file is opened with the chosen reader, all-numeric dates read in the program's order of
//    day and month (ProgramDateOrder);
// 3. only when the reader succeeded, the import is recorded (file name, the file's modification
//    time) and the atlas marked modified; after a failure the database forgets the file name, so
//    that the same file can be loaded again once it has been mended;
// 4. the grids are told that their data changed and the Family Explorer goes home, whatever the
//    outcome (the database holds what the reader read up to its failure).

#include <ctime>
#include <functional>
#include <string>

namespace orvane::genealogy {
class TGenDatabase;
struct TGenReaderInfo;
}  // namespace orvane::genealogy
namespace orvane::places {
class TPlaceDB;
class TPersonalPlaceList;
}  // namespace orvane::places

namespace orvane::atlas {

// What the atlas configuration records of an import (its import type is Genealogy).
struct TGenealogyImportRecord {
    std::string FileName;
    std::time_t FileDate = 0;  // the file's last modification
};

// The atlas as the import wizard sees it. Only Database is required; every hook may be empty.
struct TGenealogyImportHost {
    // The atlas's genealogy database, which the wizard clears and fills.
    genealogy::TGenDatabase* Database = nullptr;
    // The gazetteer and the personal place dictionary for geocoding; null: the global data
    // module's (atlas/qt/globals), when there is one.
    const places::TPlaceDB* PlaceDB = nullptr;
    places::TPersonalPlaceList* PersonalPlaces = nullptr;

    // True when the atlas already records an import: the wizard is then refused with
    // "You have already imported a file." before it opens.
    std::function<bool()> AlreadyImported;
    // Records a successful import in the atlas configuration.
    std::function<void(const TGenealogyImportRecord&)> RecordImport;
    // Marks the atlas as modified (after loading and after geocoding).
    std::function<void()> MarkModified;
    // Tells the grids of individuals, event types and places that their data changed.
    std::function<void()> DataChanged;
    // Sends the Family Explorer to its home page.
    std::function<void()> GoHome;
    // "Yes, help me add genealogy markers": adds a genealogy marker set and opens its editor.
    std::function<void()> AddGenealogyMarkers;
};

inline constexpr const char* kAlreadyImportedMessage = "You have already imported a file.";

// Whether the file must be loaded: its name differs (exactly) from the file in the database.
bool GenealogyFileNeedsLoading(const genealogy::TGenDatabase& database, const std::string& fileName);

// The steps of the class comment. True when the reader succeeded; on failure the reason is the
// database's LastError().
bool LoadGenealogyFile(const TGenealogyImportHost& host, const std::string& fileName,
                       const genealogy::TGenReaderInfo& reader);

}  // namespace orvane::atlas
