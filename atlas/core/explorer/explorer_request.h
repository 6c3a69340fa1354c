#pragma once

// The program's own "orvane:" addresses: splitting one into the page name and its parameter,
// and the address of the page that shows a genealogy item.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::genealogy {
class TGenDatabase;
class TGenItem;
}  // namespace orvane::genealogy

namespace orvane::atlas {

inline constexpr std::string_view kExplorerScheme = "orvane:";
inline constexpr std::string_view kExplorerHome = "orvane://home";
// The longest parameter a request keeps, in characters.
inline constexpr std::size_t kExplorerParamLimit = 255;

struct TExplorerRequest {
    std::string PageName;
    std::string Param;

    friend bool operator==(const TExplorerRequest&, const TExplorerRequest&) = default;
};

// Decodes the whole address (URLDecode: "%27" is "'", "+" a blank), drops the scheme's seven
// characters and a following "//", and splits at the first "?": a "?" as the first character
// leaves both parts empty. The parameter keeps at most 255 characters, counted as UTF-8
// characters so that none is cut in two; the page name loses one trailing "/".
TExplorerRequest ParseRequest(std::string_view address);

// Whether an address belongs to the program's scheme (letter case ignored).
bool IsExplorerAddress(std::string_view address);

// The address of the page of a genealogy item: an individual, family, place or event type by
// its id, a given name, surname or place name by its text (encoded as the pages' links encode
// it), an event by its position in the database's event list. Anything else, or an event that
// is not in the database, leads home.
std::string ExplorerAddressOf(const genealogy::TGenItem* item, const genealogy::TGenDatabase* database);

}  // namespace orvane::atlas
