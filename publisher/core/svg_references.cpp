#include "publisher/core/svg_references.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace orvane::publisher {
namespace {

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i])
            return false;
    return true;
}

// `prefix` (lower case) found from `from` on without regard to case; npos when it is not there.
std::size_t FindIgnoringCase(std::string_view text, std::string_view prefix, std::size_t from)
{
    for (std::size_t at = from; at + prefix.size() <= text.size(); ++at)
        if (StartsWithIgnoringCase(text.substr(at), prefix))
            return at;
    return std::string_view::npos;
}

// "href", "xlink:href" or any other prefix's href.
bool IsHref(std::string_view name)
{
    return name == "href" || (name.size() > 5 && name.substr(name.size() - 5) == ":href");
}

// The local name of an element ("image" of "svg:image").
std::string_view LocalName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool KeptHref(std::string_view element, std::string_view value)
{
    value = TrimBlanks(value);
    // An image draws a file for any other text, a fragment included: only its own bytes serve.
    if (LocalName(element) == "image")
        return StartsWithIgnoringCase(value, "data:");
    return value.starts_with('#');
}

// The text with every url(...) that names something outside the drawing turned into none, and
// every @import rule taken out (a blank in its place, so that what stood on either side cannot
// join into a rule or a url of its own); counts what went.
std::string KeepLocalUrls(std::string_view text, std::size_t& removed)
{
    std::string kept;
    std::size_t at = 0;
    for (;;) {
        const std::size_t url = FindIgnoringCase(text, "url(", at);
        const std::size_t import = FindIgnoringCase(text, "@import", at);
        const std::size_t next = std::min(url, import);
        if (next == std::string_view::npos)
            break;
        kept.append(text.substr(at, next - at));
        if (next == import) {
            // The rule ends at its semicolon (or with the text).
            const std::size_t end = text.find(';', next);
            at = end == std::string_view::npos ? text.size() : end + 1;
            kept += ' ';
            ++removed;
            continue;
        }
        const std::size_t close = text.find(')', next);
        const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
        const std::size_t inside = close == std::string_view::npos ? text.size() : close;
        std::string_view target = TrimBlanks(text.substr(next + 4, inside - next - 4));
        if (target.size() >= 2 && (target.front() == '"' || target.front() == '\'') && target.back() == target.front())
            target = TrimBlanks(target.substr(1, target.size() - 2));
        if (target.starts_with('#') && close != std::string_view::npos) {
            kept.append(text.substr(next, end - next));
        } else {
            kept.append("none");
            ++removed;
        }
        at = end;
    }
    kept.append(text.substr(at));
    return kept;
}

bool IsStyleSheet(const pugi::xml_node& node)
{
    const pugi::xml_node parent = node.parent();
    return parent && parent.type() == pugi::node_element && LocalName(parent.name()) == "style";
}

void CleanNode(pugi::xml_node node, std::size_t& removed)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        if (IsStyleSheet(node)) {
            const std::size_t before = removed;
            const std::string kept = KeepLocalUrls(node.value(), removed);
            if (removed != before)
                node.set_value(kept.c_str());
        }
        return;
    }
    if (node.type() != pugi::node_element)
        return;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;) {
        const pugi::xml_attribute next = attribute.next_attribute();
        if (IsHref(attribute.name())) {
            if (!KeptHref(node.name(), attribute.value())) {
                node.remove_attribute(attribute);
                ++removed;
            }
        } else {
            const std::size_t before = removed;
            const std::string kept = KeepLocalUrls(attribute.value(), removed);
            if (removed != before)
                attribute.set_value(kept.c_str());
        }
        attribute = next;
    }
}

}  // namespace

TSelfContainedSvg KeepSvgSelfContained(std::string_view svg)
{
    TSelfContainedSvg result;
    pugi::xml_document document;
    // Without parse_doctype, parse_pi and parse_comments: what the tree keeps is elements, their
    // attributes and their text, and entities other than XML's own stay text.
    // Blanks between elements are kept, as a drawing's text may hold them.
    constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                  pugi::parse_eol | pugi::parse_ws_pcdata;
    if (!document.load_buffer(svg.data(), svg.size(), kOptions, pugi::encoding_auto) || !document.document_element())
        return result;
    // Walked through the tree's own links: a deep drawing needs no deep stack.
    pugi::xml_node node = document.first_child();
    while (node) {
        CleanNode(node, result.Removed);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    result.Readable = true;
    result.Svg = std::move(out).str();
    return result;
}

}  // namespace orvane::publisher
