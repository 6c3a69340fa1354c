// Geocoding and file search commands: a genealogy file imported and its places geocoded by the
// program's rule, and the file search's walk over folders.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/util/file_search.h"
#include "command.h"
#include "fixed_text.h"
#include "genealogy/gen_database.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"
#include "places/personal_places.h"
#include "places/place_db.h"

namespace {

namespace fs = std::filesystem;
using orvtool::CommandRegistration;
using orvtool::Invocation;
using namespace orvane::atlas;

// The gazetteer scripts/build-placedb.sh builds, beside the build's tools.
fs::path builtPlaceDB()
{
    // Reading /proc/self/exe gives the running executable's path. Three parent_path steps then
    // move up to the build folder, for example "/b/tools/orvtool/orvtool" becomes
    // "/b/app/PlaceDB.dat". If the link cannot be read, a relative path is used instead, resolved
    // from the current folder.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("app/PlaceDB.dat") : executable.parent_path().parent_path().parent_path() / "app" / "PlaceDB.dat";
}

std::string Degrees(double value)
{
    // Five decimals with "." as separator, whatever the locale.
    return orvtool::FixedText(value, 5);
}

// Reads the options, picks a reader by file name, and loads the gazetteer and the optional
// personal list. It then opens the genealogy file and runs the geocoding loop, whose callbacks
// print one line per place, and prints the counts at the end. Usage errors exit with 2; failure to
// load or open exits with 1.
int Geocode(const Invocation& call)
{
    orvane::genealogy::RegisterGenealogyReaders();
    std::string fileName;
    fs::path placeDBFile = builtPlaceDB();
    std::optional<fs::path> personalFile;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& argument = call.args[i];
        // Both --placedb and --personal take the next argument, and a repeat overrides the earlier
        // value. Given last, with nothing after it, either one falls through to the else branch
        // and is reported as an unexpected argument.
        if ((argument == "--placedb" || argument == "--personal") && i + 1 < call.args.size()) {
            (argument == "--placedb" ? placeDBFile : personalFile.emplace()) = call.args[++i];
        } else if (fileName.empty() && !argument.starts_with("--")) {
            fileName = argument;
        } else {
            call.err << "geocode: unexpected argument " << argument << "\n";
            return 2;
        }
    }
    if (fileName.empty()) {
        call.err << "usage: orvtool geocode FILE [--placedb FILE] [--personal FILE]\n";
        return 2;
    }
    // The reader is checked before the gazetteer is loaded, so a file name no reader accepts fails
    // before any loading work.
    const auto* reader = orvane::genealogy::FindGenReaderForFile(fs::path(fileName).filename().string());
    if (reader == nullptr) {
        call.err << "geocode: no registered reader reads files like " << fileName << "\n";
        return 1;
    }

    std::unique_ptr<orvane::places::TPlaceDB> gazetteer;
    orvane::places::TPersonalPlaceList personal;
    try {
        // Both loads share one try block, and any std::exception from them exits with 1. A load
        // warning is printed but does not stop the run. It is checked even when no personal file
        // was given.
        gazetteer = std::make_unique<orvane::places::TPlaceDB>(placeDBFile);
        if (personalFile)
            personal.LoadFromFile(*personalFile);
        if (!personal.LoadWarning().empty())
            call.err << "geocode: " << personal.LoadWarning() << "\n";
    } catch (const std::exception& error) {
        call.err << "geocode: " << error.what() << "\n";
        return 1;
    }

    orvane::genealogy::TGenDatabase database;
    if (!database.Open(fileName, reader->ReaderClass)) {
        call.err << "geocode: " << database.LastError() << "\n";
        return 1;
    }

    TPlaceSearch search;
    search.SetPlaceDB(gazetteer.get());
    search.SetPersonalPlaces(&personal);
    TGeocodingLoopSteps steps;
    // A place the import gave a position (a MAP of the file, or a temple code) is not geocoded:
    // it is listed as taken from the file.
    std::size_t fromFile = 0;
    // Advance prints only targets that have a genealogy place and are already geocoded, meaning
    // their position came from the import. Every other target is left to AddPlace.
    steps.Advance = [&](const TGeocodeTarget& target) {
        const orvane::genealogy::TGenPlace* place = target.GenealogyPlace();
        if (place == nullptr || !target.IsGeocoded())
            return;
        ++fromFile;
        // The stored coordinates are scaled by ten million before division. For example, a stored
        // 515000000 prints as 51.50000.
        call.out << "file\t" << target.SearchText() << "\t" << place->GetFullName() << "\t"
                 << Degrees(place->Latitude / 10'000'000.0) << ", " << Degrees(place->Longitude / 10'000'000.0) << "\n";
    };
    // Places left for the user although the gazetteer had a best match, which it was not sure of.
    std::size_t notSure = 0;
    // Adds the match's name and position to the current line without ending it. The caller writes
    // the newline.
    const auto writeHit = [&](const orvane::places::TPlaceDBSearchResult& hit) {
        call.out << "\t" << hit.GetFullName() << "\t" << Degrees(hit.Latitude) << ", " << Degrees(hit.Longitude);
    };
    TGeocodingRun run;
    steps.AddPlace = [&](const TGeocodeTarget& target) {
        // `run` is shared by every call and by the loop, so places held back here can be settled
        // once later places have been seen.
        const TGeocodeOutcome outcome = GeocodePlace(search, target, run);
        // A held place prints nothing at this point. Its line is written by Settled once its
        // outcome is known.
        if (outcome == TGeocodeOutcome::Held)
            return outcome;  // printed once settled
        call.out << GeocodeOutcomeName(outcome) << "\t" << target.SearchText();
        // Dictionary and gazetteer outcomes print the sure match. An unmatched place whose search
        // still selected a result prints the doubt and that result, and counts toward notSure.
        // Other outcomes print only the search text.
        if (outcome == TGeocodeOutcome::Dictionary || outcome == TGeocodeOutcome::Gazetteer) {
            writeHit(*search.SureResult());
        } else if (outcome == TGeocodeOutcome::Unmatched && search.SelectedResult() != nullptr) {
            ++notSure;
            call.out << "\t" << orvane::places::PlaceDBDoubtText(search.Doubt());
            writeHit(*search.SelectedResult());
        }
        call.out << "\n";
        return outcome;
    };
    // A bare town's name, held back: taken where the file's other places lie, else left with why.
    steps.Settled = [&](const THeldPlace& place, TGeocodeOutcome outcome) {
        // Called for each held place once it is decided. An unmatched one adds the no-other-place
        // text and counts toward notSure. The hit is printed in both cases.
        call.out << GeocodeOutcomeName(outcome) << "\t" << place.Target.SearchText();
        if (outcome == TGeocodeOutcome::Unmatched) {
            ++notSure;
            call.out << "\t" << kNoOtherPlaceInItsCountry;
        }
        writeHit(place.Hit);
        call.out << "\n";
    };
    // Most totals come from the loop. notSure and fromFile are counted by the callbacks above, and
    // the number of searches comes from `search`.
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(database), steps, run);
    call.out << "places " << counts.Places << "\n"
             << "dictionary " << counts.Dictionary << "\n"
             << "gazetteer " << counts.Gazetteer << "\n"
             << "unmatched " << counts.Unmatched << "\n"
             << "unmatched with a best match not sure " << notSure << "\n"
             << "skipped " << counts.Skipped << "\n"
             << "from the file " << fromFile << "\n"
             << "gazetteer searches " << search.GazetteerSearches() << "\n";
    return 0;
}

// The first argument is the masks and any further arguments are folders; with none given, the
// default roots are searched. Each match is printed with its path, size and local modified time,
// then a total line.
int FindFiles(const Invocation& call)
{
    if (call.args.empty()) {
        call.err << "usage: orvtool find-files MASKS [FOLDER...]\n";
        return 2;
    }
    std::vector<fs::path> roots(call.args.begin() + 1, call.args.end());
    if (roots.empty())
        roots = DefaultSearchRoots();
    std::size_t found = 0;
    TFileSearchWalker walker(call.args[0]);
    walker.OnFile = [&](const TFoundFile& file) {
        // If localtime_r fails, `date` stays empty and the line ends with an empty time column.
        char date[32] = "";
        if (std::tm local{}; localtime_r(&file.Modified, &local) != nullptr)
            std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
        call.out << file.Folder << file.Name << "\t" << file.Size << "\t" << date << "\n";
        ++found;
    };
    walker.Search(roots);
    // "file" is singular only when exactly one was found, so none gives "0 files found.".
    call.out << found << (found == 1 ? " file" : " files") << " found.\n";
    return 0;
}

const CommandRegistration geocode{
    {"geocode", "FILE [--placedb FILE] [--personal FILE]",
     "imports a genealogy file and geocodes its places by the program's rule (personal dictionary, then the "
     "gazetteer's clear best match when it is sure of it, a bare town's name only in a country of the file's other "
     "places); prints each place's outcome ('file' for a place whose position the file gave, which is kept; "
     "'skipped' for a text that says there is no place; for a place left unmatched although the gazetteer had a "
     "best match, why it was not sure and that match), then the counts",
     Geocode}};

const CommandRegistration findFiles{
    {"find-files", "MASKS [FOLDER...]",
     "walks the folders (default: home, /media, /run/media/USER, /mnt) as the file search does and prints the files "
     "matching the masks (joined by |), never following links to folders",
     FindFiles}};

}  // namespace
