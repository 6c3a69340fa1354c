// orvtool commands of the mapping engine.
#include "command.h"

#include "engine/core/base/exception.h"
#include "engine/core/xml/xml_document.h"

#include <filesystem>
#include <ostream>

namespace orvtool {
namespace {

// Reads FILE with the engine's XML parser and writes the tree back in the engine's one-line
// form. The parser accepts any text, so only a file that cannot be read is an error.
int engineXml(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "usage: orvtool engine-xml FILE\n";
        return 2;
    }
    const std::filesystem::path file = call.args[0];
    orvane::engine::TGXML_Document document("");
    try {
        if (!document.LoadFromFile(file)) {
            call.err << "orvtool engine-xml: cannot read " << file.string() << ": no such file\n";
            return 1;
        }
    } catch (const orvane::engine::EGException& error) {
        call.err << "orvtool engine-xml: cannot read " << file.string() << ": " << error.what() << "\n";
        return 1;
    }
    call.out << document.SaveToString() << "\n";
    return 0;
}

const CommandRegistration engineXmlCommand{
    {"engine-xml", "FILE", "reads FILE as engine XML and prints the engine's one-line form", engineXml}};

}  // namespace
}  // namespace orvtool
