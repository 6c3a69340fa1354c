// Genealogy import commands: importing a file with the registered reader for it, and a
// synthetic tree as GEDCOM or in a foreign format, for benchmarks and tests.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/core/util/locale_formats.h"
#include "command.h"
#include "engine/core/base/file_replacement.h"
#include "number_arguments.h"
#include "fixtures/genealogy/fixture_formats.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

namespace {

using orvtool::ParseNumber;

// The options of the commands that make a synthetic tree: --people, --seed, --out and, where
// `format` is given, --format.
struct TreeOptions {
    // The tree's size and seed, handed unchanged to the synthetic writer or loader. An option left
    // out keeps the default from TSyntheticGedcomOptions.
    orvane::genealogy::TSyntheticGedcomOptions tree;
    // Required: if this is still empty after parsing, --out was missing or was given as empty
    // text.
    std::string outPath;
    // Read only when the command takes a format, and empty otherwise.
    std::string format;
};

// Reads the arguments as option/value pairs in any order; a repeated option overwrites the earlier
// one. When takesFormat is false, --format is reported as an unknown option. On any error it
// writes the reason to call.err under `command` and returns nullopt.
std::optional<TreeOptions> ParseTreeOptions(const orvtool::Invocation& call, std::string_view command,
                                            bool takesFormat)
{
    TreeOptions options;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& option = call.args[i];
        // This check comes before the option name is matched. So an unknown option at the very end
        // is reported as needing a value, not as unknown.
        if (i + 1 >= call.args.size()) {
            call.err << command << ": " << option << " needs a value\n";
            return std::nullopt;
        }
        // Moves i onto the value, so the loop's ++i then lands on the next option.
        const std::string& value = call.args[++i];
        if (option == "--people") {
            const auto people = ParseNumber<std::int32_t>(value);
            // Refused are a value ParseNumber cannot read as a 32-bit integer and any negative
            // count. Zero people is accepted.
            if (!people || *people < 0) {
                call.err << command << ": --people needs a count, not '" << value << "'\n";
                return std::nullopt;
            }
            options.tree.people = *people;
        } else if (option == "--seed") {
            const auto seed = ParseNumber<std::uint64_t>(value);
            if (!seed) {
                call.err << command << ": --seed needs a number, not '" << value << "'\n";
                return std::nullopt;
            }
            options.tree.seed = *seed;
        } else if (option == "--out") {
            options.outPath = value;
        } else if (option == "--format" && takesFormat) {
            options.format = value;
        } else {
            call.err << command << ": unknown option " << option << "\n";
            return std::nullopt;
        }
    }
    // The required options are checked only after the loop, so their order on the command line
    // does not matter.
    if (options.outPath.empty()) {
        call.err << command << ": --out FILE is required\n";
        return std::nullopt;
    }
    if (takesFormat && options.format.empty()) {
        call.err << command << ": --format NAME is required\n";
        return std::nullopt;
    }
    return options;
}

// Writes the synthetic GEDCOM through ReplaceFileWithStream, then prints the individual and family
// counts the writer returned. It exits with 2 on bad options.
int GenerateGedcom(const orvtool::Invocation& call)
{
    const auto options = ParseTreeOptions(call, "gedcom-gen", false);
    if (!options)
        return 2;
    orvane::genealogy::TSyntheticGedcomCounts counts;
    orvane::engine::ReplaceFileWithStream(
        options->outPath, [&](std::ostream& out) { counts = orvane::genealogy::WriteSyntheticGedcom(out, options->tree); });
    // `counts` is assigned inside the callback, so it holds the writer's totals only once
    // ReplaceFileWithStream has returned.
    call.out << "individuals " << counts.individuals << "\nfamilies " << counts.families << "\n";
    return 0;
}

// The tree gedcom-gen makes for the same options, imported and written by a fixture writer.
int GenerateGenealogy(const orvtool::Invocation& call)
{
    namespace fixtures = orvane::genealogy::fixtures;
    // Here takesFormat is true, so --format NAME is required as well as --out.
    const auto options = ParseTreeOptions(call, "genealogy-gen", true);
    if (!options)
        return 2;
    // FindFixtureFormat gives null for any name that is not in FixtureFormats. The message then
    // lists every known name on one line.
    const fixtures::TFixtureFormat* format = fixtures::FindFixtureFormat(options->format);
    if (format == nullptr) {
        call.err << "genealogy-gen: unknown format '" << options->format << "'; known:";
        for (const auto& known : fixtures::FixtureFormats())
            call.err << " " << known.Name;
        call.err << "\n";
        // An unknown format counts as a usage error, like a bad option, so the exit status is 2
        // and not 1.
        return 2;
    }
    orvane::genealogy::TGenDatabase database;
    fixtures::LoadSyntheticTree(database, options->tree);
    // The fixture writers write by name: a file of its own is then written as every file is
    // replaced, tables beside it in place once the file passes the same check.
    if (format->TablesBeside) {
        // A format that writes tables beside the named file cannot go through a single replaced
        // file. So the target is only checked, and the writer then writes at outPath itself.
        orvane::engine::CheckReplaceableTarget(options->outPath);
        format->Write(database, options->outPath);
    } else {
        // The writer receives the path that ReplaceFileThroughPath passes to it, not outPath
        // directly.
        orvane::engine::ReplaceFileThroughPath(
            options->outPath, [&](const std::filesystem::path& file) { format->Write(database, file.string()); });
    }
    // These counts are read back from the database after writing, not taken from the writer.
    call.out << "individuals " << database.Individuals.GetCount() << "\nfamilies "
             << database.Families.GetCount() << "\n";
    return 0;
}

using orvane::genealogy::TGenDatabase;
using orvane::genealogy::TGenReaderInfo;

// Prints six labelled counts, one per line. The last count is found by a pass over every place,
// counting those whose IsGeocoded is true.
void PrintSummary(const TGenDatabase& database, std::ostream& out)
{
    std::size_t geocoded = 0;
    for (const auto* place : database.Places)
        geocoded += place->IsGeocoded() ? 1 : 0;
    out << "individuals " << database.Individuals.GetCount() << "\n"
        << "families " << database.Families.GetCount() << "\n"
        << "events " << database.Events.GetCount() << "\n"
        << "event types " << database.EventTypes.GetCount() << "\n"
        << "places " << database.Places.GetCount() << "\n"
        << "places with coordinates " << geocoded << "\n";
}

// Registers the readers, reads the arguments and picks a reader from the file name alone. It then
// opens the file with the chosen date order, reports warnings, and prints either the summary or
// the whole GenDB.xml text.
int ImportGenealogy(const orvtool::Invocation& call)
{
    // The library is linked statically: naming the readers here keeps them in the program.
    orvane::genealogy::RegisterGenealogyReaders();

    std::string fileName;
    bool summary = false;
    // The user's order, as the program's import wizard takes it, unless a flag names one.
    orvane::genealogy::DateOrder order = orvane::atlas::ProgramDateOrder();
    // Flags may repeat, and the last of --dmy or --mdy wins. Only the first argument without "--"
    // is taken as FILE. A second such argument, or any unknown "--" flag, exits with 2.
    for (const std::string& argument : call.args) {
        if (argument == "--summary")
            summary = true;
        else if (argument == "--dmy")
            order = orvane::genealogy::DateOrder::DayMonth;
        else if (argument == "--mdy")
            order = orvane::genealogy::DateOrder::MonthDay;
        else if (fileName.empty() && !argument.starts_with("--"))
            fileName = argument;
        else {
            call.err << "import: unexpected argument " << argument << "\n";
            return 2;
        }
    }
    if (fileName.empty()) {
        call.err << "import: FILE is required\n";
        return 2;
    }
    // Only the bare name is matched. For example, "/data/tree.ged" is looked up as "tree.ged".
    const TGenReaderInfo* reader = orvane::genealogy::FindGenReaderForFile(std::filesystem::path(fileName).filename().string());
    if (reader == nullptr) {
        call.err << "import: no registered reader reads files like " << fileName << "\n";
        return 1;
    }
    TGenDatabase database;
    // Set before Open, so the import reads all-numeric dates in this order rather than the
    // database's default.
    database.ImportDateOrder = order;
    const bool ok = database.Open(fileName, reader->ReaderClass);
    // Warnings never change the exit status: only a file that could not be read is an error.
    for (const std::string& warning : database.ImportWarnings())
        call.err << "warning: " << warning << "\n";
    // The warnings above are printed even when Open failed, before the error.
    if (!ok) {
        call.err << "import: " << database.LastError() << "\n";
        return 1;
    }
    if (summary) {
        PrintSummary(database, call.out);
        // The warning count goes to stdout after the summary, while the warning texts have already
        // gone to stderr.
        call.out << "warnings " << database.ImportWarnings().size() << "\n";
    } else {
        // Without --summary, the whole imported database goes to stdout as GenDB.xml.
        call.out << orvane::genealogy::TGenXMLWriter(database).WriteToString();
    }
    return 0;
}

const orvtool::CommandRegistration import{
    {"import", "FILE [--summary] [--dmy|--mdy]",
     "imports a genealogy file with the registered reader for its name; prints its GenDB.xml form or, with --summary, its "
     "counts and a last line 'warnings N'; each warning (what the file holds that could not be read) goes to stderr as "
     "'warning: TEXT'; the exit status is 1 only when the file cannot be read; all-numeric dates are read in the order "
     "of the user's short date format (the locale's, as the program reads them), or day first (--dmy) or month first "
     "(--mdy)",
     ImportGenealogy}};

const orvtool::CommandRegistration gedcomGen{
    {"gedcom-gen", "--people N --seed S --out FILE",
     "writes a deterministic synthetic GEDCOM file (for benchmarks and tests)", GenerateGedcom}};

// genealogy-gen takes gedcom-gen's options plus --format, all read by ParseTreeOptions.
const orvtool::CommandRegistration genealogyGen{
    {"genealogy-gen", "--format NAME --people N --seed S --out FILE",
     "writes the synthetic tree of gedcom-gen in a foreign genealogy format (for benchmarks and tests)",
     GenerateGenealogy}};

}  // namespace
