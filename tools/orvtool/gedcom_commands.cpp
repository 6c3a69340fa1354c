// Genealogy import commands: importing a file with the registered reader for it, and a
// synthetic GEDCOM file for benchmarks and tests.
#include <fnmatch.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "command.h"
#include "genealogy/gedcom_reader.h"
#include "genealogy/gedcom_synthetic.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/reader_registry.h"

namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int GenerateGedcom(const orvtool::Invocation& call)
{
    orvane::genealogy::TSyntheticGedcomOptions options;
    std::string outPath;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& option = call.args[i];
        if (i + 1 >= call.args.size()) {
            call.err << "gedcom-gen: " << option << " needs a value\n";
            return 2;
        }
        const std::string& value = call.args[++i];
        if (option == "--people") {
            const auto people = ParseNumber<std::int32_t>(value);
            if (!people || *people < 0) {
                call.err << "gedcom-gen: --people needs a count, not '" << value << "'\n";
                return 2;
            }
            options.people = *people;
        } else if (option == "--seed") {
            const auto seed = ParseNumber<std::uint64_t>(value);
            if (!seed) {
                call.err << "gedcom-gen: --seed needs a number, not '" << value << "'\n";
                return 2;
            }
            options.seed = *seed;
        } else if (option == "--out") {
            outPath = value;
        } else {
            call.err << "gedcom-gen: unknown option " << option << "\n";
            return 2;
        }
    }
    if (outPath.empty()) {
        call.err << "gedcom-gen: --out FILE is required\n";
        return 2;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        call.err << "gedcom-gen: cannot write " << outPath << "\n";
        return 1;
    }
    const auto counts = orvane::genealogy::WriteSyntheticGedcom(out, options);
    out.close();
    if (!out) {
        call.err << "gedcom-gen: writing " << outPath << " failed\n";
        return 1;
    }
    call.out << "individuals " << counts.individuals << "\nfamilies " << counts.families << "\n";
    return 0;
}

using orvane::genealogy::TGenDatabase;
using orvane::genealogy::TGenReaderInfo;

// Whether a file name matches one of the masks of a reader ("*.vqtc;*.vqt"), ignoring case.
bool MatchesFileMask(const std::string& fileName, std::string_view masks)
{
    while (!masks.empty()) {
        const auto end = masks.find(';');
        const std::string mask(masks.substr(0, end));
        if (!mask.empty() && fnmatch(mask.c_str(), fileName.c_str(), FNM_CASEFOLD) == 0)
            return true;
        masks = end == std::string_view::npos ? std::string_view{} : masks.substr(end + 1);
    }
    return false;
}

const TGenReaderInfo* ReaderFor(const std::filesystem::path& file)
{
    auto& readers = orvane::genealogy::GenReaderList();
    for (std::size_t i = 0; i < readers.GetCount(); ++i)
        if (MatchesFileMask(file.filename().string(), readers.GetItem(i).FileMask))
            return &readers.GetItem(i);
    return nullptr;
}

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

int ImportGenealogy(const orvtool::Invocation& call)
{
    // The library is linked statically: naming the reader here keeps it in the program.
    orvane::genealogy::RegisterGedcomReader();

    std::string fileName;
    bool summary = false;
    for (const std::string& argument : call.args) {
        if (argument == "--summary")
            summary = true;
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
    const TGenReaderInfo* reader = ReaderFor(fileName);
    if (reader == nullptr) {
        call.err << "import: no registered reader reads files like " << fileName << "\n";
        return 1;
    }
    TGenDatabase database;
    database.OnStatus = [&](const TGenDatabase&, const std::string& status) {
        if (status.starts_with("Warning: "))
            call.err << "import: " << status << "\n";
    };
    if (!database.Open(fileName, reader->ReaderClass)) {
        call.err << "import: " << database.LastError() << "\n";
        return 1;
    }
    if (summary)
        PrintSummary(database, call.out);
    else
        call.out << orvane::genealogy::TGenXMLWriter(database).WriteToString();
    return 0;
}

const orvtool::CommandRegistration import{
    {"import", "FILE [--summary]",
     "imports a genealogy file with the registered reader for its name; prints its GenDB.xml form or, with --summary, its counts", ImportGenealogy}};

const orvtool::CommandRegistration gedcomGen{
    {"gedcom-gen", "--people N --seed S --out FILE",
     "writes a deterministic synthetic GEDCOM file (for benchmarks and tests)", GenerateGedcom}};

}  // namespace
