#include "publisher/core/svg_references.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <vector>

#include "publisher/core/base64.h"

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

// What a picture's first bytes show it to be, as a reader of pictures tells them apart.
std::string_view RasterTypeOf(const std::vector<std::uint8_t>& bytes)
{
    const auto starts = [&bytes](std::initializer_list<std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return "image/png";
    if (starts({0xFF, 0xD8, 0xFF}))
        return "image/jpeg";
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'}))
        return "image/gif";
    return {};
}

// The declared type of a raster picture, by its usual name.
std::string_view RasterType(std::string_view declared)
{
    if (declared == "image/png" || declared == "image/gif" || declared == "image/jpeg")
        return declared;
    if (declared == "image/jpg" || declared == "image/pjpeg")
        return "image/jpeg";
    return {};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a URL's %-escaped text; nothing for a broken escape.
std::optional<std::vector<std::uint8_t>> PercentDecoded(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

// A "data:" URL taken apart: its declared type (lower case) and its bytes.
struct DataUrl {
    std::string Type;
    std::vector<std::uint8_t> Bytes;
};

std::optional<DataUrl> ParseDataUrl(std::string_view value)
{
    const std::size_t comma = value.find(',');
    if (!StartsWithIgnoringCase(value, "data:") || comma == std::string_view::npos)
        return std::nullopt;
    std::string header;
    for (const char c : value.substr(5, comma - 5))
        header += Lower(c);
    const std::string_view payload = value.substr(comma + 1);
    const bool base64 = header.ends_with(";base64");
    DataUrl url;
    url.Type = TrimBlanks(std::string_view(header).substr(0, header.find(';')));
    auto bytes = base64 ? DecodeBase64(payload, payload.size()) : PercentDecoded(payload);
    if (!bytes)
        return std::nullopt;
    url.Bytes = std::move(*bytes);
    return url;
}

TSelfContainedSvg CleanDrawing(std::string_view svg, int depth);

// The text an image's "data:" URL is kept as, its drawings cleaned (counted in `removed`); nothing
// when the image goes.
std::optional<std::string> KeptImage(std::string_view value, int depth, std::size_t& removed)
{
    const std::optional<DataUrl> url = ParseDataUrl(value);
    if (!url)
        return std::nullopt;
    if (const std::string_view raster = RasterType(url->Type); !raster.empty()) {
        if (RasterTypeOf(url->Bytes) != raster)
            return std::nullopt;
        return "data:" + std::string(raster) + ";base64," + EncodeBase64(url->Bytes);
    }
    if (url->Type != "image/svg+xml" || depth >= kMaxNestedDrawings)
        return std::nullopt;
    TSelfContainedSvg inner =
        CleanDrawing(std::string_view(reinterpret_cast<const char*>(url->Bytes.data()), url->Bytes.size()), depth + 1);
    if (!inner.Readable)
        return std::nullopt;
    removed += inner.Removed;
    return "data:image/svg+xml;base64," +
           EncodeBase64(std::vector<std::uint8_t>(inner.Svg.begin(), inner.Svg.end()));
}

// The href's text as kept; nothing when it goes. An image draws a file for any text but its own
// bytes (a fragment included), and a link fetches one (a style sheet, say).
std::optional<std::string> KeptHref(std::string_view element, std::string_view value, int depth, std::size_t& removed)
{
    const std::string_view name = LocalName(element);
    if (name == "image")
        return KeptImage(TrimBlanks(value), depth, removed);
    if (name != "link" && TrimBlanks(value).starts_with('#'))
        return std::string(value);
    return std::nullopt;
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

void CleanNode(pugi::xml_node node, int depth, std::size_t& removed)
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
            if (const std::optional<std::string> kept = KeptHref(node.name(), attribute.value(), depth, removed)) {
                if (*kept != attribute.value())
                    attribute.set_value(kept->c_str());
            } else {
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

TSelfContainedSvg CleanDrawing(std::string_view svg, int depth)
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
        CleanNode(node, depth, result.Removed);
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

}  // namespace

TSelfContainedSvg KeepSvgSelfContained(std::string_view svg) { return CleanDrawing(svg, 1); }

}  // namespace orvane::publisher
