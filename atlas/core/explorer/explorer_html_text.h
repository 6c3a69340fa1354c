#pragma once

// The small pieces every Family Explorer page is made of: texts made safe for HTML, count
// phrases and the links between pages.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::atlas {

// The text with & < > " ' written as character references, so that a name from a genealogy
// file shows as it is and never becomes markup. A zero byte shows as the replacement character
// instead of ending the text early. Other text is copied unchanged.
std::string HTMLText(std::string_view text);

// Singular when count is exactly 1, plural otherwise, with every "[COUNT]" replaced by the count.
std::string CountPhrase(std::int64_t count, std::string_view singular, std::string_view plural);

// <a href="orvane://PAGE">TEXT</a>, the text made safe for HTML.
std::string PageLink(std::string_view page, std::string_view text);
// As PageLink, with "?" and the parameter percent-encoded (blanks as "%20", every byte but
// ASCII letters and digits as "%" and two hexadecimal digits).
std::string ParamLink(std::string_view page, std::string_view param, std::string_view text);
std::string IDLink(std::string_view page, std::int64_t id, std::string_view text);

// The family's display name, or "Unnamed Parents" for a family without spouses.
std::string FamilyCaption(const std::string& name);

}  // namespace orvane::atlas
