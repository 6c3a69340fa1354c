/*
 * Turns orvane: addresses into page requests, and genealogy items into addresses. ParseRequest
 * decodes the whole address before splitting it, and firstCharacters clips the parameter by UTF-8
 * characters. ExplorerAddressOf builds the same address the pages' links carry, falling back to
 * the home page.
 */
#include "atlas/core/explorer/explorer_request.h"

#include "atlas/core/util/url_text.h"
#include "engine/core/base/ascii_text.h"
#include "genealogy/gen_database.h"

#include <algorithm>

namespace orvane::atlas {
namespace {

// The bytes of the first `limit` UTF-8 characters; a byte that continues a character belongs
// to the character before it.
std::string_view firstCharacters(std::string_view text, std::size_t limit)
{
    std::size_t characters = 0;
    // Each byte not of the form 10xxxxxx starts a character; when character limit+1 starts, the
    // text is cut before it. With limit 2, "aé!" (bytes a, C3 A9, !) is cut at byte 3, keeping
    // "aé". A text of limit characters or fewer comes back whole.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > limit)
            return text.substr(0, i);
    return text;
}

std::string withParam(std::string_view page, std::string_view param)
{
    return "orvane://" + std::string(page) + "?" + std::string(param);
}

}  // namespace

TExplorerRequest ParseRequest(std::string_view address)
{
    const std::string decoded = URLDecode(address);
    std::string_view rest(decoded);
    // Drops as many characters as the scheme has, without comparing them; std::min keeps a shorter
    // address in range and leaves it empty.
    rest.remove_prefix(std::min(rest.size(), kExplorerScheme.size()));
    if (rest.starts_with("//"))
        rest.remove_prefix(2);

    TExplorerRequest request;
    const auto question = rest.find('?');
    if (question == std::string_view::npos) {
        request.PageName = rest;
    } else if (question > 0) {
        request.PageName = rest.substr(0, question);
        request.Param = firstCharacters(rest.substr(question + 1), kExplorerParamLimit);
    }
    if (request.PageName.ends_with('/'))
        request.PageName.pop_back();
    return request;
}

bool IsExplorerAddress(std::string_view address)
{
    return address.size() >= kExplorerScheme.size() &&
           engine::EqualsIgnoringAsciiCase(address.substr(0, kExplorerScheme.size()), kExplorerScheme);
}

std::string ExplorerAddressOf(const genealogy::TGenItem* item, const genealogy::TGenDatabase* database)
{
    using namespace genealogy;
    // Names are encoded as ParamLink encodes them, so the address equals the link that a list page
    // shows for the same name.
    const auto encoded = [](const std::string& text) { return URLEncode(text, false); };
    if (const auto* indiv = dynamic_cast<const TGenIndiv*>(item))
        return withParam("indiv", std::to_string(indiv->ID));
    if (const auto* family = dynamic_cast<const TGenFamily*>(item))
        return withParam("family", std::to_string(family->ID));
    if (const auto* place = dynamic_cast<const TGenPlace*>(item))
        return withParam("place", std::to_string(place->ID));
    if (const auto* type = dynamic_cast<const TGenEventType*>(item))
        return withParam("eventtype", std::to_string(type->ID));
    if (const auto* given = dynamic_cast<const TGenGivenName*>(item))
        return withParam("given", encoded(given->Text));
    if (const auto* surname = dynamic_cast<const TGenSurname*>(item))
        return withParam("surname", encoded(surname->Text));
    if (const auto* placeName = dynamic_cast<const TGenPlaceName*>(item))
        return withParam("placename", encoded(placeName->Text));
    // An event has no id: its page is found by its index in database->Events, which writeEvent
    // reads back. Without a database, or when IndexOf gives a negative position, the address falls
    // through to home.
    if (const auto* event = dynamic_cast<const TGenEvent*>(item); event != nullptr && database != nullptr) {
        const auto position = database->Events.IndexOf(event);
        if (position >= 0)
            return withParam("event", std::to_string(position));
    }
    return std::string(kExplorerHome);
}

}  // namespace orvane::atlas
