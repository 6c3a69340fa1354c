#include "atlas/core/explorer/explorer_html_text.h"

#include "atlas/core/util/url_text.h"

namespace orvane::atlas {

std::string HTMLText(std::string_view text)
{
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        case '\0': html += "&#xFFFD;"; break;
        default: html += c;
        }
    }
    return html;
}

std::string CountPhrase(std::int64_t count, std::string_view singular, std::string_view plural)
{
    static constexpr std::string_view kMarker = "[COUNT]";
    std::string phrase(count == 1 ? singular : plural);
    const std::string number = std::to_string(count);
    // The search resumes just past the inserted number, so each marker is replaced once: "are
    // [COUNT] events" with 3 becomes "are 3 events", and a count of 1 picks the singular.
    for (auto at = phrase.find(kMarker); at != std::string::npos; at = phrase.find(kMarker, at + number.size()))
        phrase.replace(at, kMarker.size(), number);
    return phrase;
}

std::string PageLink(std::string_view page, std::string_view text)
{
    return "<a href=\"orvane://" + std::string(page) + "\">" + HTMLText(text) + "</a>";
}

std::string ParamLink(std::string_view page, std::string_view param, std::string_view text)
{
    // Only the parameter is percent-encoded; the page name is written exactly as given, so it must
    // need no encoding.
    return "<a href=\"orvane://" + std::string(page) + "?" + URLEncode(param, false) + "\">" + HTMLText(text) +
           "</a>";
}

std::string IDLink(std::string_view page, std::int64_t id, std::string_view text)
{
    return ParamLink(page, std::to_string(id), text);
}

std::string FamilyCaption(const std::string& name) { return name.empty() ? std::string("Unnamed Parents") : name; }

}  // namespace orvane::atlas
