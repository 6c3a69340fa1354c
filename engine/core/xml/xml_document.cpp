/*
 * Owns the root element and the document name, and turns the tree into text through XmlWriter and
 * back through XmlParser. The dictionary is filled only for the length of a save, and DecodeName
 * maps indices back to names while it holds any.
 */
#include "engine/core/xml/xml_document.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/base/number_text.h"
#include "engine/core/xml/xml_parser.h"
#include "engine/core/xml/xml_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orvane::engine {
namespace {

// Names are written without escaping, so a listed name is only used when the parser would read
// it back as one name: not empty, and without blanks or the characters that end names and tags.
bool isWritableName(std::string_view name)
{
    // The find covers the characters that end names and tags, and the none_of test covers blanks
    // and control characters.
    return !name.empty() && name.find_first_of(" /<>=\"&") == std::string_view::npos &&
           std::none_of(name.begin(), name.end(), IsBlankOrControl);
}

}  // namespace

TGXML_Document::TGXML_Document(std::string name) : name_(std::move(name)) {}

TGXML_Element& TGXML_Document::Root()
{
    // A document never asked for its root stays rootless, so HasRoot is false and SaveToString
    // gives empty text.
    if (!root_)
        root_ = std::make_unique<TGXML_Element>(name_);
    return *root_;
}

std::string TGXML_Document::SaveToString()
{
    std::string text;
    Dictionary.clear();
    if (root_) {
        if (UseDictionary) {
            // Filled before XmlWriter runs and emptied after it, so any EncodeName call made
            // during the write sees these names and none made after the save does.
            Dictionary = CollectNamesByUse(*root_);
            text = "<DICT>" + JoinCommaList(Dictionary) + "</DICT>";
        }
        text += XmlWriter(*this).Write(*root_);
    }
    Dictionary.clear();
    return text;
}

void TGXML_Document::LoadFromString(std::string_view text)
{
    Clear();
    XmlParser(*this, text).Parse();
}

void TGXML_Document::LoadFromStream(std::istream& stream)
{
    // Clears eof or fail flags left by an earlier read, so the seek to the start can succeed.
    stream.clear();
    stream.seekg(0);
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad())
        throw EGException("TGXML_Document.LoadFromStream: Read error");
    LoadFromString(content.view());
}

bool TGXML_Document::LoadFromFile(const std::filesystem::path& fileName)
{
    std::error_code error;
    if (!std::filesystem::exists(fileName, error))
        return false;
    std::ifstream file(fileName, std::ios::binary);
    // Opening a directory can succeed on some systems, so it is checked separately and throws like
    // an unreadable file.
    if (!file || std::filesystem::is_directory(fileName, error))
        throw EGException("TGXML_Document.LoadFromFile: Cannot open " + fileName.string());
    LoadFromStream(file);
    return true;
}

void TGXML_Document::Clear()
{
    root_.reset();
    Dictionary.clear();
}

std::string TGXML_Document::EncodeName(std::string_view name) const
{
    // The scan is linear and ignores case: with Dictionary {"Layer","Name"}, EncodeName("name")
    // gives "1", and a name that is not listed is returned as it is.
    for (std::size_t index = 0; index < Dictionary.size(); ++index)
        if (EqualsIgnoringAsciiCase(Dictionary[index], name))
            return std::to_string(index);
    return std::string(name);
}

std::string TGXML_Document::DecodeName(std::string_view text) const
{
    if (Dictionary.empty())
        return std::string(text);
    // Text that is not a number in range comes back unchanged: "7" with three listed names stays
    // "7".
    const auto index = StrToInt32(text);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < Dictionary.size() &&
        isWritableName(Dictionary[static_cast<std::size_t>(*index)]))
        return Dictionary[static_cast<std::size_t>(*index)];
    return std::string(text);
}

}  // namespace orvane::engine
