/*
 * Reads the encoding named in a leading XML declaration, and recognises the names whose text
 * windows-1252 reads correctly.
 */
#include "text/xml_declaration.h"

namespace orvane::text {

std::string declaredXmlEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};
    // Searching only up to ?> keeps an encoding attribute in later markup from being taken.
    // Without ?>, find returns npos and the whole input counts as the declaration.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const auto key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    const auto quote = declaration.find_first_of("\"'", key);
    if (quote == std::string_view::npos)
        return {};
    // The closing quote must match the opening one, so single and double quotes both work and a
    // mixed pair finds no end.
    const auto end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos)
        return {};
    std::string name(declaration.substr(quote + 1, end - quote - 1));
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return name;
}

bool isWindows1252Compatible(std::string_view encoding)
{
    return encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-1" || encoding == "latin1" ||
           encoding == "iso_8859-1" || encoding == "us-ascii";
}

}  // namespace orvane::text
