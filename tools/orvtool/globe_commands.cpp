// orvtool globe-xml: an atlas's Globe.xml, or an atlas options file ("DefaultAtlasOptions.xml"
// or a colour scheme, "NAME.colors"), read as the program reads it and listed one value a line; with --out it
// is written again as the program writes it.
#include "command.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include "atlas/core/map/globe_settings.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/core/options/color_schemes.h"
#include "atlas/core/util/app_xml.h"

namespace orvtool {
namespace {

using namespace orvane::atlas;

std::string ReadBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + fileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each line of `text` with `prefix` before it.
void WritePrefixed(std::ostream& out, std::string_view prefix, const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out << prefix << text.substr(start, end - start) << '\n';
        start = end == std::string::npos ? text.size() : end + 1;
    }
}

int runGlobeXml(const Invocation& call)
{
    const auto& args = call.args;
    if (!(args.size() == 1 || (args.size() == 3 && args[1] == "--out")))
        throw std::invalid_argument("usage: orvtool globe-xml FILE [--out FILE]");
    const std::string bytes = ReadBytes(args[0]);
    // An options file has the options as its document element; Globe.xml holds them inside.
    const std::string rootName(TAppXMLDocument::FromBytes(bytes).Root().Name());
    if (rootName == kColorSchemeRootName) {
        const TAtlasColors colors = ColorSchemeFromBytes(bytes);
        call.out << "kind colorscheme\n";
        WritePrefixed(call.out, "colors/", DescribeAtlasColors(colors));
        if (args.size() == 3)
            SaveColorSchemeFile(args[2], colors);
        return 0;
    }
    const bool optionsFile = rootName == "options";
    if (optionsFile) {
        TAtlasOptions options;
        options.LoadFromBytes(bytes);
        call.out << "kind options\n";
        WritePrefixed(call.out, "options/", DescribeAtlasOptions(options));
        if (args.size() == 3) {
            TAppXMLDocument document("options");
            options.SaveToXML(document.Root());
            document.SaveToFile(args[2]);
        }
        return 0;
    }
    const TGlobeSettings settings = GlobeSettingsFromBytes(bytes);
    call.out << "kind globe\n";
    // A missing part leaves the map's view or options as they were when the program reads it.
    if (settings.View)
        WritePrefixed(call.out, "globe/", DescribeGlobeView(*settings.View));
    else
        call.out << "globe missing\n";
    if (settings.Options)
        WritePrefixed(call.out, "options/", DescribeAtlasOptions(*settings.Options));
    else
        call.out << "options missing\n";
    if (args.size() == 3)
        WriteGlobeSettingsFile(args[2], settings.View.value_or(TGlobeView{}), settings.Options.value_or(TAtlasOptions{}));
    return 0;
}

const CommandRegistration globeXml{
    {"globe-xml", "FILE [--out FILE]",
     "reads an atlas's Globe.xml or an atlas options file as the program does and lists its values one a line "
     "(a missing part says so); --out writes it again as the program writes it",
     runGlobeXml}};

}  // namespace
}  // namespace orvtool
