#include "engine/core/xml/xml_escape.h"

#include "engine/core/base/ascii_text.h"

#include <array>
#include <utility>

namespace orvane::engine {
namespace {

// Replaces every occurrence left to right without rescanning what was put in.
std::string replaceAll(const std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(from, at);
        if (found == std::string::npos)
            break;
        result.append(text, at, found - at);
        result += to;
        at = found + from.size();
    }
    result.append(text, at, std::string::npos);
    return result;
}

}  // namespace

std::string XMLEscape(std::string_view text, bool inAttribute)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&#38;"; break;
        case '<': escaped += "&#60;"; break;
        case '>': escaped += "&#62;"; break;
        case '\n': escaped += inAttribute ? "&#10;" : "\n"; break;
        case '\r': escaped += inAttribute ? "&#13;" : "\r"; break;
        case '"': escaped += inAttribute ? "&#34;" : "\""; break;
        case '\'': escaped += inAttribute ? "&#39;" : "'"; break;
        default: escaped += c;
        }
    }
    return std::string(TrimBlanks(escaped));
}

std::string XMLUnescape(std::string_view text)
{
    // The order matters: "&#38;" turns into "&amp;" just before "&amp;" turns into "&", so a
    // reference that was itself escaped comes out as written and is not decoded twice.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> replacements{{
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&apos;", "'"},
        {"&quot;", "\""},
        {"&#10;", "\n"},
        {"&#13;", "\r"},
        {"&#39;", "'"},
        {"&#34;", "\""},
        {"&#60;", "<"},
        {"&#62;", ">"},
        {"&#38;", "&amp;"},
        {"&amp;", "&"},
    }};
    std::string result(TrimBlanks(text));
    if (result.find('&') == std::string::npos)
        return result;
    for (const auto& [from, to] : replacements)
        result = replaceAll(result, from, to);
    return result;
}

}  // namespace orvane::engine
