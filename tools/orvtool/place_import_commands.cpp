// Places in and out: orvtool import-rows prints the rows a place import reads from a file (and
// the reader's warnings on stderr), import-places runs the place import wizard's work on an atlas
// (its warnings, what the wizard says of a table that gives no places, and the rows whose
// coordinates could not be taken, on stderr), kml
// exports an atlas's visible markers as a KML file. Warnings are "warning: ..." lines.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/export/kml_writer.h"
#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/import/place_rows.h"
#include "atlas/core/import/text_data_reader.h"
#include "atlas/core/import/xls_text_reader.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/util/locale_formats.h"
#include "built_files.h"
#include "command.h"
#include "engine/core/base/file_replacement.h"
#include "places/place_db.h"

namespace {

namespace fs = std::filesystem;
using orvtool::CommandRegistration;
using orvtool::Invocation;
using namespace orvane::atlas;

// The format named, or the one the file's extension suggests (".xls" a spreadsheet, ".txt" or
// ".tab" tab-delimited, anything else comma-separated).
std::optional<TPlaceFileFormat> FormatOf(const std::string& name, const fs::path& file)
{
    if (name == "csv")
        return TPlaceFileFormat::CommaSeparated;
    if (name == "tab")
        return TPlaceFileFormat::TabDelimited;
    if (name == "xls")
        return TPlaceFileFormat::Spreadsheet;
    if (!name.empty())
        return std::nullopt;
    const std::string extension = file.extension().string();
    if (extension == ".xls")
        return TPlaceFileFormat::Spreadsheet;
    if (extension == ".txt" || extension == ".tab")
        return TPlaceFileFormat::TabDelimited;
    return TPlaceFileFormat::CommaSeparated;
}

std::unique_ptr<TTextDataReader> OpenReader(TPlaceFileFormat format, const fs::path& file, char separator)
{
    if (format == TPlaceFileFormat::Spreadsheet)
        return std::make_unique<TXlsTextReader>(file, separator);
    return OpenTextDataReader(format, file);
}

// A field on one line: backslash, tab, line feed and carriage return escaped.
std::string Escaped(const std::string& field)
{
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int ImportRows(const Invocation& call)
{
    std::string formatName;
    char separator = '.';
    fs::path file;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& argument = call.args[i];
        if (argument == "--format" && i + 1 < call.args.size()) {
            formatName = call.args[++i];
        } else if (argument == "--decimal" && i + 1 < call.args.size()) {
            separator = call.args[++i] == "," ? ',' : '.';
        } else if (file.empty() && !argument.starts_with("--")) {
            file = argument;
        } else {
            file.clear();
            break;
        }
    }
    const std::optional<TPlaceFileFormat> format = FormatOf(formatName, file);
    if (file.empty() || !format) {
        call.err << "usage: orvtool import-rows [--format csv|tab|xls] [--decimal .|,] FILE\n";
        return 2;
    }
    try {
        const std::unique_ptr<TTextDataReader> reader = OpenReader(*format, file, separator);
        std::vector<std::string> fields;
        std::optional<std::vector<std::string>> headers;
        std::size_t rows = 0;
        while (reader->ReadLine(fields)) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                call.out << (i > 0 ? "\t" : "") << Escaped(fields[i]);
            call.out << "\n";
            if (!headers)
                headers = fields;
            else
                ++rows;
        }
        call.out << "encoding " << reader->EncodingName() << "\n";
        for (const std::string& warning : reader->Warnings())
            call.err << "warning: " << warning << "\n";
        // What the import wizard says of the table on its fields page, its columns matched as the
        // wizard matches them in advance.
        TPlaceFieldMatching matching(headers.value_or(std::vector<std::string>{}));
        matching.Prematch();
        for (const std::string& note : PlaceTableNotes(file, *format, matching, rows == 0))
            call.err << "warning: " << note << "\n";
    } catch (const std::exception& error) {
        call.err << "orvtool import-rows: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

int ImportPlaces(const Invocation& call)
{
    std::string formatName;
    fs::path file, atlas, out, placeDB = orvtool::BuiltPlaceDB();
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& argument = call.args[i];
        if (i + 1 < call.args.size() &&
            (argument == "--format" || argument == "--atlas" || argument == "--placedb" || argument == "--out")) {
            const std::string value = call.args[++i];
            if (argument == "--format")
                formatName = value;
            else
                (argument == "--atlas" ? atlas : argument == "--placedb" ? placeDB : out) = value;
        } else if (file.empty() && !argument.starts_with("--")) {
            file = argument;
        } else {
            call.err << "orvtool import-places: unexpected argument " << argument << "\n";
            return 2;
        }
    }
    const std::optional<TPlaceFileFormat> format = FormatOf(formatName, file);
    if (file.empty() || out.empty() || !format) {
        call.err << "usage: orvtool import-places FILE [--format csv|tab|xls] [--atlas IN.orvl] [--placedb FILE] "
                    "--out OUT.orvl\n";
        return 2;
    }
    TGlobeAtlasView view;
    TData data(view);
    if (!atlas.empty()) {
        const TDataResult opened = data.LoadFromFile(atlas);
        for (const std::string& error : opened.Errors)
            call.err << "orvtool import-places: " << error << "\n";
        // Saving an atlas read only in part would lose what could not be read.
        if (!opened || !opened.Errors.empty())
            return 1;
    }
    std::unique_ptr<orvane::places::TPlaceDB> gazetteer;
    try {
        gazetteer = std::make_unique<orvane::places::TPlaceDB>(placeDB);
    } catch (const std::exception& error) {
        call.err << "orvtool import-places: " << error.what() << "\n";
        return 1;
    }

    auto& set = data.MapItems().AddItem<TOVPlaceMarkers>();
    TPlaceRowsImport imported;
    std::size_t rowsRead = 0;
    std::unique_ptr<TTextDataReader> reader;
    TPlaceFieldMatching matching;
    // What the reader noticed goes out whether or not the rows could all be read.
    const auto printWarnings = [&call, &reader] {
        if (reader)
            for (const std::string& warning : reader->Warnings())
                call.err << "warning: " << warning << "\n";
    };
    try {
        reader = OpenReader(*format, file, ProgramDecimalSeparator());
        std::vector<std::string> headers;
        reader->ReadLine(headers);
        matching = TPlaceFieldMatching(headers);
        matching.Prematch();
        for (const TPlaceField field : kPlaceFields)
            call.out << "match " << matching.FieldRowText(field) << "\n";
        imported = ImportPlaceRows(*reader, matching, set, ProgramLocaleFormats(),
                                   [&rowsRead](std::size_t read) { rowsRead = read; });
    } catch (const std::exception& error) {
        printWarnings();
        call.err << "orvtool import-places: " << error.what() << "\n";
        return 1;
    }
    printWarnings();
    // A table that gave nothing, or seems split wrongly, is said to be so as the wizard says it,
    // and so are the rows whose coordinates could not be taken.
    for (const std::string& note : PlaceImportNotes(file, *format, matching, rowsRead, imported.Added))
        call.err << "warning: " << note << "\n";
    for (const std::string& warning : imported.Warnings)
        call.err << "warning: " << warning << "\n";
    // The file's rows are all read: its mapping goes before the markers are placed and saved.
    reader.reset();
    TPlaceSearch search;
    search.SetPlaceDB(gazetteer.get());
    TGeocodingLoopSteps steps;
    TGeocodingRun run;
    steps.AddPlace = [&search, &run](const TGeocodeTarget& target) { return GeocodePlace(search, target, run); };
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(set), steps, run);
    if (set.Title().empty())
        set.SetTitle(TitleForImportedFile(file));
    set.Rebuild();
    data.Modified = true;
    const TDataResult saved = data.SaveToFile(out);
    for (const std::string& error : saved.Errors)
        call.err << "orvtool import-places: " << error << "\n";
    if (!saved)
        return 1;
    call.out << "markers " << imported.Added << "\n"
             << "geocoded " << counts.Gazetteer << "\n"
             << "not_found " << counts.Unmatched << "\n"
             << "title " << set.Title() << "\n";
    return 0;
}

int Kml(const Invocation& call)
{
    if (call.args.size() != 2) {
        call.err << "usage: orvtool kml IN.orvl OUT.kml\n";
        return 2;
    }
    TGlobeAtlasView view;
    TData data(view);
    const TDataResult opened = data.LoadFromFile(call.args[0]);
    for (const std::string& error : opened.Errors)
        call.err << "orvtool kml: " << error << "\n";
    for (const std::string& warning : opened.Warnings)
        call.err << "orvtool kml: warning: " << warning << "\n";
    // An atlas read only in part would give a KML of less than it holds.
    if (!opened || !opened.Errors.empty())
        return 1;
    std::size_t count = 0;
    try {
        orvane::engine::ReplaceFileWithStream(call.args[1],
                                              [&](std::ostream& out) { count = WriteKml(data.MapItems(), out); });
    } catch (const std::exception& error) {
        call.err << "orvtool kml: " << error.what() << "\n";
        return 1;
    }
    call.out << count << "\n";
    return 0;
}

const CommandRegistration importRows{{"import-rows", "[--format csv|tab|xls] [--decimal .|,] FILE",
                                      "the rows a place import reads from a file, fields tab-separated, then the encoding; the "
                                      "reader's warnings and what the import would say of the table on stderr",
                                      ImportRows}};
const CommandRegistration importPlaces{
    {"import-places", "FILE [--format csv|tab|xls] [--atlas IN.orvl] [--placedb FILE] --out OUT.orvl",
     "imports a table of places as a new place marker set, geocoded by the gazetteer", ImportPlaces}};
const CommandRegistration kml{{"kml", "IN.orvl OUT.kml", "exports the visible markers as KML; prints the placemark count", Kml}};

}  // namespace
