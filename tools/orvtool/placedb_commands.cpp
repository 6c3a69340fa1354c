// Gazetteer subcommands: build "PlaceDB.dat" from the GeoNames data installed at setup, check a
// file, and search it by name.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "command.h"
#include "engine/core/base/file_replacement.h"
#include "fixed_text.h"
#include "number_arguments.h"
#include "places/place_db.h"
#include "places/place_db_builder.h"
#include "places/place_db_check.h"
#include "places/place_db_evaluation.h"

namespace {

using orvtool::CommandRegistration;
using orvtool::Invocation;
using orvtool::ParseNumber;
namespace fs = std::filesystem;
namespace places = orvane::places;

// The node_modules folder that scripts/build-placedb.sh fills, beside the build's tools.
fs::path defaultDataFolder()
{
    // read_symlink on /proc/self/exe yields the running executable's path on Linux. When it fails,
    // the relative fallback is resolved against the current directory instead.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "data/node_modules";
    // Three parent_path steps drop the file name and then two folders. For example,
    // /x/build/tools/orvtool becomes /x/build/tools, then /x/build, then /x, giving
    // /x/data/node_modules.
    return executable.parent_path().parent_path().parent_path() / "data" / "node_modules";
}

// The data's release date, kept beside the pinned versions so that every build of the same data
// is byte for byte the same.
std::optional<std::uint32_t> releaseDate(const fs::path& dataFolder)
{
    // package.json is read from the folder that holds the data folder: data/node_modules leads to
    // data/package.json.
    std::ifstream in(dataFolder.parent_path() / "package.json");
    if (!in)
        return std::nullopt;
    // Parsing with exceptions turned off returns a discarded value for malformed JSON instead of
    // throwing, so a broken file only means no date.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    // Only an unsigned integer counts. A string such as "20240101" or a negative number gives no
    // date.
    if (json.is_discarded() || !json.contains("geonamesRelease") || !json["geonamesRelease"].is_number_unsigned())
        return std::nullopt;
    return json["geonamesRelease"].get<std::uint32_t>();
}

// Reads option pairs, settles the release date, builds the whole file in memory, replaces the
// target with its bytes, then prints the build report as tab-separated label and count lines. Exit
// codes are 2 for usage, 1 for a missing date and 0 for success.
int buildPlaceDB(const Invocation& call)
{
    std::optional<fs::path> out;
    fs::path data = defaultDataFolder();
    std::optional<std::uint32_t> date;
    // Arguments are read as name/value pairs; the loop stops at the first name it does not know,
    // and a lone trailing argument is never read as a name.
    for (std::size_t i = 0; i + 1 < call.args.size(); i += 2) {
        const std::string& option = call.args[i];
        if (option == "--out")
            out = call.args[i + 1];
        else if (option == "--data")
            data = call.args[i + 1];
        else if (option == "--date")
            date = static_cast<std::uint32_t>(std::stoul(call.args[i + 1]));
        else
            break;
    }
    // An odd argument count means some name lacks its value; together with a missing --out, this
    // prints usage and exits 2.
    if (!out || call.args.size() % 2 != 0) {
        call.err << "usage: orvtool placedb-build --out FILE [--data DIR] [--date YYYYMMDD]\n";
        return 2;
    }
    // A target that cannot be replaced is refused before the long build.
    orvane::engine::CheckReplaceableTarget(*out);
    // An explicit --date wins; package.json is consulted only when it is absent.
    if (!date)
        date = releaseDate(data);
    if (!date) {
        call.err << "placedb-build: no release date: give --date or a package.json with geonamesRelease beside "
                 << data.string() << "\n";
        return 1;
    }
    // The timing covers both the build and the file write.
    const auto start = std::chrono::steady_clock::now();
    const auto build = places::BuildPlaceDBFromGeoNames(places::TPlaceDBSources::InNodeModules(data), *date);
    // The built bytes are viewed as chars through a string_view, so nothing is converted before
    // the file is replaced.
    orvane::engine::ReplaceFileWithBytes(
        *out, std::string_view(reinterpret_cast<const char*>(build.Bytes.data()), build.Bytes.size()));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& report = build.Report;
    call.out << "countries\t" << report.Countries << "\n"
             << "first-level divisions\t" << report.FirstLevelDivisions << "\n"
             << "second-level divisions\t" << report.SecondLevelDivisions << "\n"
             << "populated places\t" << report.PopulatedPlaces << "\n"
             << "attached to a higher level\t" << report.AttachedHigher << "\n"
             << "given alternate names\t" << report.MatchedOlderExtract << "\n"
             << "bytes\t" << build.Bytes.size() << "\n";
    call.out << "seconds\t" << orvtool::FixedText(seconds, 1) << "\n";
    return 0;
}

// Opening the file can throw EPlaceDBError, and CheckPlaceDB returns an optional fault text.
// Either one is printed to standard output with exit 1; otherwise "ok" is printed with exit 0.
int checkPlaceDB(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool placedb-check FILE\n";
        return 2;
    }
    try {
        const places::TPlaceDB db{fs::path(call.args[0])};
        if (const auto fault = places::CheckPlaceDB(db)) {
            call.out << *fault << "\n";
            return 1;
        }
    } catch (const places::EPlaceDBError& error) {
        call.out << error.what() << "\n";
        return 1;
    }
    call.out << "ok\n";
    return 0;
}

// A null best gives "best\t-". Otherwise latitude and longitude are written to 7 decimals,
// followed by the full name, all tab-separated.
std::string bestLine(const places::TPlaceDBSearchResult* best)
{
    if (best == nullptr)
        return "best\t-";
    return "best\t" + orvtool::FixedText(best->Latitude, 7) + "\t" + orvtool::FixedText(best->Longitude, 7) + "\t" + best->GetFullName();
}

// With FILE alone it reads texts from standard input; with FILE and TEXT it lists every hit and
// then the best line. Any other argument count prints usage and exits 2.
int searchPlaceDB(const Invocation& call)
{
    if (call.args.empty() || call.args.size() > 2) {
        call.err << "usage: orvtool placedb-search FILE [TEXT]\n";
        return 2;
    }
    const places::TPlaceDB db{fs::path(call.args[0])};
    // One results object is reused for every search made by this call.
    places::TPlaceDBSearchResults results;
    if (call.args.size() == 1) {
        // One text a line from standard input, one best line each: geocoding many at once.
        std::string text;
        // Reads until end of input, and each line, even an empty one, produces exactly one output
        // line.
        while (std::getline(std::cin, text))
            call.out << bestLine(db.Search(text, results, false)) << "\n";
        return 0;
    }
    // Search returns the best hit, or null, while results collects all the hits that are printed
    // below.
    const auto* best = db.Search(call.args[1], results, false);
    for (std::size_t i = 0; i < results.Count(); ++i) {
        const auto& hit = results.Items(i);
        // Columns are score and quality to 4 decimals, then position to 7 decimals, then the full
        // name.
        call.out << orvtool::FixedText(hit.Score, 4) << "\t" << orvtool::FixedText(hit.Quality, 4) << "\t" << orvtool::FixedText(hit.Latitude, 7)
                 << "\t" << orvtool::FixedText(hit.Longitude, 7) << "\t" << hit.GetFullName() << "\n";
    }
    call.out << bestLine(best) << "\n";
    return 0;
}

int nearbyPlaceDB(const Invocation& call)
{
    const auto usage = [&call] {
        call.err << "usage: orvtool placedb-nearby FILE LAT LON RADIUS_KM\n";
        return 2;
    };
    // Exactly FILE LAT LON RADIUS_KM are required; any other count prints usage.
    if (call.args.size() != 4)
        return usage();
    const auto latitude = ParseNumber<double>(call.args[1]);
    const auto longitude = ParseNumber<double>(call.args[2]);
    const auto radius = ParseNumber<double>(call.args[3]);
    // If any of the three numbers fails to parse, usage is printed and the command exits 2.
    if (!latitude || !longitude || !radius)
        return usage();
    const double kilometres = *radius;
    // A negative radius is refused, while zero is accepted.
    if (kilometres < 0)
        return usage();
    const places::TPlaceDB db{fs::path(call.args[0])};
    places::TPlaceDBSearchResults results;
    // FindNearby fills results for the given centre and radius, measured in kilometres.
    db.FindNearby(places::DistanceUnits::Kilometres, results, *latitude, *longitude, kilometres);
    for (std::size_t i = 0; i < results.Count(); ++i) {
        const auto& place = results.Items(i);
        // These columns use fewer decimals than search output: score to 3 decimals, quality to 1.
        call.out << orvtool::FixedText(place.Score, 3) << "\t" << orvtool::FixedText(place.Quality, 1) << "\t"
                 << orvtool::FixedText(place.Latitude, 7) << "\t" << orvtool::FixedText(place.Longitude, 7) << "\t" << place.GetFullName()
                 << "\n";
    }
    return 0;
}

std::string percent(std::size_t part, std::size_t whole)
{
    // A zero whole gives 0.00% instead of dividing by zero. For example, part 3 of whole 8 gives
    // 37.50%.
    return orvtool::FixedText(whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole), 2) + "%";
}

// Shares of the texts, or their counts for a table small enough to count by hand.
void printTally(std::ostream& out, const std::string& label, const places::TPlaceDBEvalTally& tally, bool counts)
{
    // counts switches each cell between the raw number and its percentage of tally.Texts; the
    // texts column itself is always a raw count.
    const auto share = [&](std::size_t part) { return counts ? std::to_string(part) : percent(part, tally.Texts); };
    out << label << "\t" << tally.Texts << "\t" << share(tally.Right) << "\t" << share(tally.NoBest) << "\t"
        << share(tally.Wrong) << "\t" << share(tally.TakenRight) << "\t" << share(tally.LeftForUser) << "\t"
        << share(tally.TakenWrong) << "\n";
}

// With misses set, one line per miss comes first, followed by the header and one tally row per
// form, with the overall row last.
void printEvaluation(std::ostream& out, const places::TPlaceDBEvaluation& evaluation, bool misses, bool counts)
{
    if (misses) {
        for (const auto& miss : evaluation.Misses) {
            const std::string distance = orvtool::FixedText(miss.Kilometres, 1);
            // A miss with no best match shows "-". Otherwise it shows the distance in km, the best
            // match, and either "taken" when Doubt is None or "left: " followed by the doubt's
            // text.
            out << "miss\t" << miss.Text->Form << "\t" << miss.Text->Text << "\t"
                << (miss.BestMatch.empty() ? std::string("-")
                                           : distance + " km\t" + miss.BestMatch + "\t" +
                                                 (miss.Doubt == places::TPlaceDBDoubt::None
                                                      ? std::string("taken")
                                                      : std::string("left: ") + places::PlaceDBDoubtText(miss.Doubt)))
                << "\n";
        }
    }
    // Header columns follow the order in which printTally writes the fields.
    out << "form\ttexts\tbest match within reach\tno best match\twrong best match\ttaken right\tleft for the user\t"
           "taken wrong\n";
    for (const auto& [form, tally] : evaluation.ByForm)
        printTally(out, form, tally, counts);
    // The overall row always comes after the per-form rows.
    printTally(out, "overall", evaluation.Overall, counts);
}

// args[0] is the gazetteer file and the options follow it. The command evaluates generated texts
// and then the hand-written set, printing two tables.
int evaluatePlaceDB(const Invocation& call)
{
    const auto usage = [&call] {
        call.err << "usage: orvtool placedb-eval PLACEDB [--sample N] [--seed S] [--data DIR] [--misses]\n";
        return 2;
    };
    if (call.args.empty())
        return usage();
    // Default values are used when an option is not given: 1500 sampled places, seed 1, and the
    // default data folder.
    std::size_t sample = 1500;
    std::uint64_t seed = 1;
    fs::path data = defaultDataFolder();
    bool misses = false;
    // The loop starts at 1 because args[0] is the gazetteer path, not an option.
    for (std::size_t i = 1; i < call.args.size(); ++i) {
        const std::string& option = call.args[i];
        if (option == "--misses") {
            misses = true;
            continue;
        }
        // An option that needs a value but ends the list prints usage.
        if (i + 1 >= call.args.size())
            return usage();
        const std::string& value = call.args[++i];
        // stoul and stoull throw on non-numeric or out-of-range text; the catch turns that into
        // usage and exit 2.
        try {
            if (option == "--sample")
                sample = std::stoul(value);
            else if (option == "--seed")
                seed = std::stoull(value);
            else if (option == "--data")
                data = value;
            else
                return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }
    const places::TPlaceDB db{fs::path(call.args[0])};
    const places::TGeoNamesData geonames(places::TPlaceDBSources::InNodeModules(data));
    const auto texts = places::MakePlaceDBEvalTexts(geonames, sample, seed);
    call.out << "texts made from the GeoNames data (right: within 10 km)\n";
    // Generated texts are reported as percentages, hand-written texts as counts (the last
    // argument).
    printEvaluation(call.out, places::EvaluatePlaceDB(db, texts), misses, false);
    call.out << "\nindependent check: texts written by hand with the places they mean (counts)\n";
    printEvaluation(call.out, places::EvaluatePlaceDB(db, places::PlaceDBIndependentTexts()), misses, true);
    return 0;
}

// Each registration pairs a command name, its argument synopsis and its help text with the handler
// above.
const CommandRegistration placedbBuild{{"placedb-build", "--out FILE [--data DIR] [--date YYYYMMDD]",
                                        "builds the gazetteer from the GeoNames data installed at setup",
                                        buildPlaceDB}};
const CommandRegistration placedbCheck{{"placedb-check", "FILE", "checks a gazetteer file; prints ok or the first fault",
                                        checkPlaceDB}};
const CommandRegistration placedbSearch{{"placedb-search", "FILE [TEXT]",
                                         "searches the gazetteer by name (texts from standard input without TEXT)",
                                         searchPlaceDB}};
const CommandRegistration placedbEval{{"placedb-eval", "PLACEDB [--sample N] [--seed S] [--data DIR] [--misses]",
                                       "geocodes texts made from the GeoNames data for N sampled places (1500), and "
                                       "real ambiguous texts written by hand with the places they mean; prints, per "
                                       "form, where the best match lies and what geocoding does with it (taken right, "
                                       "left for the user, taken wrong)",
                                       evaluatePlaceDB}};
const CommandRegistration placedbNearby{{"placedb-nearby", "FILE LAT LON RADIUS_KM",
                                         "lists the places within a distance, nearest first: km, bearing, position, name",
                                         nearbyPlaceDB}};

}  // namespace
